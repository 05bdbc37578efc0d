// The Sun, the Moon and the planets on a map, and their listing for the main menu.
#pragma once

#include <cstdint>
#include <string>

// Apparent radius (degrees) and distance (AU) of the bodies of the current map by POINTBUF slot (1 Sun,
// 2 Moon, 3..10 Mercury..Pluto), the true elevations of the Sun and the Moon on a horizon map, and the
// planets' magnitudes.
struct BodyDataRec {
    float BodySize[11] = {};
    double BodyDist[11] = {};
    double TrueElev[3] = {};
    double Mag[11] = {};  // visual magnitude of the planets (slots 3..10)
    double SunRA = 0.0;   // hours, and
    double SunDec = 0.0;  // degrees: the Sun's place before projection
};
BodyDataRec& body_data();

// Drawing mode (listOnly false): draws the Sun and the Moon as discs (the Moon with its phase, both
// flattened by refraction near the horizon of a horizon map), records them in SUNMOONDISC, and draws
// and labels the planets that are not hidden by the Moon or behind the Sun. Listing mode: writes the
// ten bodies' positions and apparent diameters on the text console and waits for a key.
void draw_bodies(bool listOnly);

// True when the planet in POINTBUF slot k (projected; PtLon in hours, or degrees on horizon maps, f = 15)
// lies wholly inside the Moon's disc, or inside the Sun's and farther than 1 AU, by body_data.
bool planet_hidden(int16_t k);

// Draws the disc of the Sun or the Moon near the horizon of a horizon map in the current colour: the
// circle of radius r (degrees) about azimuth az and true elevation el (degrees), each point refracted.
// flat: the ratio of the refracted to the true vertical radius. Uses POINTBUF slots 3..63.
void OVAL(double az, double el, float r, float& flat);

// Splits a right ascension (hours), a declination and an apparent radius (degrees) for the listing:
// rh h rm m rs s (seconds to 0.01), sign dd deg dm ' ds " (to 0.1), and the diameter zm ' zs ".
void DMS(double ra, double dec, float size, int16_t& rh, int16_t& rm, float& rs, char& sign, int16_t& dd, int16_t& dm,
         float& ds, int16_t& zm, float& zs);

// The listing line of one body (without the control character).
std::string body_list_line(int16_t slot, double ra, double dec, float size);
