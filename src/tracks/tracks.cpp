#include "tracks/tracks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "astro/altaz.h"
#include "astro/angles.h"
#include "astro/deltat.h"
#include "astro/eclipse.h"
#include "astro/ecltoeq.h"
#include "astro/geodesy.h"
#include "astro/julian.h"
#include "astro/moon.h"
#include "astro/precess.h"
#include "astro/sidereal.h"
#include "astro/timezone.h"
#include "astro/topocentric.h"
#include "graphics/clip.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/output1.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/freeread.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "state/tracks.h"
#include "tracks/cubics.h"
#include "tracks/lighting.h"
#include "tracks/skytable.h"

namespace {

// The track being drawn by draw_track, which names its own model, window and texts; nullptr while
// TRACKS draws a slot from the shared records.
const TrackSubject* g_subject = nullptr;

SatModel& track_model() { return g_subject ? g_subject->Model : SATMODEL; }

// The catalogue number the labels of slot show, empty for none.
std::string track_norad(int16_t slot) {
    if (g_subject) return slot < 0 ? std::string() : g_subject->Norad;
    return slot >= 0 && slot < static_cast<int16_t>(SATLIST.NORAD.size())
               ? SATLIST.norad_text(static_cast<std::size_t>(slot))
               : std::string();
}

}  // namespace

namespace {

constexpr double kSiderealRate = 0.250684477;  // degrees per minute

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// TRACK.SCR: an anonymous temporary file of the system, removed when closed (or when the program
// ends), so it can neither meet nor replace a file of the user's.
using ScratchFile = std::unique_ptr<std::FILE, FileCloser>;

struct Sample {
    double t, x, y, z;  // minutes after the track start, Earth radii
};

// State of the track being drawn; TRACKS resets it.
struct TrackState {
    std::FILE* scratch = nullptr;
    double JD0 = 0.0;   // track start, Julian date (UT)
    double LST0 = 0.0;  // local sidereal time there, degrees
    int16_t iflag = 1;
    int16_t ierr = 0;
    FixedText<14> label;
    bool sunlit = true, dark = true, moonlit = true;
    bool prevVisible = false, offMap = false, fullLabel = false;
    bool haveLastTag = false;
    int32_t lastTagX = 0, lastTagY = 0;
    int16_t shadow = 0;
    int lastProgress = 0;
};
TrackState g;

bool write_sample(const Sample& s) { return std::fwrite(&s, sizeof s, 1, g.scratch) == 1; }
bool read_sample(Sample& s) { return g.scratch && std::fread(&s, sizeof s, 1, g.scratch) == 1; }

void put_window(int16_t slot, const Sample& s) {
    TRACKWINDOW.T[slot] = s.t;
    TRACKWINDOW.X[slot] = s.x;
    TRACKWINDOW.Y[slot] = s.y;
    TRACKWINDOW.Z[slot] = s.z;
}

// The message of a scratch file that failed, with the system's reason.
std::string scratch_failure(const char* attempt) {
    const int err = errno != 0 ? errno : EIO;
    return platform::file_failure(std::string(attempt) + " scratch file", "TRACK.SCR", std::strerror(err));
}

// A message of a track that cannot be drawn, on text row 1 of the graphics screen, with the alert.
void track_error(const std::string& text) {
    SCREENCOLOR(colour::LightRed);
    OUTPUT1(1, 0, text);
    SPEAKER("DANGER");
}

enum class Trajectory { Read, Cut, Failed };

// The longest track drawn: 999 hours, the longest duration the menus give a satellite track. A longer
// duration (a configuration file may hold any) is drawn for 999 hours, so that the points drawn, the
// scratch file (at most one sample a minute) and the time to ESC stay bounded.
constexpr double kMaxTrackHours = 999.0;
constexpr double kMaxRocketSeconds = kMaxTrackHours * 3600.0;
// Points computed between two looks for ESC: far less than a tenth of a second of work.
constexpr long kEscapePollPoints = 64;

// Rocket trajectory: records of time (s after the map instant), geodetic latitude and longitude
// (degrees, east positive) and height (km), in free format, become samples in the frame of date.
// D: the duration in minutes. Records are read up to the first one after 999 hours (and at least four),
// which the cubics of the last stretch still need; the track then ends at 999 hours (Cut).
Trajectory read_trajectory(double& D) {
    const std::string name = SETTINGS.EphemFile.str();
    std::ifstream in(name);
    if (!in) {
        track_error("Trajectory file " + name + " not found.");
        return Trajectory::Failed;
    }
    const double degToRad = ANGLECONST.DegToRad;
    double previous = -1e10;
    int records = 0;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        double v[4];
        int n = 0;
        bool bad = false;
        std::size_t p = 0;
        while (!bad) {
            p = line.find_first_not_of(" \t,", p);
            if (p == std::string::npos) break;
            const std::size_t e = std::min(line.find_first_of(" \t,", p), line.size());
            double x = 0;
            if (n == 4 || !free_read_real(std::string_view(line).substr(p, e - p), x)) bad = true;
            else v[n++] = x;
            p = e;
        }
        if (n == 0 && !bad) continue;  // blank line
        if (bad || n != 4 || std::fabs(v[1]) > 90.0) {
            track_error("Error in trajectory file: line " + std::to_string(lineNo) +
                        " is not a record of time, latitude, longitude and height.");
            return Trajectory::Failed;
        }
        const double t = v[0], lat = v[1], lon = v[2], height = v[3];
        if (t <= previous) {
            track_error(std::string("Error in trajectory file: ") +
                        (t == previous ? "repeated" : "reverse chronological") + " time value.");
            return Trajectory::Failed;
        }
        const double r = FINDRHO(lat) + height / EARTHSCALE.EarthRadius;
        const double latc = GDTOGCLAT(lat) * degToRad;
        const double lst = g.LST0 + kSiderealRate * t / 60.0;
        const double alpha = (lst - SITETIME.SiteLong + lon) * degToRad;
        const Sample s{t / 60.0, r * std::cos(latc) * std::cos(alpha), r * std::cos(latc) * std::sin(alpha),
                       r * std::sin(latc)};
        if (!write_sample(s)) {
            track_error(scratch_failure("write"));
            return Trajectory::Failed;
        }
        previous = t;
        ++records;
        if (t > kMaxRocketSeconds && records >= 4) break;
    }
    // The cubics need four samples.
    if (records < 4) {
        track_error("Error in trajectory file: fewer than four records.");
        return Trajectory::Failed;
    }
    if (previous > kMaxRocketSeconds) {
        D = kMaxRocketSeconds / 60.0;
        return Trajectory::Cut;
    }
    D = previous / 60.0;
    return Trajectory::Read;
}

