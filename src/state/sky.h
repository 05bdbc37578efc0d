// Run state of the sky subsystem (the star catalogue's index) and the bodies' fixed table. Each record's
// writers are named where it is declared (state/writers.h).
#pragma once

#include <cstdint>

#include "state/colours.h"
#include "state/fixedtext.h"
#include "state/writers.h"

// Right-ascension zones of the star catalogue, built by INDEXSTAR when the catalogue is chosen. Zone i
// holds records ZoneFirst[i] .. ZoneFirst[i+1]-1, whose right ascensions lie in ZoneRA[i] .. ZoneRA[i+1]
// (hours). ZoneFirst[ZoneCount] is N + 1 for a catalogue of N stars; an empty index has ZoneCount 0
// and ZoneFirst[0] 1.
struct StarIndexRec {
    int32_t ZoneFirst[22] = {1};
    double ZoneRA[22] = {};
    int16_t ZoneCount = 0;
};
// Read by its writers only.
namespace records {
inline StarIndexRec STARINDEX;
}
#define STARINDEX VSP_WRITTEN_BY(records::STARINDEX, "sky")

// Colours, one-letter symbols and names of the bodies by POINTBUF slot: 1 Sun, 2 Moon, 3..10 Mercury,
// Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto; index 0 is unused.
struct PlanetTabRec {
    int16_t Colour[11] = {colour::Black,     colour::Yellow,   colour::White,        colour::Brown,
                          colour::LightCyan, colour::LightRed, colour::LightMagenta, colour::Yellow,
                          colour::Green,     colour::Blue,     colour::Magenta};
    FixedText<1> Symbol[11] = {"", "", "", "m", "V", "M", "J", "S", "U", "N", "P"};
    FixedText<7> Name[11] = {"",        "Sun",    "Moon",   "Mercury", "Venus", "Mars",
                             "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
};
inline const PlanetTabRec PLANETTAB{};
