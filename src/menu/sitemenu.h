// The observer-site menu, the time-zone question and the search of the city file.
#pragma once

#include <string>

// Edits the city file name, the site name, latitude, longitude, altitude and time zone; searches the
// city file for the site name and appends the current site to it. Returns on Return.
void SITEMENU();

// Asks for the zone: hours east of Greenwich (SETTINGS.Zone, quarter hours from -12 to +14) or a zone
// name of the tz database (SETTINGS.ZoneName); an empty reply keeps it.
void NEWZONE();

// Asks what to search for (SETTINGS.SiteName by default), then offers each site of SETTINGS.CityFile and
// then each zone city of the tz database (ZONETABLEPATH) whose name holds it, in any case. A city-file
// site becomes the current one with a zone estimated from the longitude, then asked for; a zone city
// with its coordinates at sea level and its zone by name. taken: a site was accepted; changed is set
// false when one was.
void LOCALE(bool& taken, bool& changed);

// The city-file line of the current site (SiteName, Long, Lat, Alt): "\"Home Site\",-105.250000, 40.010000,   1650.".
std::string city_line();
