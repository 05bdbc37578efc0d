// The keys of the configuration file in one table: key, field, default and format. The reader stores
// through it, the writer writes every key in its order, and the start-up sets every default from it.
// A new key is one row here (and its name in the reader's recognition rules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "state/config.h"
#include "state/driver.h"
#include "state/fixedtext.h"

enum class Key {
    Unknown,
    Script, StarFile, CatEpoch, EphemFile, CityFile, SiteName, HPGLFile, LandFiles, Report, MapTitle,
    CatJD, Lat, Long, Alt, Zone, DelRA, DelDec, MinMag, MaxMag, MinIdx, MaxIdx, MapDate, MapTime,
    TrackRes, TickRes, TagRes, RA, Dec, Azim, Elev, RFOV, PFOV, SFOV, EpochJD, EquinoxJD, MaxAlt,
    MaxRange, SearchDur, MinElev, LabelMag, DeepMag,
    PlotMode, Model, Projection, SunAtSite, TrackType, SunCode, MoonCode,
    LocalStart, LocalTag, LabelStar, LabelPlanet, Occult, AllSats, DrawLand, ProperMotion, Precess, Nut,
    NGC, HPGL, TrueSize, HDMS, DeepSky, EqOfDate, EpOfDate, Greek, Declutter,
    SatName, SatJD, SatDur, NORAD, Threads, MagFile, ReportOrder,
    ElementURL, ElementCA, UpdateAge, UpdateConnect, UpdateTimeout, UpdateMaxMB, Twilight, Visible,
    PlotColour, PageSize, PngSize, Constellations,
    Count,  // the number of keys above: stays last
};

// The record field a key sets: text, a real (double or single), an integer, a switch, the projection or
// the plot mode; none for the keys whose value spreads over several fields.
using ConfigField =
    std::variant<std::monostate, FixedTextRef, double*, float*, int16_t*, bool*, ProjectionKind*, PlotModeKind*>;

// How the reader and the writer treat a key: by its field's type, or by code of its own.
enum class KeyHandling { ByField, Own };

struct ConfigKey {
    Key key;
    const char* name;  // as written
    ConfigField field;
    double value = 0.0;      // default of a number, switch (0 Off, 1 On) or projection
    const char* text = "";   // default of a text
    int w = 0, d = 0;        // written as Fw.d (reals) or Iw (integers), widened when the value needs it
    int16_t lo = 0, hi = 0;  // integers: the range the reader takes
    KeyHandling handling = KeyHandling::ByField;
    bool omit_default = false;  // not written while it holds its default (a key files did not always have)
};

// Every key, in the order the writer writes them.
std::span<const ConfigKey> config_keys();
// The row of a key; nullptr for Key::Unknown.
const ConfigKey* config_key(Key key);
// Sets the field of every row to its default.
void set_key_defaults();
// Whether the row's field holds its default.
bool at_default(const ConfigKey& row);
