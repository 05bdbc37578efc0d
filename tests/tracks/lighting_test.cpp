// The lighting constraint over its modes: each switch of LIGHTING against the facts of one instant.
#include <gtest/gtest.h>

#include "tracks/lighting.h"

namespace {

// The LIGHTING a configuration line sets: SunCode, MoonCode and SunAtSite as On (lit or day only),
// Off (umbra, Moon's shadow or dark only), PM or AM (dark, in that half of the day).
enum class Mode { None, SunOn, SunOff, MoonOn, MoonOff, SiteOn, SiteOff, SitePM, SiteAM };

LightingRec lighting(Mode m) {
    LightingRec L;
    switch (m) {
        case Mode::None: break;
        case Mode::SunOn: L.SunCode = true, L.UmbraOK = false; break;
        case Mode::SunOff: L.SunCode = true, L.SunlitOK = false; break;
        case Mode::MoonOn: L.MoonCode = true, L.MoonEclipsedOK = false; break;
        case Mode::MoonOff: L.MoonCode = true, L.MoonlitOK = false; break;
        case Mode::SiteOn: L.SunAtSite = true, L.NightOK = false; break;
        case Mode::SiteOff: L.SunAtSite = true, L.DayOK = false; break;
        case Mode::SitePM: L.SunAtSite = true, L.DayOK = false, L.PMOnly = true; break;
        case Mode::SiteAM: L.SunAtSite = true, L.DayOK = false, L.AMOnly = true; break;
    }
    return L;
}

TEST(Lighting, EachModeAllowsWhatItNames) {
    constexpr int32_t kMorning = 6 * 3600, kNoon = 43200, kEvening = 20 * 3600;
    struct Case {
        const char* what;
        Mode mode;
        LightFacts facts;  // sunlit, moonlit, dark, clock seconds
        bool allowed;
    };
    const Case cases[] = {
        {"no constraint: satellite in the umbra by day", Mode::None, {false, false, false, kNoon}, true},
        {"sunlit wanted, sunlit", Mode::SunOn, {true, true, true, kEvening}, true},
        {"sunlit wanted, in the umbra", Mode::SunOn, {false, true, true, kEvening}, false},
        {"umbra wanted, in the umbra", Mode::SunOff, {false, true, true, kEvening}, true},
        {"umbra wanted, sunlit", Mode::SunOff, {true, true, true, kEvening}, false},
        {"Moon lit wanted, moonlit", Mode::MoonOn, {true, true, true, kEvening}, true},
        {"Moon lit wanted, eclipsed from the Moon", Mode::MoonOn, {true, false, true, kEvening}, false},
        {"Moon eclipse wanted, eclipsed", Mode::MoonOff, {true, false, true, kEvening}, true},
        {"Moon eclipse wanted, moonlit", Mode::MoonOff, {true, true, true, kEvening}, false},
        {"Moon constraint off ignores the Moon", Mode::None, {true, false, true, kEvening}, true},
        {"site day wanted, day", Mode::SiteOn, {true, true, false, kNoon}, true},
        {"site day wanted, dark", Mode::SiteOn, {true, true, true, kEvening}, false},
        {"site dark wanted, dark", Mode::SiteOff, {true, true, true, kEvening}, true},
        {"site dark wanted, day", Mode::SiteOff, {true, true, false, kNoon}, false},
        {"PM: dark evening", Mode::SitePM, {true, true, true, kEvening}, true},
        {"PM: dark morning", Mode::SitePM, {true, true, true, kMorning}, false},
        {"PM: noon itself", Mode::SitePM, {true, true, true, kNoon}, true},
        {"AM: dark morning", Mode::SiteAM, {true, true, true, kMorning}, true},
        {"AM: dark evening", Mode::SiteAM, {true, true, true, kEvening}, false},
        {"AM: a day morning is still day", Mode::SiteAM, {true, true, false, kMorning}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(lighting_allows(lighting(c.mode), c.facts), c.allowed) << c.what;
}

TEST(Lighting, SiteIsDarkBelowAQuarterDegree) {
    EXPECT_FALSE(site_dark(0.0));
    EXPECT_FALSE(site_dark(-0.25));
    EXPECT_TRUE(site_dark(-0.2500001));
    EXPECT_TRUE(site_dark(-18.0));
}

}  // namespace