// Satellite samples from the model of TRACKTIME.Model at the coarse step, from one step before the
// start to two after the end. False after a propagator error (shown by ERRORMSG) and after ESC (abort).
bool propagate_samples(int16_t slot, double D, bool& abort) {
    SatModel& model = track_model();
    const double epoch = JULIAN(model.State.EpochYear, 1, 0) + model.State.EpochDay;
    const double ts0 = (g.JD0 - epoch) * 1440.0;
    // About 1/45 of the period of a circular orbit at the perigee radius; at least a minute, so that
    // a nonsensical set with a perigee near the centre cannot stall the sampling.
    const double rp = model.State.PerigeeHeight + EARTHSCALE.EarthRadius;
    const long long step = rp > 0 ? nint(std::pow(rp, 1.5) / 272402.0) : 1;
    const double c = static_cast<double>(std::max(step, 1LL));
    const long K = static_cast<long>(D / c);
    // The instants between two polls of the keyboard are propagated together.
    double ts[kEscapePollPoints];
    StateVector states[kEscapePollPoints];
    for (long k = 0; k <= K + 3;) {
        if (k % kEscapePollPoints == kEscapePollPoints - 1 && esc_pressed()) {
            abort = true;
            return false;
        }
        const long end = std::min(K + 4, (k + 1) / kEscapePollPoints * kEscapePollPoints + kEscapePollPoints - 1);
        const auto n = static_cast<std::size_t>(end - k);
        for (std::size_t i = 0; i < n; ++i) ts[i] = ts0 + static_cast<double>(k + static_cast<long>(i) - 1) * c;
        const std::size_t good = propagate_many(model, g.iflag, ts, n, states, g.ierr);
        for (std::size_t i = 0; i < good; ++i) {
            const StateVector& v = states[i];
            if (!write_sample({static_cast<double>(k + static_cast<long>(i) - 1) * c, v.x, v.y, v.z})) {
                track_error(scratch_failure("write"));
                return false;
            }
        }
        if (good < n) {
            if (g_subject) propagation_error_message(g.ierr, g_subject->Norad, true);
            else ERRORMSG(g.ierr, slot);
            return false;
        }
        k = end;
    }
    return true;
}

