#include "config/visible.h"

#include "state/numfmt.h"
#include "state/settings.h"
#include "tracks/lighting.h"

void set_visible(bool on) {
    LightingRec& l = LIGHTING;
    l.Visible = on;
    if (!on) {
        l.DarkSunAlt = kSiteDarkSunAltitude;
        return;
    }
    l.SunCode = true, l.SunlitOK = true, l.UmbraOK = false;
    l.SunAtSite = true, l.DayOK = false, l.NightOK = true, l.PMOnly = false, l.AMOnly = false;
    l.MoonCode = false, l.MoonlitOK = true, l.MoonEclipsedOK = true;
    l.DarkSunAlt = l.Twilight;
}

std::string sat_light_words() {
    const LightingRec& l = LIGHTING;
    if (!l.SunCode || (l.SunlitOK && l.UmbraOK)) return "Satellite: any";
    return l.SunlitOK ? "Satellite: sunlit only" : "Satellite: in shadow only";
}

std::string site_light_words() {
    const LightingRec& l = LIGHTING;
    if (!l.SunAtSite || (l.DayOK && l.NightOK)) return "Site: any";
    if (l.DayOK) return "Site: day only";
    std::string text = l.PMOnly   ? "Site: dark, sunset to midnight"
                       : l.AMOnly ? "Site: dark, midnight to sunrise"
                                  : "Site: dark only";
    std::string alt = format_f(l.DarkSunAlt, 6, 1);
    alt.erase(0, alt.find_first_not_of(' '));
    if (l.DarkSunAlt != kSiteDarkSunAltitude) text += " (Sun below " + alt + " deg)";
    return text;
}

std::string moonlight_words() {
    const LightingRec& l = LIGHTING;
    if (!l.MoonCode || (l.MoonlitOK && l.MoonEclipsedOK)) return "Moon: any";
    return l.MoonlitOK ? "Moon: moonlit only" : "Moon: in its shadow only";
}

std::string lighting_words() {
    const LightingRec& l = LIGHTING;
    std::string text = sat_light_words() + ", " + site_light_words();
    if (l.MoonCode && !(l.MoonlitOK && l.MoonEclipsedOK)) text += ", " + moonlight_words();
    return text;
}
