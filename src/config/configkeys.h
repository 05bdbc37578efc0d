// The keys of the configuration file, one entry each: the name it is written with, the leading part of
// an upper-cased key that recognises it, the record field it sets, and how its value is read, checked
// and written. Reading, checking, saving and the start-up's defaults all go through these entries.
//
// A key's default is its field's initial value in its record (src/state/): the start-up puts each key's
// field (or fields) back to the value of a fresh record, and a key written only when changed is
// compared with that value. The satellite slots and the map's date and time, whose defaults no record
// holds (half-hour windows, today's date), set them by code of their own beside their readers.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <variant>

#include "config/keyline.h"
#include "state/fixedtext.h"
#include "state/settings.h"

// The field of a key: text, a real (double or single), an integer or a switch; none for a key whose
// value spreads over several fields or has a type of its own (the projection).
using ConfigField = std::variant<std::monostate, FixedTextRef, double*, float*, int16_t*, bool*>;

struct ConfigKey {
    const char* name;   // as written
    const char* match;  // upper case: a key is this key when it starts with this text (the longest wins)
    ConfigField field = {};
    void (*set_default)() = nullptr;  // null: the default is set with another key's (NORAD with SatName)
    bool (*at_default)() = nullptr;
    void (*read)(KeyLine&) = nullptr;        // null: by the field's type
    void (*write)(std::ostream&) = nullptr;  // null: by the field's type, in the format below
    void (*check)(KeyLine&) = nullptr;       // after the whole file: a value out of its range replaced
    int w = 0, d = 0;           // written as Fw.d (reals) or Iw (integers), widened when the value needs it
    int16_t lo = 0, hi = 0;     // integers: the range the reader takes
    bool whole = false;         // the match must be the whole key (HPGL, beside HPGLFile)
    bool omit_default = false;  // not written while it holds its default (a key files did not always have)
};

// Every key, in the order the writer writes them.
std::span<const ConfigKey> config_keys();
// The entry a key names (upper case, blank padded): the longest match the key starts with, or the
// entry whose match is the whole key; nullptr when none does.
const ConfigKey* recognise_key(std::string_view key);
// Stores the value of line into the entry's field(s), reporting a value that does not read.
void read_key(const ConfigKey& row, KeyLine& line);
// Writes the entry's line(s) "Name=value".
void write_key(const ConfigKey& row, std::ostream& out);
// Sets every key to its default.
void set_key_defaults();
// Runs every key's check, in the table's order, once the whole file is read.
void check_keys(KeyLine& line);
// The computer's clock now on the map clock: the UTC instant, read in the site's zone (summer time
// included) when the map time is zone time.
void map_clock_now(DateMDY& date, TimeHMS& time);

// The words of the keys that the menus show as the file has them.
// Projection: the name of each projection.
std::string_view projection_word(ProjectionKind projection);
// TrackType: tracks fixed among the stars (true) or relative to the horizon.
std::string_view track_type_word(bool equatorial);
// Model: the models the reader takes, in the order the satellite menu steps through them.
inline constexpr std::array<std::string_view, 3> kModelNames = {"SGP", "SGP4", "HANDE"};