void project(int16_t j) {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RTRANSFORM(j, 1); break;
        case ProjectionKind::Stereographic: ATRANSFORM(j, 1); break;
        case ProjectionKind::Polar: PTRANSFORM(j, 1); break;
    }
}

// Label of a time tag or of the end of a stretch at entry 2: the time alone when a full label has
// been placed in this stretch, else the date, the time and the catalogue number.
bool time_label(double jd, double zt, int16_t slot) {
    int16_t year = 0, month = 0, day = 0;
    double hours = 0;
    FINDDATE(jd + zt, year, month, day, hours);
    MAKELABEL(month, day, hours, g.label);
    std::string text(g.label.view());
    int16_t labelSlot = slot;
    if (g.fullLabel) {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        labelSlot = -1;
    }
    bool placed = false;
    const auto& pb = POINTBUF;
    LABELTRACK(pb.PtX[1], pb.PtY[1], pb.PtX[2], pb.PtY[2], 2, text, track_norad(labelSlot), placed);
    return placed;
}

void tag(double jd, double zt, int16_t slot) {
    const auto& pb = POINTBUF;
    pen_circle_here(pb.PtX[2], pb.PtY[2], {20, 0.03});
    pen_lift();
    const bool placed = time_label(jd, zt, slot);
    pen_lower();
    if (!g.fullLabel) g.fullLabel = placed;
}

void start_stretch(double jd, double zt, int16_t slot) {
    auto& pb = POINTBUF;
    project(1);
    const int32_t ix = pb.PtX[1], iy = pb.PtY[1];
    if (ONGRAPH(ix, iy)) {
        g.offMap = false;
        pen_ink(colour::LightGreen);
        pen_circle(ix, iy, {40, 0.04}, Fill::Outline);
        int16_t year = 0, month = 0, day = 0;
        double hours = 0;
        FINDDATE(jd + zt, year, month, day, hours);
        MAKELABEL(month, day, hours, g.label);
        bool placed = false;
        LABELTRACK(ix, iy, ix, iy, 1, g.label.view(), track_norad(slot), placed);
        g.fullLabel = placed;
        pen_lower();
    } else {
        g.offMap = true;
    }
    g.haveLastTag = true;
    g.lastTagX = ix;
    g.lastTagY = iy;
}

// The line to the border from entry 1 towards entry 2, which is off the map.
void draw_to_border() {
    const auto& pb = POINTBUF;
    int32_t bx = 0, by = 0;
    FINDBORDER(pb.PtX[1], pb.PtY[1], pb.PtX[2], pb.PtY[2], bx, by);
    pen_line_to(bx, by);
    pen_lift();
}

void end_stretch(bool wrapok, double jd, double zt, int16_t slot) {
    const auto& pb = POINTBUF;
    project(2);
    pen_ink(static_cast<int16_t>(12 - 3 * g.shadow));
    if (ONGRAPH(pb.PtX[2], pb.PtY[2])) {
        EXTENDTRACK(wrapok, g.offMap);
        pen_ink(colour::LightGreen);
        g.haveLastTag = false;
        pen_circle(pb.PtX[2], pb.PtY[2], {40, 0.04}, Fill::Outline);
        time_label(jd, zt, slot);
    } else if (!g.offMap) {
        draw_to_border();
    }
}

