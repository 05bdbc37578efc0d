#include "menu/lightmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_run.h"
#include "platform/platform.h"
#include "state/script.h"
#include "state/settings.h"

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
    const std::vector<Step> sun = {{"Satellite: sunlit only", true, true, false},
                                   {"Satellite: in shadow only", true, false, true},
                                   {"Satellite: any", false, true, true}};
    const std::vector<Step> moon = {{"Moon: moonlit only", true, true, false},
                                    {"Moon: in its shadow only", true, false, true},
                                    {"Moon: any", false, true, true}};
    LIGHTING = LightingRec{};
    Screen s = run("ENT", [] { LIGHTMENU(); });
    EXPECT_EQ(s.text(6), std::string(27, ' ') + "LIGHTING CONSTRAINT MENU");
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: Satellite: any");
    EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: Site: any");
    EXPECT_EQ(s.text(10), kIndent + "F3  Moon on satellite/rocket: Moon: any");
    EXPECT_EQ(s.text(11), kIndent + " V  Visible passes only: No");
    EXPECT_EQ(s.text(12), kIndent + "ENT Return to Main Menu");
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
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: Satellite: any");
    EXPECT_EQ(s.text(1), "");
}

TEST(LightMenu, SiteConstraintCyclesThroughFiveStates) {
    struct SiteStep {
        const char* text;
        bool sunAtSite, day, night, pm, am;
    };
    const std::vector<SiteStep> steps = {
        {"Site: day only", true, true, false, false, false},
        {"Site: dark only", true, false, true, false, false},
        {"Site: dark, sunset to midnight", true, false, true, true, false},
        {"Site: dark, midnight to sunrise", true, false, true, false, true},
        {"Site: any", false, true, true, false, false},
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
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: Satellite: in shadow only");
    EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: Site: dark only");
    EXPECT_EQ(s.text(10), kIndent + "F3  Moon on satellite/rocket: Moon: any");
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
    EXPECT_EQ(cap.screen.text(9), kIndent + "F2  Sun at ground site: Site: any");
    EXPECT_EQ(menutest::count(cap.screen.bytes, "midnight to sunrise"), 1);
    EXPECT_FALSE(LIGHTING.SunAtSite);
    EXPECT_FALSE(platform::key_ready());
}

}  // namespace

// The visible preset: V sets the switches (sunlit, dark below the twilight altitude, no Moon constraint,
// any hour) whatever they were, V again leaves them and restores the horizon's dark limit; a switch
// changed by hand ends the preset.
TEST(LightMenu, VisiblePresetAgainstItsSwitches) {
    LIGHTING = LightingRec{};
    LIGHTING.MoonCode = true, LIGHTING.MoonlitOK = false;
    LIGHTING.SunAtSite = true, LIGHTING.DayOK = true, LIGHTING.NightOK = false;
    Screen s = run("V@ENT", [] { LIGHTMENU(); });
    const LightingRec& l = LIGHTING;
    EXPECT_TRUE(l.Visible);
    EXPECT_TRUE(l.SunCode && l.SunlitOK && !l.UmbraOK);
    EXPECT_TRUE(l.SunAtSite && !l.DayOK && l.NightOK && !l.PMOnly && !l.AMOnly);
    EXPECT_TRUE(!l.MoonCode && l.MoonlitOK && l.MoonEclipsedOK);
    EXPECT_EQ(l.DarkSunAlt, -6.0);
    EXPECT_EQ(s.text(8), kIndent + "F1  Sun on satellite/rocket: Satellite: sunlit only");
    EXPECT_EQ(s.text(9), kIndent + "F2  Sun at ground site: Site: dark only (Sun below -6.0 deg)");
    EXPECT_EQ(s.text(11), kIndent + " V  Visible passes only: Yes");

    LIGHTING.Twilight = -12.0f;
    run("v@v@ENT", [] { LIGHTMENU(); });
    EXPECT_TRUE(l.Visible);
    EXPECT_EQ(l.DarkSunAlt, -12.0);
    run("v@ENT", [] { LIGHTMENU(); });
    EXPECT_FALSE(l.Visible);
    EXPECT_EQ(l.DarkSunAlt, -0.25);
    EXPECT_TRUE(l.SunCode && l.SunlitOK && !l.UmbraOK);  // the switches stay

    run("v@F3@ENT", [] { LIGHTMENU(); });
    EXPECT_FALSE(l.Visible);
    EXPECT_TRUE(l.MoonCode);
    EXPECT_EQ(l.DarkSunAlt, -0.25);
    LIGHTING = LightingRec{};
}
