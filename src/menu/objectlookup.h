// The map centre: what the user names at the map-centre question turned into a place, and the centre
// of the map written as a short text.
#pragma once

#include <string>
#include <string_view>

// Right ascension (hours) and declination (degrees) for the map's equinox of a star catalogue number
// (a reply that is one whole number; through the catalogue's ".IDX" index), the name of the Sun, the Moon or a planet (apparent
// topocentric place at the map instant), or the beginning of a star name or a whole designation from
// "STARNAME.TXT". ra < 0 when nothing is found, also for a blank text and for missing files.
void OBJECTCOORDS(std::string_view text, double& ra, double& dec);

// The map centre in the notation of MAPFLAGS.HDMS: azimuth and elevation on a horizon map, right
// ascension and declination otherwise ("RA 12h  0m  0.00s  Decl + 0°  0' 0.0\"" or "RA 12  Decl  +0").
void COORDSLABEL(std::string& text);

// Name of the catalogue-number index of a star catalogue: its file name up to the first "." followed
// by ".IDX" ("data/MAG6.DAT" gives "data/MAG6.IDX").
std::string index_file_name(std::string_view catalogue);
