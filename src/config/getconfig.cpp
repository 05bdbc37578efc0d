#include "config/getconfig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/timezone.h"
#include "astro/setinstant.h"
#include "config/cfgpath.h"
#include "config/configkeys.h"
#include "state/freeread.h"
#include "graphics/display.h"
#include "graphics/console.h"
#include "config/replies.h"
#include "config/setsite.h"
#include "config/visible.h"
#include "platform/platform.h"
#include "sgp/catalogue.h"
#include "sgp/uppercase.h"
#include "sky/catalog.h"
#include "tracks/sharedstart.h"
#include "state/astro.h"
#include "state/charset.h"
#include "state/config.h"
#include "state/driver.h"
#include "state/graphics.h"
#include "state/land.h"
#include "state/menu.h"
#include "state/numfmt.h"
#include "state/sgp.h"
#include "state/sky.h"
#include "state/tracks.h"
#include "state/update.h"

namespace {

constexpr std::size_t kLineLength = 120;
// An ElementURL line may be longer: a catalogue query of many numbers is a long URL.
constexpr std::size_t kUrlLineLength = 1024;
constexpr std::size_t kKeyLength = 15;
constexpr std::size_t kUpperValueLength = 30;
struct Name {
    std::string_view text;
    Key key;
};

// Names compared on the first 8, 4 and 6 characters of the padded key, in this order.
constexpr Name kRule8[] = {
    {"STARFILE", Key::StarFile}, {"CATEPOCH", Key::CatEpoch}, {"CITYFILE", Key::CityFile},
    {"SITENAME", Key::SiteName}, {"MAPTITLE", Key::MapTitle}, {"MAXRANGE", Key::MaxRange},
    {"HPGLFILE", Key::HPGLFile}, {"DRAWLAND", Key::DrawLand}, {"LANDFILE", Key::LandFiles},
    {"LOCALTAG", Key::LocalTag}, {"TRUESIZE", Key::TrueSize}, {"EQOFDATE", Key::EqOfDate},
    {"DECLUTTE", Key::Declutter}, {"REPORTOR", Key::ReportOrder},
    {"EPOFDATE", Key::EpOfDate}, {"TRACKRES", Key::TrackRes}, {"MOONCODE", Key::MoonCode},
    {"PLOTMODE", Key::PlotMode}, {"EPHEMFIL", Key::EphemFile}, {"EQUINOXJ", Key::EquinoxJD},
    {"SEARCHDU", Key::SearchDur}, {"LABELSTA", Key::LabelStar}, {"TRACKTYP", Key::TrackType},
    {"SUNATSIT", Key::SunAtSite}, {"LABELMAG", Key::LabelMag},
};
constexpr Name kRule4[] = {
    {"LONG", Key::Long}, {"ZONE", Key::Zone}, {"AZIM", Key::Azim}, {"ELEV", Key::Elev},
    {"RFOV", Key::RFOV}, {"PFOV", Key::PFOV}, {"SFOV", Key::SFOV}, {"PROJ", Key::Projection},
    {"HDMS", Key::HDMS},
};
constexpr Name kRule6[] = {
    {"SCRIPT", Key::Script}, {"REPORT", Key::Report}, {"MAXALT", Key::MaxAlt}, {"OCCULT", Key::Occult},
    {"TAGRES", Key::TagRes}, {"DELDEC", Key::DelDec}, {"MAXMAG", Key::MaxMag}, {"MINMAG", Key::MinMag},
    {"MINIDX", Key::MinIdx}, {"MAXIDX", Key::MaxIdx},
};
// Compared each by its own length as a prefix (HPGL, handled apart, must be the whole key).
constexpr Name kPrefixFirst[] = {{"CATJD", Key::CatJD}, {"EPOCHJD", Key::EpochJD}, {"MINELEV", Key::MinElev}};
constexpr Name kPrefixRest[] = {
    {"GREEK", Key::Greek}, {"LABELPLANET", Key::LabelPlanet}, {"ALLSATS", Key::AllSats},
    {"PROPERMOTION", Key::ProperMotion}, {"PRECESS", Key::Precess}, {"NUT", Key::Nut}, {"NGC", Key::NGC},
    {"LOCALSTART", Key::LocalStart}, {"TICKRES", Key::TickRes}, {"LAT", Key::Lat}, {"ALT", Key::Alt},
    {"RA", Key::RA}, {"DEC", Key::Dec}, {"DELRA", Key::DelRA}, {"MODEL", Key::Model}, {"THREADS", Key::Threads},
    {"SUNCODE", Key::SunCode}, {"MAPDATE", Key::MapDate}, {"MAPTIME", Key::MapTime},
    {"SATNAME", Key::SatName}, {"SATJD", Key::SatJD}, {"SATDUR", Key::SatDur}, {"NORAD", Key::NORAD},
    {"MAGFILE", Key::MagFile}, {"ELEMENTURL", Key::ElementURL}, {"ELEMENTCA", Key::ElementCA},
    {"UPDATEAGE", Key::UpdateAge}, {"UPDATECONNECT", Key::UpdateConnect}, {"UPDATETIMEOUT", Key::UpdateTimeout},
    {"UPDATEMAXMB", Key::UpdateMaxMB}, {"TWILIGHT", Key::Twilight}, {"VISIBLE", Key::Visible},
    {"PLOTCOLO", Key::PlotColour}, {"PAGESIZE", Key::PageSize}, {"PNGSIZE", Key::PngSize},
    {"CONSTELLATION", Key::Constellations},
};

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool contains(std::string_view s, std::string_view word) { return s.find(word) != std::string_view::npos; }

// The recognition rules in the order they are tried: the 8-, 4- and 6-character names, DEEP (DeepMag or
// DeepSky), the prefixes before HPGL, HPGL as the whole key, the other prefixes.
enum class Match { First8, First4, Deep, First6, Prefix, WholeHpgl };
struct Rule {
    Match match;
    Name name;
};

bool matches(const Rule& r, std::string_view key) {
    switch (r.match) {
        case Match::First8: return key.substr(0, 8) == r.name.text;
        case Match::First4: return key.substr(0, 4) == r.name.text;
        case Match::Deep: return key.substr(0, 4) == "DEEP";
        case Match::First6: return key.substr(0, 6) == r.name.text;
        case Match::Prefix: return starts_with(key, r.name.text);
        case Match::WholeHpgl: return trim_right(key) == "HPGL";
    }
    return false;
}

// Every rule compares from the key's first character, so only the rules of that first letter can
// match: each letter keeps its rules in the order above, and a line costs a few comparisons, not all.
const std::array<std::vector<Rule>, 256>& rules_by_letter() {
    static const std::array<std::vector<Rule>, 256> rules = [] {
        std::array<std::vector<Rule>, 256> by{};
        const auto add = [&by](Match m, const Name& n) { by[static_cast<unsigned char>(n.text[0])].push_back({m, n}); };
        for (const Name& n : kRule8) add(Match::First8, n);
        for (const Name& n : kRule4) add(Match::First4, n);
        add(Match::Deep, {"DEEP", Key::DeepSky});
        for (const Name& n : kRule6) add(Match::First6, n);
        for (const Name& n : kPrefixFirst) add(Match::Prefix, n);
        add(Match::WholeHpgl, {"HPGL", Key::HPGL});
        for (const Name& n : kPrefixRest) add(Match::Prefix, n);
        return by;
    }();
    return rules;
}

// key: the upper-cased key, blank padded to 15 characters.
Key recognise(std::string_view key) {
    if (key.empty()) return Key::Unknown;
    for (const Rule& r : rules_by_letter()[static_cast<unsigned char>(key[0])]) {
        if (!matches(r, key)) continue;
        if (r.match == Match::Deep) return key.substr(4, 3) == "MAG" ? Key::DeepMag : Key::DeepSky;
        return r.name.key;
    }
    return Key::Unknown;
}

// --- messages: 10 blanks, a colour, the text ---

void message(const FixedText<5>& colour, std::string_view text) {
    std::string record;
    record.reserve(11 + colour.size() + text.size());
    record.append(11, ' ');
    record += colour.view();
    record += text;
    WRITECON(record);
}

// A value or key between double quotes as the messages show it; control characters of a damaged or
// binary file are shown as "?" so that they cannot act on the terminal.
std::string in_quotes(std::string_view s) {
    static constexpr auto kShown = [] {
        std::array<char, 256> shown{};
        for (int c = 0; c < 256; ++c)
            shown[static_cast<std::size_t>(c)] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
        return shown;
    }();
    std::string out(s.size() + 2, '"');
    for (std::size_t i = 0; i < s.size(); ++i) out[i + 1] = kShown[static_cast<unsigned char>(s[i])];
    return out;
}
// Line numbers in 3 columns; a longer file widens the field instead of showing asterisks.
std::string line_no(int line) { return fits_i(line, 3) ? format_i(line, 3) : std::to_string(line); }

struct Reader {
    int16_t state = 0;  // 0 no problem so far, 1 problems reported, -1 file not found
    int line = 0;
    std::string value;        // as in the file, after "="
    std::string upper_value;  // upper-cased copy of its first 30 characters, blank padded
    std::string key;          // upper-cased, cut and blank padded to 15 characters

