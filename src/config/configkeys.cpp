#include "config/configkeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "astro/julian.h"
#include "astro/timezone.h"
#include "config/getconfig.h"
#include "config/replies.h"
#include "config/saveconfig.h"
#include "platform/platform.h"
#include "sgp/catalogue.h"
#include "state/astro.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "state/settings.h"

namespace {

// --- fields and their defaults ---

// The field Member of the record Record; its default is its value in a fresh record.
template <auto& Record, auto Member>
struct Field {
    using Rec = std::remove_reference_t<decltype(Record)>;
    static auto& value() { return Record.*Member; }
    static void set_default() { value() = Rec{}.*Member; }
    static bool at_default() { return value() == Rec{}.*Member; }
};

// Several fields set by one key.
template <class... F>
struct Fields {
    static void set_default() { (F::set_default(), ...); }
    static bool at_default() { return (F::at_default() && ...); }
};

// --- values read and written by code of their own ---

bool contains(std::string_view s, std::string_view word) { return s.find(word) != std::string_view::npos; }

// Fw.d, widened to the shortest field that holds the value when it does not fit w: the reader takes
// free-format numbers, so a wider field reads back where asterisks would not. A value too large for a
// short fixed field (which the reader's 120-character lines would cut) is written with an exponent and
// the 17 digits that give back the same double, as is one too small for the field's decimals, which the
// field would write as zero.
std::string fw(double value, int w, int d) {
    const auto exponent = [value] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.16E", value);
        return std::string(buf);
    };
    if (value != 0.0 && std::fabs(value) < 0.5 * std::pow(10.0, -d)) return exponent();
    if (fits_f(value, w, d)) return format_f(value, w, d);
    constexpr int kWidest = 40;
    if (fits_f(value, kWidest, d)) {
        std::string wide = format_f(value, kWidest, d);
        return wide.substr(wide.find_first_not_of(' '));
    }
    return exponent();
}

// Iw, widened likewise.
std::string iw(long long value, int w) {
    if (fits_i(value, w)) return format_i(value, w);
    return std::to_string(value);
}

void write_line(std::ostream& out, const char* key, std::string_view value) { out << key << '=' << value << '\n'; }

// Zone: hours east of Greenwich in quarter hours, -12 to +14 ("5.5", "-3.5", "5:45"), or a zone of the
// system's database by name ("America/Denver"), whose offset follows summer time.
using ZoneFields = Fields<Field<SETTINGS, &SettingsRec::Zone>, Field<SETTINGS, &SettingsRec::ZoneName>>;
void read_zone(KeyLine& r) {
    double v;
    if (replies::read_zone(r.value, SETTINGS.Zone)) {
        SETTINGS.ZoneName = "";
        return;
    }
    if (set_zone_name(trim_blanks(r.value), SITETIME.JD)) return;
    if (!free_read_real(r.value, v)) return r.invalid_numeric();
    r.out_of_range("-12 to +14 in quarter hours");
}
void write_zone(std::ostream& out) {
    if (!SETTINGS.ZoneName.blank()) return write_line(out, "Zone", SETTINGS.ZoneName.trimmed());
    // A whole zone keeps the integer form, so files without quarter-hour zones stay as they were.
    if (SETTINGS.Zone == std::floor(SETTINGS.Zone))
        write_line(out, "Zone", iw(static_cast<long long>(SETTINGS.Zone), 3));
    else write_line(out, "Zone", fw(SETTINGS.Zone, 5, 2));
}

