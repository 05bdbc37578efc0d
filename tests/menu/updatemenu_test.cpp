// The satellite menu's "U  Update elements" against a local HTTP server: the slot list shows the new
// epoch and the message row the outcome; ESC cancels a transfer and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "../common/element_servers.h"
#include "menu/ephem.h"
#include "menu/satmenu.h"
#include "menu_run.h"
#include "platform/platform.h"
#include "scratch.h"
#include "sgp/elements.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

using menutest::run;
using menutest::Screen;

// Appends the check digit of the first 68 columns, so the epoch can vary without working out the
// digit by hand.
std::string checked(const std::string& line68) { return line68 + std::to_string(line_checksum(line68)); }

// The epoch must be 14 characters, two for the year and then the day of the year with its
// fraction; any other length would shift the fixed columns after it.
std::string iss(const std::string& epoch) {
    return "ISS (ZARYA)\n" + checked("1 25544U 98067A   " + epoch + " -.00002182  00000-0 -11606-4 0  292") + "\n" +
           checked("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.7212539156353") + "\n";
}

class UpdateMenu : public ::testing::Test {
protected:
    // One server serves the whole suite; it is started before the first test and deleted after the
    // last.
    static void SetUpTestSuite() { servers_ = new vsptest::ElementServers(menutest::scratch_dir() / "srv"); }
    static void TearDownTestSuite() {
        delete servers_;
        servers_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(servers_->ok());
        servers_->serve("iss.tle", iss("08264.51782528"));
        file_ = menutest::scratch_file("upd.txt");
        // The file starts at day 200.5 of 2008 and the server offers day 264.5, so an update is
        // visible in both file and slot.
        menutest::write_text(file_, iss("08200.50000000"));
        SETTINGS = SettingsRec{};
        SETTINGS.PlotMode = PlotModeKind::Satellites;
        SETTINGS.EphemFile = file_;
        SATLIST = SatListRec{};
        SATTIMES = SatTimesRec{};
        SATRANGE = SatRangeRec{};
        ELEMSTORE = ElemStoreRec{};
        UPDATE = UpdateRec{};
        UPDATE.UpdateTimeout = 20;
        SATLIST.SatName[1] = "ISS (ZARYA)";
        SATLIST.NORAD[1] = "25544";
        SATTIMES.SatJD[1] = 2454730.5;
        SATTIMES.SatDur[1] = 0.5;
        bool quit = false;
        // Loads slot 1 from the old file, so the tests begin with a loaded slot whose elements an
        // update can replace.
        EPHEM(1, 1, quit);
        ASSERT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    }
    static inline vsptest::ElementServers* servers_ = nullptr;
    std::string file_;
};

TEST_F(UpdateMenu, UpdatesTheFileAndTheLoadedSlot) {
    UPDATE.ElementURL[0] = servers_->http("/files/iss.tle");
    SATLIST.SatName[2] = "ISS";  // named, not loaded yet: loaded from the new file
    const Screen s = run("U@ENT", [] { SATMENU(); });
    EXPECT_EQ(SATLIST.SatStatus[2], SlotStatus::Loaded);
    EXPECT_NEAR(ELEMSTORE.EpochDay[2], 264.51782528, 1e-9);
    EXPECT_EQ(s.text(9).substr(48), " U  Update elements");
    // The whole file is compared, so the new set must replace the old one, not follow it.
    EXPECT_EQ(menutest::read_text(file_), iss("08264.51782528"));
    EXPECT_NEAR(ELEMSTORE.EpochDay[1], 264.51782528, 1e-9);
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    // The set served is newer than the one on file, so it counts as written and no source counts
    // as current.
    EXPECT_EQ(s.text(23), "Update: 1 set written, 0 of 1 source current - " + file_ + ".");
    EXPECT_NE(s.text(12).find(" 9/20/ 8   0.5d"), std::string::npos) << s.text(12);  // the new epoch in the slot row
    EXPECT_NE(s.bytes.find("Updating 1 of 1: "), std::string::npos) << "a progress line";
}

TEST_F(UpdateMenu, EscapeCancelsTheTransferAndChangesNothing) {
    UPDATE.ElementURL[0] = servers_->http("/stall");
    // The ESC is queued before the menu starts; no timing in the test decides when it is pressed.
    platform::inject_key(27);
    const Screen s = run("U@ENT", [] { SATMENU(); });
    EXPECT_EQ(menutest::read_text(file_), iss("08200.50000000"));
    EXPECT_NEAR(ELEMSTORE.EpochDay[1], 200.5, 1e-9);
    // rfind from position 0 tests for a prefix; what follows the parenthesis is left open.
    EXPECT_EQ(s.text(23).rfind("Update cancelled - elements kept (", 0), 0u) << s.text(23);
}

}  // namespace