    void problem(std::string_view first) {
        ERRORHEADER(state);
        message(ANSICODES.Yellow, first);
    }
    void problem(std::string_view first, std::string_view second) {
        problem(first);
        message(ANSICODES.Green, second);
    }
    std::string shown_value() const { return in_quotes(trim_right(value)); }
    void missing(std::string_view what) {
        problem("Missing " + std::string(what) + " on line " + line_no(line) + "--line ignored.");
    }
    void invalid_numeric() {
        problem("Invalid numeric " + shown_value() + " on line " + line_no(line) + "--line ignored.");
    }
    // A number outside the range of its key: the line is ignored, the setting kept.
    void out_of_range(std::string_view range) {
        problem("Value " + shown_value() + " for " + std::string(trim_right(key)) + " out of range (" + std::string(range) +
                ") on line " + line_no(line) + "--line ignored.");
    }
    void unrecognised(std::string_view thing, std::string_view dflt) {
        problem("Unrecognized " + std::string(thing) + " " + shown_value() + " on line " + line_no(line) + ".",
                "Default " + std::string(dflt) + " assumed.");
    }
};

// A plain number, integer or single; a value that does not read is reported and the field kept.
void store_real(Reader& r, double& field) {
    double v;
    if (READREAL(r.value, v)) field = v;
    else r.invalid_numeric();
}
// A number beyond the range of a single-precision field is reported like one that does not read.
void store_single(Reader& r, float& field) {
    double v;
    if (READREAL(r.value, v) && std::isfinite(static_cast<float>(v))) field = static_cast<float>(v);
    else r.invalid_numeric();
}
// An integer that must lie in lo..hi; the range is named in the message.
void store_int_in(Reader& r, int16_t& field, int16_t lo, int16_t hi) {
    int16_t v;
    if (!READINT(r.value, v)) return r.invalid_numeric();
    if (v < lo || v > hi) return r.out_of_range(std::to_string(lo) + "-" + std::to_string(hi));
    field = v;
}
// Hours east of Greenwich in quarter hours, -12 to +14 ("5.5", "-3.5", "5:45"), or a zone of the
// system's database by name ("America/Denver"), whose offset follows summer time.
void store_zone(Reader& r) {
    double v;
    if (replies::read_zone(r.value, SETTINGS.Zone)) {
        SETTINGS.ZoneName = "";
        return;
    }
    if (SETZONENAME(trim_blanks(r.value), SITETIME.JD)) return;
    if (!READREAL(r.value, v)) return r.invalid_numeric();
    r.out_of_range("-12 to +14 in quarter hours");
}

// Sets one lighting constraint by the marker words of the value, tested in the order ON, OFF, then for
// the site only PM and AM. Returns false when no marker word was found: the constraint does not apply.
bool set_constraint(std::string_view u, bool site, bool& applies, bool& on_ok, bool& off_ok) {
    bool pm = false, am = false, found = true;
    if (contains(u, "ON")) on_ok = true, off_ok = false;
    else if (contains(u, "OFF")) on_ok = false, off_ok = true;
    else if (site && contains(u, "PM")) on_ok = false, off_ok = true, pm = true;
    else if (site && contains(u, "AM")) on_ok = false, off_ok = true, am = true;
    else on_ok = true, off_ok = true, found = false;
    applies = found;
    if (site) {
        LIGHTING.PMOnly = pm;
        LIGHTING.AMOnly = am;
    }
    return found;
}

// The computer's clock now on the map clock: the UTC instant, read in the site's zone (summer time
// included) when the map time is zone time.
void clock_now(DateMDY& date, TimeHMS& time) {
    const double jd = UNIXTOJD(platform::clock_utc_seconds());
    double hours;
    FINDDATE(jd + MAPCLOCKOFFSET(jd), date.Year, date.Month, date.Day, hours);
    const int s = std::clamp(static_cast<int>(std::floor(hours * 3600.0 + 1e-6)), 0, 86399);
    time = {static_cast<int16_t>(s / 3600), static_cast<int16_t>(s / 60 % 60), static_cast<int16_t>(s % 60)};
}

void set_today() {
    TimeHMS unused;
    clock_now(TRACKTIME.MapDate, unused);
    CLOCKDEFAULT.Date = true;
    CLOCKDEFAULT.MapDate = TRACKTIME.MapDate;
}

void set_now() {
    DateMDY unused;
    clock_now(unused, TRACKTIME.MapTime);
    CLOCKDEFAULT.Time = true;
    CLOCKDEFAULT.MapTime = TRACKTIME.MapTime;
}

// The date and time still taken from the clock are read again once the site's zone is known.
void clock_defaults_in_site_zone() {
    if (CLOCKDEFAULT.Date) set_today();
    if (CLOCKDEFAULT.Time) set_now();
}

// Integers of the value written with sep between them ("6/21/1993", "21:30:00"): false unless the
// value holds exactly n of them (2 or 3).
bool read_parts(const Reader& r, char sep, std::size_t n, int16_t* out) {
    std::string text = r.upper_value;
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)) != n - 1) return false;
    for (char& ch : text)
        if (ch == sep) ch = ',';
    int16_t v[3] = {0, 0, 0};
    std::string_view rest = text;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t comma = rest.find(',');
        if (!READINT(rest.substr(0, comma), v[k])) return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = v[k];
    return true;
}