// A latitude or longitude out of range (the default latitude is, on purpose) takes the built-in site.
void check_site(KeyLine& r) {
    if (std::fabs(SETTINGS.Long) <= 180.0 && std::fabs(SETTINGS.Lat) <= 90.0 && std::isfinite(SETTINGS.Lat) &&
        std::isfinite(SETTINGS.Long))
        return;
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

// The lighting constraints: SunAtSite (On, Off, PM or AM), SunCode and MoonCode (On or Off), each
// written only when it applies.
using SiteLightFields = Fields<Field<LIGHTING, &LightingRec::SunAtSite>, Field<LIGHTING, &LightingRec::DayOK>,
                               Field<LIGHTING, &LightingRec::NightOK>, Field<LIGHTING, &LightingRec::PMOnly>,
                               Field<LIGHTING, &LightingRec::AMOnly>>;
using SunLightFields = Fields<Field<LIGHTING, &LightingRec::SunCode>, Field<LIGHTING, &LightingRec::SunlitOK>,
                              Field<LIGHTING, &LightingRec::UmbraOK>>;
using MoonLightFields = Fields<Field<LIGHTING, &LightingRec::MoonCode>, Field<LIGHTING, &LightingRec::MoonlitOK>,
                               Field<LIGHTING, &LightingRec::MoonEclipsedOK>>;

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
void read_site_light(KeyLine& r) {
    if (!set_constraint(r.upper_value, true, LIGHTING.SunAtSite, LIGHTING.DayOK, LIGHTING.NightOK))
        r.unrecognised("site lighting constraint", "of no site lighting constraint");
}
void write_site_light(std::ostream& out) {
    const LightingRec& l = LIGHTING;
    if (l.SunAtSite) write_line(out, "SunAtSite", l.DayOK ? "On" : l.PMOnly ? "PM" : l.AMOnly ? "AM" : "Off");
}
void read_sun_light(KeyLine& r) {
    set_constraint(r.upper_value, false, LIGHTING.SunCode, LIGHTING.SunlitOK, LIGHTING.UmbraOK);
}
void write_sun_light(std::ostream& out) {
    if (LIGHTING.SunCode) LOGICBINARY(out, "SunCode", LIGHTING.SunlitOK);
}
void read_moon_light(KeyLine& r) {
    set_constraint(r.upper_value, false, LIGHTING.MoonCode, LIGHTING.MoonlitOK, LIGHTING.MoonEclipsedOK);
}
void write_moon_light(std::ostream& out) {
    if (LIGHTING.MoonCode) LOGICBINARY(out, "MoonCode", LIGHTING.MoonlitOK);
}

// MapDate and MapTime: without a valid value in the file, today's date and the time now on the map
// clock, read again once the site's zone is known.
void set_today() {
    TimeHMS unused;
    map_clock_now(TRACKTIME.MapDate, unused);
    CLOCKDEFAULT.Date = true;
    CLOCKDEFAULT.MapDate = TRACKTIME.MapDate;
}
void set_now() {
    DateMDY unused;
    map_clock_now(unused, TRACKTIME.MapTime);
    CLOCKDEFAULT.Time = true;
    CLOCKDEFAULT.MapTime = TRACKTIME.MapTime;
}

// Integers of the value written with sep between them ("6/21/1993", "21:30:00"): false unless the
// value holds exactly n of them (2 or 3).
bool read_parts(const KeyLine& r, char sep, std::size_t n, int16_t* out) {
    std::string text = r.upper_value;
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)) != n - 1) return false;
    for (char& ch : text)
        if (ch == sep) ch = ',';
    int16_t v[3] = {0, 0, 0};
    std::string_view rest = text;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t comma = rest.find(',');
        if (!free_read_int(rest.substr(0, comma), v[k])) return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    for (std::size_t k = 0; k < n; ++k) out[k] = v[k];
    return true;
}

