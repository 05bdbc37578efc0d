// The places of the system's time-zone database (its zone1970.tab): one city for each zone, with its
// coordinates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ZoneCity {
    std::string Name;   // the city of the zone's name, blanks for underscores ("Denver", "Sao Paulo")
    std::string Zone;   // the zone ("America/Denver")
    double Lat = 0.0;   // degrees, north positive
    double Long = 0.0;  // degrees, east positive
};

// One line of the table: country codes, coordinates (ISO 6709, +DDMM+DDDMM or +DDMMSS+DDDMMSS), zone,
// comments, separated by tabs. False for a comment line or one that does not read.
bool read_zone_city(std::string_view line, ZoneCity& city);

// Every city of the table at path, in its order; empty when it cannot be read.
std::vector<ZoneCity> zone_cities(const std::string& path);