// "m/d/y" (a two-digit year by the element-set rule) or "yyyy-mm-dd", the year from 1000 to 2999. Any
// other value, a partial one ("6/21") included, is invalid and gives today's date.
void store_date(Reader& r) {
    int16_t v[3];
    int16_t month = 0, day = 0, year = 0;
    if (replies::read_iso_date(r.upper_value, year, month, day)) {
    } else if (read_parts(r, '/', 3, v)) {
        month = v[0], day = v[1], year = replies::reply_year(v[2]);
    }
    bool ok = year >= replies::kFirstYear && year <= replies::kLastYear && month >= 1 && month <= 12 && day >= 1;
    if (ok) {
        MONTHLEN[2] = static_cast<int16_t>(DAYSIN(year) - 337);
        ok = day <= MONTHLEN[month];
    }
    if (ok) {
        TRACKTIME.MapDate = {month, day, year};
        CLOCKDEFAULT.Date = false;
        return;
    }
    r.problem("Invalid map date on line " + line_no(r.line) + "--changing to current date.");
    set_today();
}

// "h:m:s", or "h:m" with the seconds 0.
void store_time(Reader& r) {
    int16_t v[3] = {0, 0, 0};
    const bool read = read_parts(r, ':', 3, v) || read_parts(r, ':', 2, v);
    if (read && v[0] >= 0 && v[0] <= 23 && v[1] >= 0 && v[1] <= 59 && v[2] >= 0 && v[2] <= 59) {
        TRACKTIME.MapTime = {v[0], v[1], v[2]};
        CLOCKDEFAULT.Time = false;
        return;
    }
    r.problem("Invalid map time on line " + line_no(r.line) + "--changing to current time.");
    set_now();
}