// "m/d/y" (a two-digit year by the element-set rule) or "yyyy-mm-dd", the year from 1000 to 2999. Any
// other value, a partial one ("6/21") included, is invalid and gives today's date.
void read_date(KeyLine& r) {
    int16_t v[3];
    int16_t month = 0, day = 0, year = 0;
    if (replies::read_iso_date(r.upper_value, year, month, day)) {
    } else if (read_parts(r, '/', 3, v)) {
        month = v[0], day = v[1], year = replies::reply_year(v[2]);
    }
    bool ok = year >= replies::kFirstYear && year <= replies::kLastYear && month >= 1 && month <= 12 && day >= 1;
    if (ok) {
        set_february(year);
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
void write_date(std::ostream& out) {
    const DateMDY& d = TRACKTIME.MapDate;
    write_line(out, "MapDate", iw(d.Month, 2) + "/" + iw(d.Day, 2) + "/" + iw(d.Year, 5));
}

// "h:m:s", or "h:m" with the seconds 0.
void read_time(KeyLine& r) {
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
void write_time(std::ostream& out) {
    const TimeHMS& t = TRACKTIME.MapTime;
    write_line(out, "MapTime", iw(t.Hours, 2) + ":" + iw(t.Minutes, 2) + ":" + iw(t.Seconds, 2));
}

// The indexed keys: SatName(1..10), NORAD(1..10), SatJD(0..11), SatDur(0..11) in minutes, and
// ElementURL(0..9). The index is checked here; store puts the value in place for that index, false
// when the value does not read.
void read_indexed(KeyLine& r, int lo, int hi, bool (*store)(KeyLine&, int16_t index)) {
    std::string_view key = r.key;
    std::size_t open = key.find('(');
    if (open == std::string_view::npos) return r.missing("open parenthesis");
    std::string_view rest = key.substr(open + 1);
    std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return r.missing("close parenthesis");
    int16_t index;
    // An index that is no number is out of range like any other.
    if (!free_read_int(rest.substr(0, close), index) || index < lo || index > hi) {
        r.problem("Error on line " + line_no(r.line) + "--index must be from " + format_i(lo, 1) + "-" +
                      format_i(hi, 2),
                  "Line " + line_no(r.line) + " ignored.");
        return;
    }
    if (!store(r, index)) r.invalid_numeric();
}
void read_sat_name(KeyLine& r) {
    read_indexed(r, 1, 10, [](KeyLine& l, int16_t k) {
        SATLIST.SatName[k] = l.value;
        return true;
    });
}
// A free-format integer as ever, or the Alpha-5 form ("A0001"); kept as the element file writes it.
void read_norad(KeyLine& r) {
    read_indexed(r, 1, 10, [](KeyLine& l, int16_t k) {
        int32_t n;
        const bool digits = read_long(l.value, n) && n >= 0 && n <= kMaxCatalogue;
        if (!digits && !read_catalogue(l.value, n)) return false;
        SATLIST.NORAD[k] = catalogue_text(n);
        return true;
    });
}
void read_sat_jd(KeyLine& r) {
    read_indexed(r, 0, 11, [](KeyLine& l, int16_t k) {
        double jd;
        if (!free_read_real(l.value, jd)) return false;
        SATTIMES.SatJD[k] = jd;
        return true;
    });
}
void read_sat_dur(KeyLine& r) {
    read_indexed(r, 0, 11, [](KeyLine& l, int16_t k) {
        double minutes;
        if (!free_read_real(l.value, minutes)) return false;
        SATTIMES.SatDur[k] = minutes / 60.0;
        return true;
    });
}
void read_element_url(KeyLine& r) {
    read_indexed(r, 0, 9, [](KeyLine& l, int16_t k) {
        UPDATE.ElementURL[k] = trim_blanks(l.value);
        return true;
    });
}

// The slots start empty; the windows of slot 0 (the map's) and slot 11 (the pass search's) last half
// an hour, the others are unset.
void default_slots() {
    SATLIST.Autopoint = 0;
    for (int k = 0; k <= 10; ++k) {
        SATLIST.SatName[k] = "";
        SATLIST.NORAD[k] = "";
        SATLIST.SatStatus[k] = SlotStatus::Empty;
    }
    for (int k = 0; k <= 11; ++k) {
        SATTIMES.SatJD[k] = 0.0;
        SATTIMES.SatDur[k] = 0.0;
    }
    SATTIMES.SatDur[0] = 0.5;
    SATTIMES.SatDur[11] = 0.5;
}
// The windows of slot 0, of every named slot (with its name and number) and of slot 11, after every
// other key.
void write_slots(std::ostream& out) {
    auto window = [&](int16_t k) {
        std::string index = "(" + format_i(k, 2) + ")=";
        out << "SatJD" << index << fw(SATTIMES.SatJD[k], 14, 6) << '\n';
        out << "SatDur" << index << fw(SATTIMES.SatDur[k] * 60.0, 11, 5) << '\n';
    };
    window(0);
    for (int16_t k = 1; k <= 10; ++k) {
        if (SATLIST.SatName[k].blank()) continue;
        std::string index = "(" + format_i(k, 2) + ")=";
        out << "SatName" << index << SATLIST.SatName[k].trimmed() << '\n';
        // A slot whose catalogue number is not known yet writes no number: a blank one would not read back.
        if (!SATLIST.NORAD[k].blank()) out << "NORAD" << index << SATLIST.NORAD[k].trimmed() << '\n';
        window(k);
    }
    window(11);
}
// The sources written only when set.
void write_element_urls(std::ostream& out) {
    for (std::size_t k = 0; k < UPDATE.ElementURL.size(); ++k)
        if (!trim_blanks(UPDATE.ElementURL[k]).empty())
            out << "ElementURL(" << k << ")=" << trim_blanks(UPDATE.ElementURL[k]) << '\n';
}

// The keys of words: the first marker word found chooses, and a value with none takes the default.
void read_plot_mode(KeyLine& r) {
    const std::string& u = r.upper_value;
    if (contains(u, "ROCK")) SETTINGS.PlotMode = PlotModeKind::Rocket;
    else if (contains(u, "SAT")) SETTINGS.PlotMode = PlotModeKind::Satellites;
    else {
        SETTINGS.PlotMode = PlotModeKind::StarMap;
        if (!contains(u, "STAR")) r.unrecognised("plot mode", "star mode");
    }
}
void write_plot_mode(std::ostream& out) {
    const PlotModeKind mode = SETTINGS.PlotMode;
    write_line(out, "PlotMode",
               mode == PlotModeKind::Satellites ? "Satellite"
               : mode == PlotModeKind::Rocket   ? "Rocket"
                                                : "Star");
}

void read_model(KeyLine& r) {
    std::string_view m = trim_right(r.upper_value);
    if (std::find(kModelNames.begin(), kModelNames.end(), m) != kModelNames.end()) {
        TRACKTIME.Model = m;
    } else {
        TRACKTIME.Model = "SGP4";
        r.unrecognised("model", "model SGP4");
    }
}
void write_model(std::ostream& out) { write_line(out, "Model", TRACKTIME.Model.view()); }

void read_projection(KeyLine& r) {
    const std::string& u = r.upper_value;
    if (contains(u, "RECT")) MAPATTRIB.Projection = ProjectionKind::Rectangular;
    else if (contains(u, "POLAR")) MAPATTRIB.Projection = ProjectionKind::Polar;
    else {
        MAPATTRIB.Projection = ProjectionKind::Stereographic;
        if (!contains(u, "STEREO")) r.unrecognised("projection", "stereographic projection");
    }
}
void write_projection(std::ostream& out) { write_line(out, "Projection", projection_word(MAPATTRIB.Projection)); }

void read_track_type(KeyLine& r) {
    if (contains(r.upper_value, "HORIZON")) SATTIMES.TrackType = false;
    else {
        SATTIMES.TrackType = true;
        if (!contains(r.upper_value, "EQUATOR")) r.unrecognised("track type", "equatorial track");
    }
}
void write_track_type(std::ostream& out) { write_line(out, "TrackType", track_type_word(SATTIMES.TrackType)); }

// Time (by rise time, the default) or Satellite (the text report by set, in file order).
void read_report_order(KeyLine& r) {
    SATLIST.ReportBySatellite = contains(r.upper_value, "SAT");
    if (!SATLIST.ReportBySatellite && !contains(r.upper_value, "TIME"))
        r.unrecognised("report order", "rise time order");
}
void write_report_order(std::ostream& out) {
    write_line(out, "ReportOrder", SATLIST.ReportBySatellite ? "Satellite" : "Time");
}

// --- the entries ---

// Longest track, tick and tag step the reader takes, seconds: a quarter of a day.
constexpr int16_t kMaxResolution = 86400 / 4;

template <auto& R, auto M>
ConfigKey text(const char* name, const char* match) {
    using F = Field<R, M>;
    return {.name = name,
            .match = match,
            .field = FixedTextRef(F::value()),
            .set_default = F::set_default,
            .at_default = F::at_default};
}
template <auto& R, auto M>
ConfigKey real(const char* name, const char* match, int w, int d) {
    using F = Field<R, M>;
    static_assert(std::is_floating_point_v<std::remove_reference_t<decltype(F::value())>>);
    return {.name = name,
            .match = match,
            .field = &F::value(),
            .set_default = F::set_default,
            .at_default = F::at_default,
            .w = w,
            .d = d};
}
template <auto& R, auto M>
ConfigKey integer(const char* name, const char* match, int w, int16_t lo, int16_t hi) {
    using F = Field<R, M>;
    static_assert(std::is_same_v<decltype(F::value()), int16_t&>);
    return {.name = name,
            .match = match,
            .field = &F::value(),
            .set_default = F::set_default,
            .at_default = F::at_default,
            .w = w,
            .lo = lo,
            .hi = hi};
}
template <auto& R, auto M>
ConfigKey flag(const char* name, const char* match) {
    using F = Field<R, M>;
    static_assert(std::is_same_v<decltype(F::value()), bool&>);
    return {.name = name,
            .match = match,
            .field = &F::value(),
            .set_default = F::set_default,
            .at_default = F::at_default};
}
// A key read and written by code of its own; F gives its default (a Field, Fields or nothing), and
// its field when it is one of a type the table knows.
template <class F = void>
ConfigKey own(const char* name, const char* match, void (*read)(KeyLine&), void (*write)(std::ostream&) = nullptr) {
    ConfigKey row{.name = name, .match = match, .read = read, .write = write};
    if constexpr (!std::is_void_v<F>) row.set_default = F::set_default, row.at_default = F::at_default;
    if constexpr (requires { F::value(); }) {
        using T = std::remove_reference_t<decltype(F::value())>;
        if constexpr (std::is_constructible_v<FixedTextRef, T&>) row.field = FixedTextRef(F::value());
        else if constexpr (std::is_constructible_v<ConfigField, T*>) row.field = &F::value();
    }
    return row;
}

ConfigKey with_default(ConfigKey row, void (*set_default)()) {
    row.set_default = set_default;
    return row;
}
ConfigKey omitted_at_default(ConfigKey row) {
    row.omit_default = true;
    return row;
}
ConfigKey checked(ConfigKey row, void (*check)(KeyLine&)) {
    row.check = check;
    return row;
}
ConfigKey whole_key(ConfigKey row) {
    row.whole = true;
    return row;
}

// The checks of single keys once a value is stored: a value out of its range takes the key's fallback.
// A range of no width, or upside down, is replaced by the classic -1 to 6.
void check_mag_range(KeyLine&) {
    if (!(STARSTYLE.MinMag >= STARSTYLE.MaxMag)) return;
    STARSTYLE.MinMag = -1.0f;
    STARSTYLE.MaxMag = 6.0f;
}
// Today and now on the clock of the default zone, read again on the site's once it is known.
void check_today(KeyLine&) {
    if (CLOCKDEFAULT.Date) set_today();
}
void check_now(KeyLine&) {
    if (CLOCKDEFAULT.Time) set_now();
}
void check_ra(KeyLine&) {
    if (!(MAPATTRIB.RA >= 0.0 && MAPATTRIB.RA < 24.0)) MAPATTRIB.RA = 5.5;
}
void check_dec(KeyLine&) {
    if (!(std::fabs(MAPATTRIB.Dec) <= 90.0)) MAPATTRIB.Dec = 0.0;
}
void check_azim(KeyLine&) {
    double az = std::fmod(ALTAZVIEW.Azim, 360.0);
    if (az < 0.0) az += 360.0;
    ALTAZVIEW.Azim = (az >= 360.0 || !std::isfinite(az)) ? 0.0 : az;
}
void check_elev(KeyLine&) { ALTAZVIEW.Elev = std::fmax(-90.0, std::fmin(90.0, ALTAZVIEW.Elev)); }
void check_rfov(KeyLine&) {
    if (!(MAPATTRIB.RFOV > 0.0 && MAPATTRIB.RFOV <= 24.0)) MAPATTRIB.RFOV = 5.5;
}
void check_pfov(KeyLine&) {
    if (!(MAPATTRIB.PFOV > 0.0 && MAPATTRIB.PFOV <= 180.0)) MAPATTRIB.PFOV = 60.0;
}
void check_sfov(KeyLine&) {
    if (!(ALTAZVIEW.SFOV > 0.0 && ALTAZVIEW.SFOV <= 180.0)) ALTAZVIEW.SFOV = 90.0;
}

// In the order written. The match is the part of the key the reader compares: files have always
// been read by the first 8, 6 or 4 characters of some keys ("DECLUTTE", "MAXMAG", "PROJ") and by
// the whole name of others.
const std::vector<ConfigKey>& table() {
    static const std::vector<ConfigKey> rows = {
        text<KEYSCRIPT, &KeyScriptRec::Script>("Script", "SCRIPT"),
        text<SETTINGS, &SettingsRec::StarFile>("StarFile", "STARFILE"),
        text<SETTINGS, &SettingsRec::CatEpoch>("CatEpoch", "CATEPOCH"),
        text<SETTINGS, &SettingsRec::EphemFile>("EphemFile", "EPHEMFIL"),
        text<SETTINGS, &SettingsRec::CityFile>("CityFile", "CITYFILE"),
        text<SETTINGS, &SettingsRec::SiteName>("SiteName", "SITENAME"),
        text<PLOTFILE, &PlotFileRec::HPGLFile>("HPGLFile", "HPGLFILE"),
        text<LANDOPTS, &LandOptsRec::LandFiles>("LandFiles", "LANDFILE"),
        text<SATLIST, &SatListRec::Report>("Report", "REPORT"),
        omitted_at_default(text<SATLIST, &SatListRec::MagFile>("MagFile", "MAGFILE")),  // blank: no magnitudes
        omitted_at_default(own<Field<SATLIST, &SatListRec::ReportBySatellite>>("ReportOrder", "REPORTOR",
                                                                               read_report_order, write_report_order)),
        text<MAPATTRIB, &MapAttribRec::MapTitle>("MapTitle", "MAPTITLE"),

        real<SETTINGS, &SettingsRec::CatJD>("CatJD", "CATJD", 14, 6),
        checked(real<SETTINGS, &SettingsRec::Lat>("Lat", "LAT", 10, 6), check_site),
        real<SETTINGS, &SettingsRec::Long>("Long", "LONG", 11, 6),
        real<SETTINGS, &SettingsRec::Alt>("Alt", "ALT", 12, 0),
        own<ZoneFields>("Zone", "ZONE", read_zone, write_zone),
        real<MAPATTRIB, &MapAttribRec::DelRA>("DelRA", "DELRA", 11, 7),
        real<MAPATTRIB, &MapAttribRec::DelDec>("DelDec", "DELDEC", 11, 7),
        real<STARSTYLE, &StarStyleRec::MinMag>("MinMag", "MINMAG", 5, 2),
        checked(real<STARSTYLE, &StarStyleRec::MaxMag>("MaxMag", "MAXMAG", 5, 2), check_mag_range),
        integer<SATRANGE, &SatRangeRec::MinIdx>("MinIdx", "MINIDX", 2, 1, 10),
        integer<SATRANGE, &SatRangeRec::MaxIdx>("MaxIdx", "MAXIDX", 2, 1, 10),
        checked(with_default(own("MapDate", "MAPDATE", read_date, write_date), set_today), check_today),
        checked(with_default(own("MapTime", "MAPTIME", read_time, write_time), set_now), check_now),
        integer<TRACKTIME, &TrackTimeRec::TrackRes>("TrackRes", "TRACKRES", 4, 1, kMaxResolution),
        integer<TRACKTIME, &TrackTimeRec::TickRes>("TickRes", "TICKRES", 4, 0, kMaxResolution),
        integer<TRACKTIME, &TrackTimeRec::TagRes>("TagRes", "TAGRES", 4, 0, kMaxResolution),
        checked(real<MAPATTRIB, &MapAttribRec::RA>("RA", "RA", 11, 7), check_ra),
        checked(real<MAPATTRIB, &MapAttribRec::Dec>("Dec", "DEC", 11, 7), check_dec),
        checked(real<ALTAZVIEW, &AltAzViewRec::Azim>("Azim", "AZIM", 11, 7), check_azim),
        checked(real<ALTAZVIEW, &AltAzViewRec::Elev>("Elev", "ELEV", 11, 7), check_elev),
        checked(real<MAPATTRIB, &MapAttribRec::RFOV>("RFOV", "RFOV", 11, 7), check_rfov),
        checked(real<MAPATTRIB, &MapAttribRec::PFOV>("PFOV", "PFOV", 11, 7), check_pfov),
        checked(real<ALTAZVIEW, &AltAzViewRec::SFOV>("SFOV", "SFOV", 11, 7), check_sfov),
        real<MAPATTRIB, &MapAttribRec::EpochJD>("EpochJD", "EPOCHJD", 14, 6),
        real<MAPATTRIB, &MapAttribRec::EquinoxJD>("EquinoxJD", "EQUINOXJ", 14, 6),
        real<SATLIST, &SatListRec::MaxAlt>("MaxAlt", "MAXALT", 8, 1),
        real<SATLIST, &SatListRec::MaxRange>("MaxRange", "MAXRANGE", 8, 1),
        real<SATTIMES, &SatTimesRec::SearchDur>("SearchDur", "SEARCHDU", 6, 3),
        real<SATTIMES, &SatTimesRec::MinElev>("MinElev", "MINELEV", 5, 2),
        omitted_at_default(
            integer<SATTIMES, &SatTimesRec::Threads>("Threads", "THREADS", 3, 0, 1024)),  // 0: one per core
        // The visible preset's twilight altitude, written only when set.
        omitted_at_default(real<LIGHTING, &LightingRec::Twilight>("Twilight", "TWILIGHT", 6, 2)),
        real<LABELOPTS, &LabelOptsRec::LabelMag>("LabelMag", "LABELMAG", 5, 2),
        real<LABELOPTS, &LabelOptsRec::DeepMag>("DeepMag", "DEEPMAG", 5, 2),

        own<Field<SETTINGS, &SettingsRec::PlotMode>>("PlotMode", "PLOTMODE", read_plot_mode, write_plot_mode),
        own<Field<TRACKTIME, &TrackTimeRec::Model>>("Model", "MODEL", read_model, write_model),
        own<Field<MAPATTRIB, &MapAttribRec::Projection>>("Projection", "PROJ", read_projection, write_projection),
        own<SiteLightFields>("SunAtSite", "SUNATSIT", read_site_light, write_site_light),
        own<Field<SATTIMES, &SatTimesRec::TrackType>>("TrackType", "TRACKTYP", read_track_type, write_track_type),
        own<SunLightFields>("SunCode", "SUNCODE", read_sun_light, write_sun_light),
        own<MoonLightFields>("MoonCode", "MOONCODE", read_moon_light, write_moon_light),

        flag<SETTINGS, &SettingsRec::LocalStart>("LocalStart", "LOCALSTART"),
        flag<SETTINGS, &SettingsRec::LocalTag>("LocalTag", "LOCALTAG"),
        flag<MAPFLAGS, &MapFlagsRec::LabelStars>("LabelStar", "LABELSTA"),
        flag<MAPFLAGS, &MapFlagsRec::LabelPlanet>("LabelPlanet", "LABELPLANET"),
        flag<LANDOPTS, &LandOptsRec::Occult>("Occult", "OCCULT"),
        flag<SATLIST, &SatListRec::AllSats>("AllSats", "ALLSATS"),
        flag<LANDOPTS, &LandOptsRec::DrawLand>("DrawLand", "DRAWLAND"),
        flag<REDUCTIONS, &ReductionsRec::ProperMotion>("ProperMotion", "PROPERMOTION"),
        flag<REDUCTIONS, &ReductionsRec::Precess>("Precess", "PRECESS"),
        flag<REDUCTIONS, &ReductionsRec::Nut>("Nut", "NUT"),
        flag<LABELOPTS, &LabelOptsRec::NGC>("NGC", "NGC"),
        whole_key(flag<PENSTATE, &PenStateRec::HPGL>("HPGL", "HPGL")),
        flag<MAPFLAGS, &MapFlagsRec::TrueSize>("TrueSize", "TRUESIZE"),
        flag<MAPFLAGS, &MapFlagsRec::Declutter>("Declutter", "DECLUTTE"),
        flag<MAPFLAGS, &MapFlagsRec::HDMS>("HDMS", "HDMS"),
        flag<MAPFLAGS, &MapFlagsRec::DeepSky>("DeepSky", "DEEP"),
        flag<REDUCTIONS, &ReductionsRec::EqOfDate>("EqOfDate", "EQOFDATE"),
        flag<REDUCTIONS, &ReductionsRec::EpOfDate>("EpOfDate", "EPOFDATE"),
        flag<LABELOPTS, &LabelOptsRec::Greek>("Greek", "GREEK"),
        omitted_at_default(flag<LIGHTING, &LightingRec::Visible>("Visible", "VISIBLE")),
        // Keys files did not always have, written only when changed.
        omitted_at_default(text<PLOTSTYLE, &PlotStyleRec::Colour>("PlotColour", "PLOTCOLO")),
        omitted_at_default(text<PLOTSTYLE, &PlotStyleRec::Page>("PageSize", "PAGESIZE")),
        omitted_at_default(text<PLOTSTYLE, &PlotStyleRec::PngSize>("PngSize", "PNGSIZE")),
        omitted_at_default(flag<MAPFLAGS, &MapFlagsRec::Constellations>("Constellations", "CONSTELLATION")),

        // The element sources and the limits of their downloads.
        own<Field<UPDATE, &UpdateRec::ElementURL>>("ElementURL", "ELEMENTURL", read_element_url, write_element_urls),
        omitted_at_default(text<UPDATE, &UpdateRec::ElementCA>("ElementCA", "ELEMENTCA")),  // blank: the system's store
        omitted_at_default(real<UPDATE, &UpdateRec::UpdateAge>("UpdateAge", "UPDATEAGE", 6, 1)),  // 0: never
        omitted_at_default(real<UPDATE, &UpdateRec::UpdateConnect>("UpdateConnect", "UPDATECONNECT", 6, 1)),
        omitted_at_default(real<UPDATE, &UpdateRec::UpdateTimeout>("UpdateTimeout", "UPDATETIMEOUT", 6, 1)),
        omitted_at_default(real<UPDATE, &UpdateRec::UpdateMaxMB>("UpdateMaxMB", "UPDATEMAXMB", 10, 6)),

        // The satellite slots and the two search windows, all written with SatName, after every other key.
        with_default(own("SatName", "SATNAME", read_sat_name, write_slots), default_slots),
        own("NORAD", "NORAD", read_norad),
        own("SatJD", "SATJD", read_sat_jd),
        own("SatDur", "SATDUR", read_sat_dur),
    };
    return rows;
}

// --- by the field's type ---

// Text as written, numbers free-format (a value that does not read is reported and the field kept),
// switches by ONYESTRUE.
struct ReadByField {
    KeyLine& r;
    const ConfigKey& row;
    void operator()(std::monostate) const {}
    void operator()(const FixedTextRef& f) const { f.assign(r.value); }
    void operator()(double* f) const {
        double v;
        if (free_read_real(r.value, v)) *f = v;
        else r.invalid_numeric();
    }
    // A number beyond the range of a single-precision field is reported like one that does not read.
    void operator()(float* f) const {
        double v;
        if (free_read_real(r.value, v) && std::isfinite(static_cast<float>(v))) *f = static_cast<float>(v);
        else r.invalid_numeric();
    }
    // An integer that must lie in lo..hi; the range is named in the message.
    void operator()(int16_t* f) const {
        int16_t v;
        if (!free_read_int(r.value, v)) return r.invalid_numeric();
        if (v < row.lo || v > row.hi) return r.out_of_range(std::to_string(row.lo) + "-" + std::to_string(row.hi));
        *f = v;
    }
    void operator()(bool* f) const { *f = ONYESTRUE(r.upper_value); }
};

struct WriteByField {
    std::ostream& out;
    const ConfigKey& row;
    void operator()(std::monostate) const {}
    void operator()(const FixedTextRef& f) const { write_line(out, row.name, f.trimmed()); }
    void operator()(const double* f) const { write_line(out, row.name, fw(*f, row.w, row.d)); }
    void operator()(const float* f) const { write_line(out, row.name, fw(*f, row.w, row.d)); }
    void operator()(const int16_t* f) const { write_line(out, row.name, iw(*f, row.w)); }
    void operator()(const bool* f) const { LOGICBINARY(out, row.name, *f); }
};

// The entries by the first letter of their match: a key is compared only with those of its letter.
const std::array<std::vector<const ConfigKey*>, 256>& rows_by_letter() {
    static const std::array<std::vector<const ConfigKey*>, 256> by = [] {
        std::array<std::vector<const ConfigKey*>, 256> rows{};
        for (const ConfigKey& row : table()) rows[static_cast<unsigned char>(row.match[0])].push_back(&row);
        return rows;
    }();
    return by;
}

}  // namespace

std::string_view projection_word(ProjectionKind projection) {
    switch (projection) {
        case ProjectionKind::Rectangular: return "Rectangular";
        case ProjectionKind::Stereographic: return "Stereographic";
        case ProjectionKind::Polar: return "Polar";
    }
    return "Stereographic";
}

std::string_view track_type_word(bool equatorial) { return equatorial ? "Equatorial" : "Horizon"; }

std::span<const ConfigKey> config_keys() { return table(); }

const ConfigKey* recognise_key(std::string_view key) {
    if (key.empty()) return nullptr;
    const ConfigKey* best = nullptr;
    std::size_t best_length = 0;
    for (const ConfigKey* row : rows_by_letter()[static_cast<unsigned char>(key[0])]) {
        const std::string_view match = row->match;
        const bool hit = row->whole ? trim_right(key) == match : key.substr(0, match.size()) == match;
        if (hit && match.size() > best_length) best = row, best_length = match.size();
    }
    return best;
}

void read_key(const ConfigKey& row, KeyLine& line) {
    if (row.read) row.read(line);
    else std::visit(ReadByField{line, row}, row.field);
}

void write_key(const ConfigKey& row, std::ostream& out) {
    if (row.write) row.write(out);
    else if (!row.read) std::visit(WriteByField{out, row}, row.field);
}

void set_key_defaults() {
    for (const ConfigKey& row : table())
        if (row.set_default) row.set_default();
}

void check_keys(KeyLine& line) {
    for (const ConfigKey& row : table())
        if (row.check) row.check(line);
}

void map_clock_now(DateMDY& date, TimeHMS& time) {
    const double jd = unix_to_jd(platform::clock_utc_seconds());
    double hours;
    FINDDATE(jd + map_clock_offset(jd), date.Year, date.Month, date.Day, hours);
    const int s = std::clamp(static_cast<int>(std::floor(hours * 3600.0 + 1e-6)), 0, 86399);
    time = {static_cast<int16_t>(s / 3600), static_cast<int16_t>(s / 60 % 60), static_cast<int16_t>(s % 60)};
}