void continue_stretch(bool wrapok, double jd, double zt, int16_t slot, int32_t sec) {
    const auto& pb = POINTBUF;
    project(2);
    pen_ink(static_cast<int16_t>(12 - 3 * g.shadow));
    const int32_t ix = pb.PtX[2], iy = pb.PtY[2];
    if (ONGRAPH(ix, iy)) {
        EXTENDTRACK(wrapok, g.offMap);
        pen_ink(colour::LightGreen);
        const int16_t tagRes = TRACKTIME.TagRes;
        if (tagRes <= 0) {
            const double dx = (ix - g.lastTagX) / 1000.0, dy = (iy - g.lastTagY) / 1000.0;
            if (g.haveLastTag && dx * dx + dy * dy < 4.0) {
                PLOTTICK(sec);
            } else {
                g.haveLastTag = true;
                g.lastTagX = ix;
                g.lastTagY = iy;
                tag(jd, zt, slot);
            }
        } else if (sec % tagRes == 0) {
            tag(jd, zt, slot);
        } else {
            PLOTTICK(sec);
        }
    } else if (!g.offMap) {
        draw_to_border();
        if (plot_file_open()) g.fullLabel = false;
        g.offMap = true;
    }
}

// Not while a map is drawn again over the one shown: no one would see it (the window keeps the old
// picture), and writing the message row would take longer than the tracks themselves.
void show_progress(int16_t slot, long done, double P) {
    if (slot == 0 || platform::presentation_held()) return;
    const int p = P == 0 ? 100 : std::min(static_cast<int>(done / P * 20) * 5, 100);
    if (p == g.lastProgress) return;
    g.lastProgress = p;
    SCREENCOLOR(colour::LightGreen);
    if (slot < 0) OUTPUT1(0, 0, "Rocket propagation completed: " + format_i(p, 3) + "%");
    else OUTPUT1(0, 0, "Satellite #" + format_i(slot, 2) + " propagation completed: " + format_i(p, 3) + "%");
}

// The duration of a track, hours: the stored one, from 0 to 999 hours. A longer one is clipped to
// 999 hours (clipped is set), one that is not a number or negative draws nothing.
double track_hours(double hours, bool& clipped) {
    clipped = hours > kMaxTrackHours;
    if (clipped) return kMaxTrackHours;
    return hours > 0.0 ? hours : 0.0;
}

// The line that tells that a track was clipped, on the title's row once the track is drawn.
void clipped_message(int16_t slot) {
    SCREENCOLOR(14);
    OUTPUT1(1, 0,
            "Satellite #" + format_i(slot, 2) + ": duration longer than 999 hours; the track ended at 999 hours.");
}

void title_line(int16_t slot) {
    const std::string name(
        (g_subject ? std::string_view(g_subject->Name) : SATLIST.SatName[slot].view()).substr(0, 33));
    const auto& s = track_model().State;
    std::string line;
    if (s.Period < 1000 && s.PerigeeHeight < 1000 && s.ApogeeHeight < 1000)
        line = "  " + name + "  Period: " + format_f(s.Period, 6, 2) + " min  " + format_f(s.PerigeeHeight, 5, 1) +
               " km x " + format_f(s.ApogeeHeight, 5, 1) + " km";
    else
        line = name + "  Period: " + format_f(s.Period, 8, 2) + " min " + format_f(s.PerigeeHeight, 7, 1) + " km x " +
               format_f(s.ApogeeHeight, 7, 1) + " km";
    line.resize(trim_right(line).size());
    SCREENCOLOR(colour::LightCyan);
    OUTPUT1(1, 0, line);
}

}  // namespace

void draw_track(const TrackSubject& subject, bool& abort) {
    g_subject = &subject;
    struct Clear {
        ~Clear() { g_subject = nullptr; }
    } clear;
    TRACKS(0, abort);
}

void track_place(double x, double y, double z, double jd, double lst, double& lon, double& lat, double& range) {
    const bool stereo = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    double ra = 0, dec = 0;
    TOPOCENTRIC(x, y, z, SITETIME.GeocLat, lst, SITETIME.SiteRadius, ra, dec, range);
    if (!stereo && (!REDUCTIONS.Precess || !REDUCTIONS.EqOfDate)) PRECESS(ra, dec, jd, ra, dec);
    lon = ra * ANGLECONST.RadToDeg / 15.0;
    lat = dec * ANGLECONST.RadToDeg;
    if (stereo) {
        double az = 0, el = 0;
        GETALTAZ(lon, lat, SATTIMES.TrackType ? -1.0 : FMOD360(lst), az, el);
        lon = az;
        lat = el;
    }
}

