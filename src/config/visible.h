// The visible preset (the satellite sunlit, the site dark with the Sun below the twilight altitude, the
// peak above MinElev) and the lighting switches in words.
#pragma once

#include <string>

// On: sets the switches of LIGHTING to the preset (Sun on the satellite: sunlit only; Sun at the site:
// dark only, at any hour; no Moon constraint) and the dark limit to LIGHTING.Twilight. Off: the dark
// limit is the horizon's again and the switches stay as they are.
void set_visible(bool on);

// "Satellite: sunlit only", "Satellite: any": the Sun-on-satellite switch in words.
std::string sat_light_words();
// "Site: dark only", "Site: day only", "Site: dark, sunset to midnight", "Site: any"; under the preset
// the twilight altitude follows ("Site: dark only (Sun below -6.0 deg)").
std::string site_light_words();
// "Moon: moonlit only", "Moon: in its shadow only", "Moon: any": the Moon-on-satellite switch.
std::string moonlight_words();
// "Satellite: sunlit only, Site: dark only (Sun below -6.0 deg)", then ", Moon: ..." when the Moon
// constraint applies.
std::string lighting_words();
