#include "config/getconfig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "astro/timezone.h"
#include "config/cfgpath.h"
#include "config/configkeys.h"
#include "config/setsite.h"
#include "config/visible.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "sgp/uppercase.h"
#include "sky/catalog.h"
#include "state/astro.h"
#include "state/charset.h"
#include "state/console.h"
#include "state/constants.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"
#include "tracks/sharedstart.h"

namespace {

constexpr std::size_t kLineLength = 120;
// An ElementURL line may be longer: a catalogue query of many numbers is a long URL.
constexpr std::size_t kUrlLineLength = 1024;
constexpr std::size_t kKeyLength = 15;
constexpr std::size_t kUpperValueLength = 30;

// Reads one line, keeping its first 120 characters (1024 of an ElementURL line); false at the end of the file. A carriage return
// before the line end (a file from another system) is dropped. The rest of a longer line is skipped
// in the stream's buffer, never held.
bool read_line(std::istream& in, std::string& line) {
    char buf[kUrlLineLength + 2];
    in.getline(buf, sizeof buf);
    const std::streamsize got = in.gcount();
    if (got == 0 && !in) return false;
    const bool ended = !in.fail() || in.eof();  // the line's end (or the file's) was read
    // The characters stored, NULs of the file among them: those read, less the line end when read.
    const std::size_t n = static_cast<std::size_t>(got) - (ended && !in.eof() ? 1 : 0);
    if (!ended) {
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    line.assign(buf, std::min(n, sizeof buf - 1));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!is_ascii(line)) line = text_line_to_pc(line);
    if (line.size() > kLineLength) {
        std::string start(10, ' ');
        UPPERCASE(std::string_view(line).substr(0, start.size()), start);
        line.resize(start == "ELEMENTURL" ? std::min(line.size(), kUrlLineLength) : kLineLength);
    }
    return true;
}

void read_file(KeyLine& r, std::istream& in) {
    std::string line;
    while (read_line(in, line)) {
        ++r.line;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            r.missing("equal sign");
            continue;
        }
        r.key.assign(kKeyLength, ' ');
        UPPERCASE(std::string_view(line).substr(0, std::min(eq, kKeyLength)), r.key);
        r.value = line.substr(eq + 1);
        r.upper_value.assign(kUpperValueLength, ' ');
        UPPERCASE(r.value, r.upper_value);
        if (const ConfigKey* row = recognise_key(r.key)) read_key(*row, r);
        else
            r.problem("Unrecognized parameter " + in_quotes(trim_right(r.key)) + " on line " + line_no(r.line) +
                      "--line ignored.");
    }
}

// Menu label of an epoch or equinox: the catalogue epoch when the reduction is off, the "of date" text
// when it is of date, else J2000, B1950 or the calendar date of jd.
FixedText<10> epoch_label(bool reduction, bool of_date, std::string_view of_date_text, double jd) {
    if (!reduction) return FixedText<10>(SETTINGS.CatEpoch.view());
    if (of_date) return FixedText<10>(of_date_text);
    if (jd == EPOCHS.J2000) return FixedText<10>("J2000");
    if (jd == EPOCHS.B1950) return FixedText<10>("B1950");
    int16_t year, month, day;
    double hours;
    FINDDATE(jd, year, month, day, hours);
    return FixedText<10>(format_date(month, day, year));
}

// The checks of the keys, then the values derived from them.
void check_and_derive(KeyLine& r, bool wait) {
    check_keys(r);
    SETSITE(SETTINGS.Lat, SETTINGS.Long, SETTINGS.Alt);
    // Visible=On sets the lighting switches whatever the file says of them.
    set_visible(LIGHTING.Visible);
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(SATTIMES.MinElev * ANGLECONST.DegToRad);


    STARSTYLE.MagRange = STARSTYLE.MaxMag - STARSTYLE.MinMag;
    STARSTYLE.MidMag = (STARSTYLE.MaxMag + STARSTYLE.MinMag) / 2.0f;

    MAPATTRIB.EpochName = epoch_label(REDUCTIONS.ProperMotion, REDUCTIONS.EpOfDate, "Ep of Date", MAPATTRIB.EpochJD);
    MAPATTRIB.EquinoxName = epoch_label(REDUCTIONS.Precess, REDUCTIONS.EqOfDate, "Eq of Date", MAPATTRIB.EquinoxJD);

    SETINSTANT();
    zone_refresh(SITETIME.JD);
    DELTAT.DeltaT = GETDELTAT(TRACKTIME.MapDate.Year, SITETIME.JD);
    // The starts not set, and those saved at the map instant, follow the map.
    SATTIMES.SharedJD = SITETIME.JD;
    follow_map();

    // A run without menus draws no map: it needs no star catalogue and waits for no key.
    if (!SEARCHRUN.Batch) INDEXSTAR();

    if (r.state != 0) {
        if (!SEARCHRUN.Batch) config_message(ANSICODES.Yellow, "Configuration information load complete.");
        if (KEYSCRIPT.Script.blank() && wait && !SEARCHRUN.Batch) {
            write_con(" ");
            std::string record = " " + std::string(29, ' ');
            record += ANSICODES.Cyan.view();
            record += "Hit any key to continue";
            write_con(record);
            WAITKEY();
        }
    }
    KEYSCRIPT.ScriptLeft = KEYSCRIPT.Script.view();
    SCRIPTRUN.Active = !KEYSCRIPT.Script.blank() && !SEARCHRUN.Batch;
}

}  // namespace

void GETDATE(int16_t& month, int16_t& day, int16_t& year) {
    DateMDY d;
    TimeHMS unused;
    map_clock_now(d, unused);
    year = d.Year;
    month = d.Month;
    day = d.Day;
}

void GETCONFIG(bool wait) {
    KeyLine r;
    set_key_defaults();

    const std::string path = cfg_file_path();
    const std::string name = SETTINGS.CfgFile.str();  // as shown
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        config_message(ANSICODES.Yellow, "Warning: Configuration file " + in_quotes(name) + " not found.");
        config_message(ANSICODES.Green, "Using default parameters.");
        r.state = -1;
    } else {
        std::ifstream in;
        if (std::filesystem::is_regular_file(status)) in.open(path, std::ios::binary);
        if (!in.is_open()) {
            config_message(ANSICODES.Yellow, "Warning: Configuration file " + in_quotes(name) + " cannot be read.");
            config_message(ANSICODES.Green, "Using default parameters.");
            r.state = -1;
        } else {
            read_file(r, in);
        }
    }
    check_and_derive(r, wait);
}