void track_project(int16_t j) { project(j); }

bool TRACKCOEFF() {
    auto& w = WINDOWINDEX;
    const int16_t next = static_cast<int16_t>((w.Newest + 1) % 4);
    Sample s{};
    if (!read_sample(s)) return false;
    put_window(next, s);
    w.Newest = next;
    w.Oldest = static_cast<int16_t>((next + 1) % 4);
    w.Second = static_cast<int16_t>((next + 2) % 4);
    w.Third = static_cast<int16_t>((next + 3) % 4);
    auto& tw = TRACKWINDOW;
    const double* t = tw.T;
    const int a = w.Oldest, b = w.Second, c = w.Third, d = w.Newest;
    IRREGCUBE(t[a], t[b], t[c], t[d], tw.X[a], tw.X[b], tw.X[c], tw.X[d], tw.XA, tw.XB, tw.XC, tw.XD);
    IRREGCUBE(t[a], t[b], t[c], t[d], tw.Y[a], tw.Y[b], tw.Y[c], tw.Y[d], tw.YA, tw.YB, tw.YC, tw.YD);
    IRREGCUBE(t[a], t[b], t[c], t[d], tw.Z[a], tw.Z[b], tw.Z[c], tw.Z[d], tw.ZA, tw.ZB, tw.ZC, tw.ZD);
    return true;
}