void store_indexed(Reader& r, Key k) {
    std::string_view key = r.key;
    std::size_t open = key.find('(');
    if (open == std::string_view::npos) return r.missing("open parenthesis");
    std::string_view rest = key.substr(open + 1);
    std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return r.missing("close parenthesis");
    int lo = (k == Key::SatName || k == Key::NORAD) ? 1 : 0;
    int hi = k == Key::ElementURL ? 9 : lo == 1 ? 10 : 11;
    int16_t index;
    // An index that is no number is out of range like any other.
    if (!READINT(rest.substr(0, close), index) || index < lo || index > hi) {
        r.problem("Error on line " + line_no(r.line) + "--index must be from " + format_i(lo, 1) + "-" +
                      format_i(hi, 2),
                  "Line " + line_no(r.line) + " ignored.");
        return;
    }
    double v;
    switch (k) {
        case Key::SatName:
            SATLIST.SatName[index] = r.value;
            break;
        case Key::ElementURL:
            UPDATE.ElementURL[index] = trim_blanks(r.value);
            break;
        case Key::NORAD: {
            // A free-format integer as ever, or the Alpha-5 form ("A0001"); kept as the element file
            // writes the number.
            int32_t n;
            const bool digits = READLONG(r.value, n) && n >= 0 && n <= kMaxCatalogue;
            if (!digits && !read_catalogue(r.value, n)) return r.invalid_numeric();
            SATLIST.NORAD[index] = catalogue_text(n);
            break;
        }
        case Key::SatJD:
            if (!READREAL(r.value, v)) return r.invalid_numeric();
            SATTIMES.SatJD[index] = v;
            break;
        default:
            if (!READREAL(r.value, v)) return r.invalid_numeric();
            SATTIMES.SatDur[index] = v / 60.0;
            break;
    }
}

