// The keys of the element update: the sources (ElementURL(0..9), URLs longer than an ordinary line),
// the CA bundle and the limits read, save and read back; a file without them saves as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "cfg_helpers.h"
#include "config/saveconfig.h"
#include "state/settings.h"

using namespace cfgtest;

namespace {

std::string saved(const std::string& name) {
    SETTINGS.CfgFile = name;
    EXPECT_TRUE(SAVECONFIG());
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(UpdateKeys, SourcesAndLimitsReadSaveAndReadBack) {
    // A catalogue query of many numbers: far longer than the 120 characters of other lines.
    std::string longUrl = "https://elements.example.org/gp.php?CATNR=";
    for (int k = 0; k < 40; ++k) longUrl += std::to_string(25544 + k) + ",";
    longUrl += "1&FORMAT=csv";
    ASSERT_GT(longUrl.size(), 200u);
    const std::string text = "Lat=40\nLong=-105\nElementURL(0)=https://elements.example.org/gp.php?GROUP=visual\n"
                             "elementurl(9)=" +
                             longUrl +
                             "\nElementCA=/etc/vespra/ca.pem\nUpdateAge=2.5\n"
                             "UpdateTimeout=30\nUpdateConnect=5\nUpdateMaxMB=0.5\n";
    const Outcome run = read_config(text.c_str(), "update.cfg");
    EXPECT_FALSE(run.waited) << (run.lines.empty() ? "" : run.lines.front());
    EXPECT_EQ(UPDATE.ElementURL[0], "https://elements.example.org/gp.php?GROUP=visual");
    EXPECT_EQ(UPDATE.ElementURL[9], longUrl);
    EXPECT_EQ(UPDATE.ElementCA, "/etc/vespra/ca.pem");
    EXPECT_EQ(UPDATE.UpdateAge, 2.5);
    EXPECT_EQ(UPDATE.UpdateTimeout, 30.0);
    EXPECT_EQ(UPDATE.UpdateConnect, 5.0);
    EXPECT_EQ(UPDATE.UpdateMaxMB, 0.5);

    const std::string file = saved("update.cfg");
    EXPECT_NE(file.find("ElementURL(9)=" + longUrl + "\n"), std::string::npos) << file;
    UPDATE = UpdateRec{};
    read_config(file.c_str(), "update.cfg");
    EXPECT_EQ(UPDATE.ElementURL[0], "https://elements.example.org/gp.php?GROUP=visual");
    EXPECT_EQ(UPDATE.ElementURL[9], longUrl);
    EXPECT_EQ(UPDATE.UpdateAge, 2.5);
    EXPECT_EQ(UPDATE.UpdateMaxMB, 0.5);
    EXPECT_EQ(UPDATE.ElementCA, "/etc/vespra/ca.pem");
}

TEST(UpdateKeys, AbsentKeysKeepTheirDefaultsAndWriteNothing) {
    read_config("Lat=40\nLong=-105\nElementURL(0)=http://a.example/x.tle\n", "plain.cfg");
    read_config("Lat=40\nLong=-105\n", "plain.cfg");  // a second file starts from the defaults
    EXPECT_TRUE(UPDATE.ElementURL[0].empty());
    EXPECT_EQ(UPDATE.UpdateAge, 0.0);
    EXPECT_EQ(UPDATE.UpdateMaxMB, 64.0);
    const std::string file = saved("plain.cfg");
    EXPECT_EQ(file.find("ElementURL"), std::string::npos);
    EXPECT_EQ(file.find("Update"), std::string::npos);
    EXPECT_EQ(file.find("ElementCA"), std::string::npos);
}

TEST(UpdateKeys, AnIndexOutsideZeroToNineIsReported) {
    const Outcome run = read_config("Lat=40\nLong=-105\nElementURL(10)=http://a.example/x.tle\n", "index.cfg");
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), msg("Error on line   3--index must be from 0- 9")),
              run.lines.end());
    for (const std::string& url : UPDATE.ElementURL) EXPECT_TRUE(url.empty());
}

}  // namespace