namespace {

// Where a track starts and how its times are shown.
struct TrackStart {
    double zs = 0.0;     // degrees: the zone's offset when the start is zone time, else 0
    int32_t zsec = 0;    // seconds that turn a time of the start's day into zone time for the lighting
    double zt = 0.0;     // days: the zone's offset when the time tags are zone time, else 0
    int32_t second = 0;  // first point, seconds of the (zone) day, a whole number of trackRes steps
};

// The start of the track of slot (the map instant for the rocket, slot -1) and its title line; sets
// g.JD0 and g.LST0.
TrackStart track_start(int16_t slot, int32_t trackRes) {
    const bool rocket = slot < 0;
    TrackStart st;
    // The zone's offset at the track's start, summer time included (a track lasts hours, not seasons).
    const double zone = zone_hours(rocket || SATTIMES.SatJD[slot] == 0.0 ? SITETIME.JD : SATTIMES.SatJD[slot]);
    st.zs = SETTINGS.LocalStart ? zone * 15.0 : 0.0;
    st.zsec = SETTINGS.LocalStart ? 0 : zone * 3600;
    st.zt = SETTINGS.LocalTag ? zone / 24.0 : 0.0;

    // Start instant: date at 0 h and seconds of the (zone) day.
    double date0 = 0;
    int32_t s = 0;
    if (rocket) {
        const auto& d = TRACKTIME.MapDate;
        const auto& m = TRACKTIME.MapTime;
        date0 = JULIAN(d.Year, d.Month, d.Day);
        s = static_cast<int32_t>(nint(m.Hours * 3600.0 + m.Minutes * 60.0 + m.Seconds));
    } else {
        // A slot without a track window of its own starts at the map instant.
        const double start = g_subject ? g_subject->StartJD : SATTIMES.SatJD[slot];
        const double satJD = start != 0.0 ? start : SITETIME.JD;
        int16_t year = 0, month = 0, day = 0;
        double hours = 0;
        FINDDATE(satJD + st.zs / 360.0, year, month, day, hours);
        s = static_cast<int32_t>(nint(hours * 3600.0));
        date0 = JULIAN(year, month, day);
        title_line(slot);
    }
    s = s / trackRes * trackRes;
    const double u0 = s / 240.0 - st.zs;
    g.JD0 = date0 + u0 / 360.0;
    g.LST0 = local_sidereal(g.JD0, u0, SITETIME.SiteLong);
    st.second = s;
    return st;
}

// The samples of the track into the scratch file: the rocket's trajectory or the satellite's
// propagation. D: the duration, minutes; clipped: a satellite track was cut to 999 hours. False when
// there is nothing to draw (the reason is shown) or ESC was pressed (abort).
bool write_track_samples(int16_t slot, double& D, bool& clipped, bool& abort) {
    if (slot < 0) {
        const Trajectory read = read_trajectory(D);
        if (read == Trajectory::Failed) return false;
        if (read == Trajectory::Cut) {
            SCREENCOLOR(14);
            OUTPUT1(1, 0, "Trajectory longer than 999 hours: the track ends at 999 hours.");
        }
        return true;
    }
    const double hours = g_subject ? g_subject->Hours : SATTIMES.SatDur[slot];
    D = track_hours(hours, clipped) * 60.0 + 0.008;  // so that the point at exactly SatDur is reached
    return propagate_samples(slot, D, abort);
}

// The first window: three samples, then TRACKCOEFF reads the fourth and fits the cubics.
bool open_window() {
    std::rewind(g.scratch);
    for (int16_t k = 0; k < 3; ++k) {
        Sample smp{};
        if (!read_sample(smp)) return false;
        put_window(k, smp);
    }
    WINDOWINDEX.Newest = 2;
    return TRACKCOEFF();
}

// Moves the window on until its middle stretch holds t (minutes), or the samples end. False when ESC
// was pressed.
bool window_to(double t, bool rocket, double D) {
    const auto& tw = TRACKWINDOW;
    while (t > tw.T[WINDOWINDEX.Third]) {
        if (esc_pressed()) return false;
        if (rocket && tw.T[WINDOWINDEX.Newest] == D) break;
        if (!TRACKCOEFF()) break;
    }
    return true;
}

// Whether a point of the horizon map at elevation elev (degrees) and range (Earth radii) is seen: not
// below the horizon (for the rocket, not below it beyond the horizon's distance) and, on the
// all-satellite map, within the largest range.
bool in_view(bool rocket, double elev, double range) {
    const bool below = elev < HORIZON.HorizonElev;
    if (rocket) return !(below && range > HORIZON.HorizonDist);
    return !((LANDOPTS.Occult && below) || (SATLIST.AllSats && range * EARTHSCALE.EarthRadius > SATLIST.MaxRange));
}

// Whether the lighting constraints let the satellite at (x, y, z) be drawn at jd, with the Sun at
// (sx, sy, sz) (Earth radii), the local sidereal time lst and the geodetic latitude (degrees); zone_sec
// is the time of day, seconds, the time window is read on. Keeps g.sunlit, g.shadow, g.dark and
// g.moonlit for the colour of the track.
bool lighting_lets_draw(double x, double y, double z, double sx, double sy, double sz, double jd, double lst,
                        double geodetic_lat, int32_t zone_sec) {
    const auto& L = LIGHTING;
    const int16_t state = ECLIPSE(sx, sy, sz, x, y, z, 1);
    if (L.SunCode) g.sunlit = state != 0;
    g.shadow = state == 2 ? 0 : state == 1 ? 1 : (L.SunlitOK ? 1 : 0);
    // The site's own horizon, square to its geodetic vertical, as in the pass search.
    if (L.SunAtSite) g.dark = site_dark(SOLARALT(sx, sy, sz, geodetic_lat, lst));
    if (L.MoonCode) {
        JDTOTC(jd);
        double mlon = 0, mlat = 0, mr = 0, mra = 0, mdec = 0, mx = 0, my = 0, mz = 0;
        MOON(mlon, mlat, mr);
        ECLTOEQ(mlon, mlat, mra, mdec);
        RADECTOXYZ(mra, mdec, mr, mx, my, mz);
        // A Moon in the Earth's umbra (a total lunar eclipse) lights nothing.
        g.moonlit = ECLIPSE(mx, my, mz, x, y, z, 2) != 0 && ECLIPSE(sx, sy, sz, mx, my, mz, 1) != 0;
    }
    return lighting_allows(L, {g.sunlit, g.moonlit, g.dark, zone_sec});
}

// Draws the track of slot from the window onwards: a point every trackRes seconds for D minutes, in
// stretches where it is seen and lit as asked. abort: ESC was pressed.
void draw_points(int16_t slot, const TrackStart& st, int32_t trackRes, double D, const BodyTable& sun, bool& abort) {
    const bool rocket = slot < 0;
    const double geodetic_lat = std::asin(SITELAT.SinLat) * ANGLECONST.RadToDeg;
    const bool wrapok = MAPATTRIB.Projection == ProjectionKind::Rectangular && MAPATTRIB.RFOV == 24.0;
    const bool stereo = MAPATTRIB.Projection == ProjectionKind::Stereographic;
    const double h = trackRes / 60.0;
    const long N = D > 0 ? static_cast<long>(D / h + 1) : 0;
    const double P = D / h;
    int32_t sec = 0;
    int32_t tod = st.second % 86400;
    const auto& tw = TRACKWINDOW;
    auto& pb = POINTBUF;

    for (long n = 0; n < N; ++n) {
        if (n % kEscapePollPoints == kEscapePollPoints - 1 && esc_pressed()) {
            abort = true;
            return;
        }
        const double t = n * h;
        const double jd = g.JD0 + t / 1440.0;
        const double lst = g.LST0 + kSiderealRate * t;
        if (!window_to(t, rocket, D)) {
            abort = true;
            return;
        }

        const double x = cubic_at(tw.XA, tw.XB, tw.XC, tw.XD, t);
        const double y = cubic_at(tw.YA, tw.YB, tw.YC, tw.YD, t);
        const double z = cubic_at(tw.ZA, tw.ZB, tw.ZC, tw.ZD, t);
        double sx = 0, sy = 0, sz = 0;
        sun.at(jd, sx, sy, sz);

        double range = 0;
        const int16_t j = g.prevVisible ? 2 : 1;
        track_place(x, y, z, jd, lst, pb.PtLon[j], pb.PtLat[j], range);

        bool visible = !stereo || in_view(rocket, pb.PtLat[j], range);
        if (t + h > D) visible = false;  // the last point closes the stretch
        if (visible) {
            const int32_t zone_sec = ((tod + st.zsec) % 86400 + 86400) % 86400;
            visible = lighting_lets_draw(x, y, z, sx, sy, sz, jd, lst, geodetic_lat, zone_sec);
        }

        if (!g.prevVisible && visible) start_stretch(jd, st.zt, slot);
        else if (g.prevVisible && !visible) end_stretch(wrapok, jd, st.zt, slot);
        else if (g.prevVisible && visible) continue_stretch(wrapok, jd, st.zt, slot, sec);
        if (j == 2) {
            pb.PtX[1] = pb.PtX[2];
            pb.PtY[1] = pb.PtY[2];
        }
        g.prevVisible = visible;
        show_progress(slot, n + 1, P);

        sec += trackRes;
        tod = (tod + trackRes) % 86400;
    }
}

}  // namespace