// A key stored by its field's type: text as written, numbers read free-format, switches by ONYESTRUE.
struct StoreByField {
    Reader& r;
    const ConfigKey& row;
    void operator()(std::monostate) const {}
    void operator()(const FixedTextRef& f) const { f.assign(r.value); }
    void operator()(double* f) const { store_real(r, *f); }
    void operator()(float* f) const { store_single(r, *f); }
    void operator()(int16_t* f) const { store_int_in(r, *f, row.lo, row.hi); }
    void operator()(bool* f) const { *f = ONYESTRUE(r.upper_value); }
    void operator()(ProjectionKind*) const {}
};

void store(Reader& r, Key k) {
    const std::string& u = r.upper_value;
    if (const ConfigKey* row = config_key(k); row && row->handling == KeyHandling::ByField) {
        std::visit(StoreByField{r, *row}, row->field);
        return;
    }
    switch (k) {
        case Key::Unknown:
            r.problem("Unrecognized parameter " + in_quotes(trim_right(r.key)) + " on line " + line_no(r.line) +
                      "--line ignored.");
            break;
        case Key::Zone: store_zone(r); break;
        case Key::MapDate: store_date(r); break;
        case Key::MapTime: store_time(r); break;
        case Key::ReportOrder:
            SATLIST.ReportBySatellite = contains(u, "SAT");
            if (!SATLIST.ReportBySatellite && !contains(u, "TIME")) r.unrecognised("report order", "rise time order");
            break;
        case Key::PlotMode:
            if (contains(u, "ROCK")) SETTINGS.PlotMode = 2;
            else if (contains(u, "SAT")) SETTINGS.PlotMode = 1;
            else {
                SETTINGS.PlotMode = 0;
                if (!contains(u, "STAR")) r.unrecognised("plot mode", "star mode");
            }
            break;
        case Key::Model: {
            std::string_view m = trim_right(u);
            if (m == "SGP" || m == "SGP4" || m == "HANDE") {
                TRACKTIME.Model = m;
            } else {
                TRACKTIME.Model = "SGP4";
                r.unrecognised("model", "model SGP4");
            }
            break;
        }
        case Key::Projection:
            if (contains(u, "RECT")) MAPATTRIB.Projection = ProjectionKind::Rectangular;
            else if (contains(u, "POLAR")) MAPATTRIB.Projection = ProjectionKind::Polar;
            else {
                MAPATTRIB.Projection = ProjectionKind::Stereographic;
                if (!contains(u, "STEREO")) r.unrecognised("projection", "stereographic projection");
            }
            break;
        case Key::TrackType:
            if (contains(u, "HORIZON")) SATTIMES.TrackType = false;
            else {
                SATTIMES.TrackType = true;
                if (!contains(u, "EQUATOR")) r.unrecognised("track type", "equatorial track");
            }
            break;
        case Key::SunAtSite:
            if (!set_constraint(u, true, LIGHTING.SunAtSite, LIGHTING.DayOK, LIGHTING.NightOK))
                r.unrecognised("site lighting constraint", "of no site lighting constraint");
            break;
        case Key::SunCode: set_constraint(u, false, LIGHTING.SunCode, LIGHTING.SunlitOK, LIGHTING.UmbraOK); break;
        case Key::MoonCode:
            set_constraint(u, false, LIGHTING.MoonCode, LIGHTING.MoonlitOK, LIGHTING.MoonEclipsedOK);
            break;
        case Key::SatName:
        case Key::SatJD:
        case Key::SatDur:
        case Key::NORAD:
        case Key::ElementURL: store_indexed(r, k); break;
        default: break;  // stored by field above
    }
}

