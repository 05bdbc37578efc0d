// The key table: every key is read back by the name it is written with, and the start-up's defaults
// put every key back, whatever a file set it to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "cfg_helpers.h"
#include "config/configkeys.h"
#include "config/saveconfig.h"
#include "platform/platform.h"

using namespace cfgtest;

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The key of a line as the reader compares it: upper case, blank padded to 15 characters.
std::string padded(const std::string& key) { return (upper(key) + std::string(15, ' ')).substr(0, 15); }

// The saved lines of each key (its name up to "=" or "("), in the order written.
std::map<std::string, std::string> lines_by_key(const std::string& text) {
    std::map<std::string, std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        out[line.substr(0, line.find_first_of("=("))] += line + "\n";
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

std::string saved() {
    EXPECT_TRUE(SAVECONFIG());
    return file_text(SETTINGS.CfgFile.str());
}

TEST(ConfigKeys, EveryWrittenNameReadsBackAsItsOwnKey) {
    std::set<std::string> names;
    for (const ConfigKey& row : config_keys()) {
        EXPECT_TRUE(names.insert(upper(row.name)).second) << row.name << " twice";
        const bool indexed = std::string_view(row.name) == "SatName" || std::string_view(row.name) == "NORAD" ||
                             std::string_view(row.name) == "SatJD" || std::string_view(row.name) == "SatDur" ||
                             std::string_view(row.name) == "ElementURL";
        const std::string key = padded(std::string(row.name) + (indexed ? "(1)" : ""));
        EXPECT_EQ(recognise_key(key), &row) << row.name;
    }
    EXPECT_EQ(recognise_key(padded("HPGLX")), nullptr);
    EXPECT_EQ(recognise_key(padded("")), nullptr);
}

// Every key read with a value other than its default (a slot and a source too): after the start-up's
// defaults the saved file is the one the defaults alone save.
TEST(ConfigKeys, DefaultsPutEveryKeyBack) {
    platform::set_utc_clock_source([] { return 1.5e9; });
    const char* every_key =
        "Script=F10\nStarFile=a.dat\nCatEpoch=B1950\nEphemFile=b.txt\nCityFile=c.cty\nSiteName=Home\n"
        "HPGLFile=d.plt\nLandFiles=e.dat\nReport=f.rep\nMagFile=g.mag\nReportOrder=Satellite\nMapTitle=T\n"
        "CatJD=2433282.5\nLat=40\nLong=-105\nAlt=1600\nZone=America/Denver\nDelRA=15\nDelDec=5\nMinMag=0\n"
        "MaxMag=5\nMinIdx=2\nMaxIdx=3\nMapDate=1/21/2018\nMapTime=05:00:00\nTrackRes=20\nTickRes=20\n"
        "TagRes=60\nRA=6\nDec=10\nAzim=90\nElev=30\nRFOV=3\nPFOV=50\nSFOV=80\nEpochJD=2433282.5\n"
        "EquinoxJD=2433282.5\nMaxAlt=1000\nMaxRange=2000\nSearchDur=2\nMinElev=20\nThreads=4\nTwilight=-12\n"
        "LabelMag=3\nDeepMag=9\nPlotMode=Satellite\nModel=HANDE\nProjection=Polar\nSunAtSite=PM\n"
        "TrackType=Horizon\nSunCode=On\nMoonCode=Off\nLocalStart=Off\nLocalTag=Off\nLabelStar=On\n"
        "LabelPlanet=On\nOccult=Off\nAllSats=On\nDrawLand=On\nProperMotion=Off\nPrecess=Off\nNut=On\nNGC=Off\n"
        "HPGL=On\nTrueSize=On\nDeclutter=Off\nHDMS=Off\nDeepSky=Off\nEqOfDate=Off\nEpOfDate=Off\nGreek=Off\n"
        "Visible=On\nPlotColour=Mono\nPageSize=A4\nPngSize=800x600\nConstellations=On\n"
        "ElementURL(0)=https://example.org/a\nElementCA=ca.pem\nUpdateAge=2\nUpdateConnect=5\n"
        "UpdateTimeout=60\nUpdateMaxMB=8\nSatName(1)=ISS\nNORAD(1)=25544\nSatJD(1)=2458139.875\n"
        "SatDur(1)=120\nSatJD(0)=2458139.5\nSatDur(11)=60\n";

    scratch_dir();
    SETTINGS.CfgFile = "keys.cfg";
    set_key_defaults();
    const auto fresh = lines_by_key(saved());

    // Each line through its key's reader, as the file reader passes it: no checks, nothing derived.
    for (std::string_view rest = every_key; !rest.empty();) {
        const std::string line(rest.substr(0, rest.find('\n')));
        rest.remove_prefix(line.size() + 1);
        KeyLine l;
        l.key = padded(line.substr(0, line.find('=')));
        l.value = line.substr(line.find('=') + 1);
        l.upper_value = (upper(l.value) + std::string(30, ' ')).substr(0, 30);
        const ConfigKey* row = recognise_key(l.key);
        ASSERT_NE(row, nullptr) << line;
        read_key(*row, l);
        EXPECT_EQ(l.state, 0) << line;
    }
    // The lines above change every key the writer writes.
    const auto changed = lines_by_key(saved());
    for (const ConfigKey& row : config_keys()) {
        if (!row.write && row.read) continue;  // NORAD, SatJD and SatDur are written with SatName
        const auto lines = [&row](const auto& by_key) { return by_key.count(row.name) ? by_key.at(row.name) : ""; };
        EXPECT_NE(lines(changed), lines(fresh)) << row.name << " not changed by the lines";
    }

    set_key_defaults();
    EXPECT_EQ(lines_by_key(saved()), fresh);
    platform::set_utc_clock_source({});
}

}  // namespace