void select_slot_model(int16_t slot) { SELECTELEMS(SATMODEL, slot); }

void TRACKS(int16_t slot, bool& abort) {
    abort = false;
    g = TrackState{};
    if (slot > 10) return;  // no such slot
    pen_lift();
    // A resolution of 0 or less (possible only from a configuration file) falls back to the default.
    const int32_t trackRes = TRACKTIME.TrackRes > 0 ? TRACKTIME.TrackRes : TrackTimeRec{}.TrackRes;
    const TrackStart start = track_start(slot, trackRes);

    ScratchFile scratch(std::tmpfile());
    if (!scratch) {
        track_error(scratch_failure("create"));
        return;
    }
    g.scratch = scratch.get();
    struct Detach {
        ~Detach() { g.scratch = nullptr; }
    } detach;

    double D = 0;  // duration, minutes
    bool clipped = false;
    struct ClipNote {
        const bool& clipped;
        const bool& abort;
        int16_t slot;
        ~ClipNote() {
            if (clipped && !abort) clipped_message(slot);
        }
    } clip_note{clipped, abort, slot};
    if (!write_track_samples(slot, D, clipped, abort)) return;

    // The Sun always: the track's colour shows sunlight and shadow whatever the constraints.
    BodyTable sun;
    sun.build(BodyTable::Body::Sun, g.JD0, D > 0 ? D : 1.0, kSunPieceMinutes);
    if (!open_window()) return;
    draw_points(slot, start, trackRes, D, sun, abort);
}