// Every record the keys set back to its initial state, then every key's default from the table; the
// slots and the windows, and today's date and time, which no single row holds.
void set_defaults() {
    FixedText<30> cfg = SETTINGS.CfgFile;
    SETTINGS = SettingsRec{};
    SETTINGS.CfgFile = cfg;
    MAPFLAGS = MapFlagsRec{};
    TRACKTIME = TrackTimeRec{};
    LIGHTING = LightingRec{};
    LANDOPTS = LandOptsRec{};
    SATRANGE = SatRangeRec{};
    UPDATE = UpdateRec{};
    set_key_defaults();

    SATLIST.Autopoint = 0;
    for (int k = 0; k <= 10; ++k) {
        SATLIST.SatName[k] = "";
        SATLIST.NORAD[k] = "";
        SATLIST.SatStatus[k] = 0;
    }
    for (int k = 0; k <= 11; ++k) {
        SATTIMES.SatJD[k] = 0.0;
        SATTIMES.SatDur[k] = 0.0;
    }
    SATTIMES.SatDur[0] = 0.5;
    SATTIMES.SatDur[11] = 0.5;

    set_today();
    set_now();
}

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

void read_file(Reader& r, std::istream& in) {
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
        store(r, recognise(r.key));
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

void check_and_derive(Reader& r, bool wait) {
    if (std::fabs(SETTINGS.Long) > 180.0 || std::fabs(SETTINGS.Lat) > 90.0 || !std::isfinite(SETTINGS.Lat) ||
        !std::isfinite(SETTINGS.Long)) {
        if (r.state != -1)
            r.problem("Configuration latitude or longitude out of range.",
                      std::string("Changing location to ") + DefaultSite::Name + ".");
        SETTINGS.SiteName = DefaultSite::Name;
        SETTINGS.Long = DefaultSite::Long;
        SETTINGS.Lat = DefaultSite::Lat;
        SETTINGS.Alt = DefaultSite::Alt;
        SETTINGS.Zone = DefaultSite::Zone;
        SETTINGS.ZoneName = "";
    }
    SETSITE(SETTINGS.Lat, SETTINGS.Long, SETTINGS.Alt);
    // Visible=On sets the lighting switches whatever the file says of them.
    SETVISIBLE(LIGHTING.Visible);
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(SATTIMES.MinElev * ANGLECONST.DegToRad);

    if (!(MAPATTRIB.RA >= 0.0 && MAPATTRIB.RA < 24.0)) MAPATTRIB.RA = 5.5;
    if (!(std::fabs(MAPATTRIB.Dec) <= 90.0)) MAPATTRIB.Dec = 0.0;
    double az = std::fmod(ALTAZVIEW.Azim, 360.0);
    if (az < 0.0) az += 360.0;
    ALTAZVIEW.Azim = (az >= 360.0 || !std::isfinite(az)) ? 0.0 : az;
    ALTAZVIEW.Elev = std::fmax(-90.0, std::fmin(90.0, ALTAZVIEW.Elev));
    if (!(MAPATTRIB.RFOV > 0.0 && MAPATTRIB.RFOV <= 24.0)) MAPATTRIB.RFOV = 5.5;
    if (!(MAPATTRIB.PFOV > 0.0 && MAPATTRIB.PFOV <= 180.0)) MAPATTRIB.PFOV = 60.0;
    if (!(ALTAZVIEW.SFOV > 0.0 && ALTAZVIEW.SFOV <= 180.0)) ALTAZVIEW.SFOV = 90.0;

    if (STARSTYLE.MinMag >= STARSTYLE.MaxMag) {
        STARSTYLE.MinMag = -1.0f;
        STARSTYLE.MaxMag = 6.0f;
    }
    STARSTYLE.MagRange = STARSTYLE.MaxMag - STARSTYLE.MinMag;
    STARSTYLE.MidMag = (STARSTYLE.MaxMag + STARSTYLE.MinMag) / 2.0f;

    MAPATTRIB.EpochName =
        epoch_label(REDUCTIONS.ProperMotion, REDUCTIONS.EpOfDate, "Ep of Date", MAPATTRIB.EpochJD);
    MAPATTRIB.EquinoxName =
        epoch_label(REDUCTIONS.Precess, REDUCTIONS.EqOfDate, "Eq of Date", MAPATTRIB.EquinoxJD);

    clock_defaults_in_site_zone();
    SETINSTANT();
    ZONEREFRESH(SITETIME.JD);
    DELTAT.DeltaT = GETDELTAT(TRACKTIME.MapDate.Year, SITETIME.JD);
    // The starts not set, and those saved at the map instant, follow the map.
    SATTIMES.SharedJD = SITETIME.JD;
    FOLLOWMAP();

    // A run without menus draws no map: it needs no star catalogue and waits for no key.
    if (!SEARCHRUN.Batch) INDEXSTAR();

    if (r.state != 0) {
        if (!SEARCHRUN.Batch) message(ANSICODES.Yellow, "Configuration information load complete.");
        if (KEYSCRIPT.Script.blank() && wait && !SEARCHRUN.Batch) {
            WRITECON(" ");
            std::string record = " " + std::string(29, ' ');
            record += ANSICODES.Cyan.view();
            record += "Hit any key to continue";
            WRITECON(record);
            WAITKEY();
        }
    }
    KEYSCRIPT.ScriptLeft = KEYSCRIPT.Script.view();
    SCRIPTRUN.Active = !KEYSCRIPT.Script.blank() && !SEARCHRUN.Batch;
}

}  // namespace

