// Every numeric key of the configuration at the extremes a file may hold, one key at a time: the
// configuration is read, a satellite map is drawn with a plot file in each projection, and the saved
// file reads back to the same file. Under the sanitizers this shows that no value reaches undefined
// behaviour (a double converted to an integer out of its range, an overflowing index).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/map_view.h"
#include "../common/scratch.h"
#include "config/configkeys.h"
#include "config/getconfig.h"
#include "config/saveconfig.h"
#include "driver/vespra.h"
#include "graphics/console.h"
#include "menu/ephem.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

// Reads the configuration; Return answers the key wait after the problems it reports, if any.
void read_config() {
    platform::inject_key(13);
    GETCONFIG();
    while (platform::key_ready()) platform::key_wait();
}

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// One key and the values it is tried with ("(1)" is added to the slot keys).
struct KeyValues {
    std::string key;
    std::vector<std::string> values;
};

void PrintTo(const KeyValues& kv, std::ostream* os) { *os << kv.key; }

const std::vector<std::string> kReals = {"1e308", "-1e308", "1e10", "-1e10", "3e9", "-3e9", "1e-300", "0"};
const std::vector<std::string> kIntegers = {"32767", "-32768", "0"};

std::vector<KeyValues> numeric_keys() {
    std::vector<KeyValues> out;
    for (const ConfigKey& row : config_keys()) {
        const std::string name = row.name;
        if (std::holds_alternative<double*>(row.field) || std::holds_alternative<float*>(row.field) || name == "Zone")
            out.push_back({name, kReals});
        else if (std::holds_alternative<int16_t*>(row.field)) out.push_back({name, kIntegers});
    }
    out.push_back({"SatJD(1)", kReals});
    out.push_back({"SatDur(1)", kReals});
    out.push_back({"MapDate", {"12/31/32767", "1/1/-32768", "32767-12-31", "2/29/0"}});
    out.push_back({"MapTime", {"32767:59:59", "-32768:00:00", "23:59:60"}});
    return out;
}

class ExtremeValues : public ::testing::TestWithParam<KeyValues> {
protected:
    static void SetUpTestSuite() {
        dir_ = vsptest::process_scratch_dir("vsp_extreme_");
        fs::copy_file(fs::path(VESPRA_SOURCE_DIR) / "examples/gps.xml", dir_ / "gps.xml",
                      fs::copy_options::overwrite_existing);
        fs::current_path(dir_);
    }
    static fs::path dir_;
};
fs::path ExtremeValues::dir_;

// The map a case draws: one GPS satellite for two hours, few stars, a plot file.
std::string base_config(const char* projection, const char* plot) {
    return std::string("StarFile=MAG6.DAT\nEphemFile=gps.xml\nSiteName=Boulder\nLat=40.015\nLong=-105.27\n") +
           "Alt=1655\nZone=-7\nMapDate=1/21/2018\nMapTime=05:00:00\nProjection=" + projection +
           "\nAzim=180\nElev=90\nSFOV=180\nRA=5.5\nDec=0\nRFOV=4.4\nPFOV=60\nMaxMag=3\nDeepSky=Off\n" +
           "PlotMode=Satellite\nTrackRes=60\nMinIdx=1\nMaxIdx=1\nSatName(1)=PRN 20\nSatJD(1)=2458139.875\n" +
           "SatDur(1)=120\nHPGL=On\nHPGLFile=" + plot + "\n";
}

TEST_P(ExtremeValues, MapDrawnAndSavedFileReadsBack) {
    const KeyValues& kv = GetParam();
    platform::set_headless(true);
    int32_t now = 0;
    platform::set_clock_source([&now] { return now += 100; });  // the messages' pauses pass at once
    set_console_sink([](std::string_view) {});
    struct Projection {
        const char* name;
        const char* plot;
    } projections[] = {{"Rectangular", "x.pdf"}, {"Polar", "x.svg"}, {"Stereographic", "x.plt"}};
    for (const std::string& value : kv.values) {
        for (const Projection& p : projections) {
            SCOPED_TRACE(kv.key + "=" + value + " " + p.name);
            std::ofstream("x.cfg") << base_config(p.name, p.plot) << kv.key << "=" << value << "\n";
            fs::remove(p.plot);
            vsptest::program_page_frame();
            SETTINGS.CfgFile = "x.cfg";
            read_config();
            SGPINIT();
            for (int16_t k = 1; k <= 10; ++k) {
                if (SATLIST.SatStatus[k] != SlotStatus::Empty || SATLIST.SatName[k].blank()) continue;
                bool quit = false;
                EPHEM(1, k, quit);
            }
            const bool plot = PENSTATE.HPGL;
            draw_sky_map();
            if (plot) {
                EXPECT_GT(fs::file_size(p.plot), 0u);
            }

            ASSERT_TRUE(SAVECONFIG());
            const std::string saved = file_text("x.cfg");
            read_config();
            ASSERT_TRUE(SAVECONFIG());
            EXPECT_EQ(file_text("x.cfg"), saved);
        }
    }
    set_console_sink({});
    platform::set_clock_source({});
}

INSTANTIATE_TEST_SUITE_P(EveryNumericKey, ExtremeValues, ::testing::ValuesIn(numeric_keys()),
                         [](const ::testing::TestParamInfo<KeyValues>& info) {
                             std::string name;
                             for (char c : info.param.key)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
