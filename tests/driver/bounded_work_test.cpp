// Work that a configuration cannot make endless: a track of a duration far beyond what can be drawn
// is clipped with a message and ESC still stops it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/pty_session.h"

namespace fs = std::filesystem;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

class BoundedWork : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vespra-bounded-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Five tracks of SatDur=1e10 minutes at one point a second with a tick at every point, about a second
// each at 999 hours: ESC pressed over and over as the map starts (each ends the star drawing or one
// track) has the map finished within a second, and the program waits for the next key.
TEST_F(BoundedWork, EscapeEndsAnEndlessTrackAtOnce) {
    {
        std::ofstream f(dir / "long.cfg");
        f << "Script=F10\nStarFile=MAG6.DAT\nEphemFile=" << VESPRA_SOURCE_DIR << "/examples/gps.xml\n"
          << "SiteName=Boulder\nLat=40.015\nLong=-105.27\nAlt=1655\nZone=-7\n"
          << "MapDate=1/21/2018\nMapTime=05:00:00\nProjection=Stereographic\nAzim=180\nElev=90\nSFOV=180\n"
          << "PlotMode=Satellite\nModel=SGP4\nTrackType=Horizon\nTrackRes=1\nTickRes=1\nTagRes=60\n"
          << "DeepSky=Off\nMinIdx=1\nMaxIdx=5\n";
        const char* names[] = {"PRN 20", "PRN 29", "PRN 05", "PRN 25", "MOLNIYA 1-49"};
        for (int k = 1; k <= 5; ++k)
            f << "SatName(" << k << ")=" << names[k - 1] << "\nSatJD(" << k << ")=2458139.875000\nSatDur(" << k
              << ")=1e10\n";
    }
    vsptest::PtySession s(program(), dir, {"--headless", "long.cfg"});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Loading ephemeris for satellite # 1", 30000)) << s.output();
    const auto typed = std::chrono::steady_clock::now();
    bool prompt = false;
    while (!prompt && std::chrono::steady_clock::now() - typed < std::chrono::seconds(30)) {
        s.type("\x1b");
        prompt = s.wait_for("Use arrow keys to re-center", 100);
    }
    ASSERT_TRUE(prompt) << s.output();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
    EXPECT_LT(seconds, 1.0);
    s.type("\r");
    ASSERT_TRUE(s.wait_for("VESPRA MAIN MENU")) << s.output();  // after the ESCs typed ahead, if any
}

}  // namespace