void ERRORHEADER(int16_t& state) {
    if (state == 1) return;
    state = 1;
    message(ANSICODES.Yellow,
            "Error(s) reading configuration information from " + SETTINGS.CfgFile.str() + ":");
    WRITECON(" ");
}

bool ONYESTRUE(std::string_view text) {
    return contains(text, "ON") || contains(text, "YES") || contains(text, "TRUE");
}

void GETDATE(int16_t& month, int16_t& day, int16_t& year) {
    DateMDY d;
    TimeHMS unused;
    clock_now(d, unused);
    year = d.Year;
    month = d.Month;
    day = d.Day;
}

void GETCONFIG(bool wait) {
    Reader r;
    set_defaults();

    const std::string path = CFGFILEPATH();
    const std::string name = SETTINGS.CfgFile.str();  // as shown
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        message(ANSICODES.Yellow, "Warning: Configuration file " + in_quotes(name) + " not found.");
        message(ANSICODES.Green, "Using default parameters.");
        r.state = -1;
    } else {
        std::ifstream in;
        if (std::filesystem::is_regular_file(status)) in.open(path, std::ios::binary);
        if (!in.is_open()) {
            message(ANSICODES.Yellow, "Warning: Configuration file " + in_quotes(name) + " cannot be read.");
            message(ANSICODES.Green, "Using default parameters.");
            r.state = -1;
        } else {
            read_file(r, in);
        }
    }
    check_and_derive(r, wait);
}
