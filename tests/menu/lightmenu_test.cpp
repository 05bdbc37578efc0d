#include "menu/lightmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_run.h"
#include "platform/platform.h"
#include "state/tracks.h"

namespace {

using menutest::run;
using menutest::Screen;

const std::string kIndent(18, ' ');

// The constraint texts shown by successive presses of one key, and the flags after each.
struct Step {
    const char* text;
    bool code, first, second;  // SunCode/SunlitOK/UmbraOK or MoonCode/MoonlitOK/MoonEclipsedOK
};

TEST(LightMenu, SunAndMoonConstraintsCycleThroughThreeStates) {
    const std::vector<Step> sun = {{"Sunlit only", true, true, false},
                                   {"Umbra only", true, false, true},
                                   {"No constraint", false, true, true}};
    const std::vector<Step> moon = {{"Moonlit only", true, true, false},
                                    {"Eclipsed only", true, false, true},
                                    {"No constraint", false, true, true}};
    LIGHTING = LightingRec{};
    Screen s = run("ENT", [] { LIGHTMENU(); });
    EXPECT_EQ(s.text(6), std::string(27, ' ') + "LIGHTING CONSTRAINT MENU");
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: No constraint");
    EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: No constraint");
    EXPECT_EQ(s.text(10), kIndent + "F3  Moon on satellite/rocket: No constraint");
    EXPECT_EQ(s.text(11), kIndent + "ENT Return to Main Menu");
    for (const Step& st : sun) {
        s = run("F1@ENT", [] { LIGHTMENU(); });
        EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: " + st.text);
        EXPECT_EQ(LIGHTING.SunCode, st.code) << st.text;
        EXPECT_EQ(LIGHTING.SunlitOK, st.first) << st.text;
        EXPECT_EQ(LIGHTING.UmbraOK, st.second) << st.text;
    }
    for (const Step& st : moon) {
        s = run("F3@ENT", [] { LIGHTMENU(); });
        EXPECT_EQ(s.text(10), kIndent + "F3  Moon on satellite/rocket: " + st.text);
        EXPECT_EQ(LIGHTING.MoonCode, st.code) << st.text;
        EXPECT_EQ(LIGHTING.MoonlitOK, st.first) << st.text;
        EXPECT_EQ(LIGHTING.MoonEclipsedOK, st.second) << st.text;
    }
    // Three presses in one call; the screen is written over itself, the shorter text erased.
    s = run("F1@F1@F1@ENT", [] { LIGHTMENU(); });
    EXPECT_EQ(s.clears, 1);
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: No constraint");
    EXPECT_EQ(s.text(1), "");
}

TEST(LightMenu, SiteConstraintCyclesThroughFiveStates) {
    struct SiteStep {
        const char* text;
        bool sunAtSite, day, night, pm, am;
    };
    const std::vector<SiteStep> steps = {
        {"Day Only", true, true, false, false, false},
        {"Night Only", true, false, true, false, false},
        {"Sunset to Midnight", true, false, true, true, false},
        {"Midnight to Sunrise", true, false, true, false, true},
        {"No constraint", false, true, true, false, false},
    };
    LIGHTING = LightingRec{};
    for (const SiteStep& st : steps) {
        Screen s = run("F2@ENT", [] { LIGHTMENU(); });
        EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: " + st.text);
        const LightingRec& l = LIGHTING;
        EXPECT_EQ(l.SunAtSite, st.sunAtSite) << st.text;
        EXPECT_EQ(l.DayOK, st.day) << st.text;
        EXPECT_EQ(l.NightOK, st.night) << st.text;
        EXPECT_EQ(l.PMOnly, st.pm) << st.text;
        EXPECT_EQ(l.AMOnly, st.am) << st.text;
    }
}

// Flags that no press could give (from a configuration file) are shown as the nearest state and
// brought into it; other keys ring the bell.
TEST(LightMenu, InconsistentFlagsAndOtherKeys) {
    LIGHTING = LightingRec{};
    LIGHTING.SunCode = true;
    LIGHTING.SunlitOK = false;
    LIGHTING.UmbraOK = false;
    LIGHTING.SunAtSite = true;
    LIGHTING.DayOK = false;
    LIGHTING.NightOK = false;
    LIGHTING.MoonCode = false;
    LIGHTING.MoonlitOK = false;
    Screen s = run("x@F9@ENT", [] { LIGHTMENU(); });
    EXPECT_EQ(s.bells, 2);
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: Umbra only");
    EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: Night Only");
    EXPECT_EQ(s.text(10), kIndent + "F3  Moon on satellite/rocket: No constraint");
    EXPECT_TRUE(LIGHTING.UmbraOK);
    EXPECT_TRUE(LIGHTING.NightOK);
    EXPECT_TRUE(LIGHTING.MoonlitOK);
    EXPECT_NE(s.bytes.find("\x1b[20;1H\x1b[37m\r\a"), std::string::npos);
}

// From the keyboard: five presses of F2 come back to the start.
TEST(LightMenu, KeyboardKeys) {
    LIGHTING = LightingRec{};
    KEYSCRIPT.ScriptLeft = "";
    for (int i = 0; i < 5; ++i) platform::inject_key(1060);
    platform::inject_key(13);
    menutest::ScreenCapture cap;
    LIGHTMENU();
    EXPECT_EQ(cap.screen.text(9), kIndent + "F2  Sun at ground site: No constraint");
    EXPECT_EQ(menutest::count(cap.screen.bytes, "Midnight to Sunrise"), 1);
    EXPECT_FALSE(LIGHTING.SunAtSite);
    EXPECT_FALSE(platform::key_ready());
}

}  // namespace
