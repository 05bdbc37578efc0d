#include "tracks/passsearch.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>
#include <cmath>

#include "astro/angles.h"
#include "astro/eclipse.h"
#include "astro/julian.h"
#include "astro/sidereal.h"
#include "astro/timezone.h"
#include "sgp/propagate.h"
#include "sgp/trig.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "tracks/findpass.h"
#include "tracks/lighting.h"

namespace {

constexpr double kSecond = 1.1574074074074073e-05;  // days
constexpr double kLongPassDays = 20.0 / 1440.0;     // passes this long are checked for a second maximum

double acos_clamped(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }

// A whole number of seconds from a double, kept inside what the search's 32-bit clock can add up.
int32_t clamp_seconds(double s) {
    if (!(s > -1e8)) return -100000000;  // also NaN
    return static_cast<int32_t>(std::min(s, 1e8));
}

// One day forward or back on the calendar (pure: no shared month table).
void step_date(int16_t& year, int16_t& month, int16_t& day, int step) {
    static constexpr int16_t kLen[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto len = [&](int m) { return m == 2 ? static_cast<int16_t>(DAYSIN(year) - 337) : kLen[m]; };
    day = static_cast<int16_t>(day + step);
    if (day == 0) {
        if (--month == 0) {
            --year;
            month = 12;
        }
        day = len(month);
    } else if (day > len(month)) {
        day = 1;
        if (++month == 13) {
            ++year;
            month = 1;
        }
    }
}

// The clock reading of a Julian date (UT) with the zone offset zs in degrees: the date of FINDDATE and
// the hours of the day's fraction, an hour 24 shown as 0 of the next day.
LocalStamp local_stamp(double jd, double zs) {
    LocalStamp t;
    double hrs = 0;
    FINDDATE(jd + zs / 360.0, t.Year, t.Month, t.Day, hrs);
    double hours = jd + zs / 360.0 + 0.5;
    hours = (hours - std::floor(hours)) * 24.0;
    HRSTOHMS(hours, t.Hours, t.Minutes, t.Seconds);
    if (t.Hours == 24) t.Hours = 0;
    if (t.Hours == 0 && hrs > 12.0) step_date(t.Year, t.Month, t.Day, 1);
    return t;
}

}  // namespace

PassSite capture_pass_site() {
    PassSite s;
    const double d2r = ANGLECONST.DegToRad;
    s.GeocLat = SITETIME.GeocLat;
    s.SinGeoc = std::sin(s.GeocLat * d2r);
    s.CosGeoc = std::cos(s.GeocLat * d2r);
    s.SinLat = SITELAT.SinLat;
    s.CosLat = SITELAT.CosLat;
    s.SiteLong = SITETIME.SiteLong;
    s.SiteRadius = SITETIME.SiteRadius;
    s.EarthRadius = EARTHSCALE.EarthRadius;
    s.Zone = SETTINGS.Zone;
    s.ZoneDeg = SETTINGS.LocalStart ? SETTINGS.Zone * 15.0 : 0.0;
    s.ZoneSec = SETTINGS.LocalStart ? 0 : SETTINGS.Zone * 3600;
    s.NamedZone = !SETTINGS.ZoneName.blank();
    s.MinElev = SATTIMES.MinElev;
    s.MinElevTerm = SATTIMES.MinElevTerm;
    s.RangeLimit = SATLIST.MaxRange / EARTHSCALE.EarthRadius;
    s.AllSats = SATLIST.AllSats;
    s.Lighting = LIGHTING;
    return s;
}


namespace {

// A propagator error met anywhere in a search: caught by run, which reports it.
struct PropagationFailed {};

// Earth's rotation seen in the sidereal time: degrees per second, and radians per minute.
constexpr double kSiderealDegPerSec = 0.004178076;
constexpr double kSiderealDegPerSecExact = (360.0 + 36000.77005 / 36525.0) / 86400.0;
constexpr double kEarthTurnRadPerMin = kSiderealDegPerSec * 60.0 * 3.14159265358979323846 / 180.0;
// A whole second nearer than kNearWhole to a crossing is decided by a propagated position rather than an
// interpolated one; the culmination is located to kPeakTolerance seconds.
constexpr double kPeakTolerance = 0.01;
constexpr double kNearWhole = 0.05;
constexpr double kHermiteToleranceKm = 0.010;
// Beyond a minute the propagator's velocity, which is not exactly the rate of its position, makes the
// interpolation drift by metres, whatever the orbit's curvature.
constexpr double kMaxHermiteSpan = 60.0;
constexpr double kEarthTurnRadPerSec = 7.2921159e-5;
constexpr double kPlaneMargin = 0.005;              // radians
constexpr double kGm = 398600.8;                    // km^3/s^2
constexpr double kGmEarthRadiiMin = 0.00553043822;  // Earth radii^3/min^2
constexpr std::size_t kMaxKnots = 8;
constexpr double kTaken = -1e300;  // the instant of a state propagated ahead once a sample took it

std::atomic<long> g_propagated{0}, g_interpolated{0}, g_ahead{0};

}  // namespace

double hermite_span_seconds(double perigee_km, double ecc, double tolerance_km) {
    if (!(perigee_km > 0)) return 0;
    const double e = std::clamp(ecc, 0.0, 0.99);
    const double fourth = 8 * kGm * kGm * (1 + e) * (1 + e) * (1 + e) / std::pow(perigee_km, 5);  // km/s^4
    const double span = std::pow(384 * tolerance_km / fourth, 0.25);
    return span < 2 ? 0 : std::min(span, kMaxHermiteSpan);
}

PassCounters pass_search_totals() {
    PassCounters c;
    c.Propagated = g_propagated.load(std::memory_order_relaxed);
    c.Interpolated = g_interpolated.load(std::memory_order_relaxed);
    c.Ahead = g_ahead.load(std::memory_order_relaxed);
    return c;
}

void reset_pass_search_totals() {
    g_propagated = 0;
    g_interpolated = 0;
    g_ahead = 0;
}

PassSearch::PassSearch(SatModel& sat, const PassSite& site, const SkyTables& sky, bool propagator_ready)
    : sat_(sat), site_(site), sky_(sky), iflag_(propagator_ready ? 0 : 1) {}

double PassSearch::jd_at(double clock_sec) const {
    const double day = std::floor(clock_sec / 86400.0);
    const double sec = clock_sec - day * 86400.0;
    return (day0_ + day) + (sec / 240.0 - site_.ZoneDeg) / 360.0;
}

// The sidereal time of local_sidereal, carried on from the clock's first midnight at its rate (its
// quadratic term changes it by less than 1e-8 degrees over a year).
double PassSearch::lst_at(double clock_sec, double) const {
    const double x = lst0_ + clock_sec * kSiderealDegPerSecExact;
    return x - 360.0 * std::floor(x / 360.0);
}

// Seconds into the day of the zone's clock.
int32_t PassSearch::clock_second(int64_t clock_sec) const {
    const int64_t z = (clock_sec + site_.ZoneSec) % 86400;
    return static_cast<int32_t>(z < 0 ? z + 86400 : z);
}

void PassSearch::announce_days(int64_t clock_sec) {
    const int64_t day = clock_sec >= 0 ? clock_sec / 86400 : -1;
    while (announced_day_ < day) {
        ++announced_day_;
        int16_t y = year0_, m = month0_, d = day0_of_month_;
        for (int64_t k = 0; k < announced_day_; ++k) step_date(y, m, d, 1);
        observer_->new_day(y, m, d);
    }
}

// The satellite at clock_sec: interpolated between the two propagated states around it when they are
// close enough (and exact is not asked for), propagated otherwise.
PassSearch::Sample PassSearch::sample(double clock_sec, bool exact) {
    if (!exact) {
        // The same instant asked for again, with the same knots to interpolate between, gives the
        // same sample.
        for (const Recent& r : recent_)
            if (r.generation == knot_generation_ && r.sample.clock_sec == clock_sec) return r.sample;
    }
    Sample s;
    s.clock_sec = clock_sec;
    s.jd = jd_at(clock_sec);
    s.lst = lst_at(clock_sec, s.jd);
    const auto after = std::lower_bound(knots_.begin(), knots_.end(), clock_sec, [](const Knot& k, double t) {
        return k.clock_sec < t;
    });
    if (after != knots_.end() && after->clock_sec == clock_sec) {
        s.sat = after->state;
        s.exact = true;
    } else if (!exact && after != knots_.end() && after != knots_.begin() &&
               after->clock_sec - (after - 1)->clock_sec <= hermite_span_) {
        const Knot& a = *(after - 1);
        const double span = after->clock_sec - a.clock_sec;
        s.sat = hermite(a.state, after->state, span / 60.0, (clock_sec - a.clock_sec) / span);
        ++counters_.Interpolated;
    } else {
        if (!take_ahead(clock_sec, s.sat)) {
            propagate(sat_, iflag_, (s.jd - epoch_jd_) * 1440.0, error_code_);
            if (error_code_ != 0) throw PropagationFailed{};
            const auto& st = sat_.State;
            s.sat = {st.X, st.Y, st.Z, st.XDot, st.YDot, st.ZDot};
        }
        ++counters_.Propagated;
        s.exact = true;
        if (knots_.size() >= kMaxKnots) {
            // Forget the state farthest from now.
            const bool front = clock_sec - knots_.front().clock_sec > knots_.back().clock_sec - clock_sec;
            knots_.erase(front ? knots_.begin() : knots_.end() - 1);
        }
        knots_.insert(std::lower_bound(knots_.begin(), knots_.end(), clock_sec,
                                       [](const Knot& k, double t) { return k.clock_sec < t; }),
                      Knot{clock_sec, s.sat});
        ++knot_generation_;
    }
    look(s);
    if (!exact) {
        recent_[recent_next_] = {s, knot_generation_};
        recent_next_ = (recent_next_ + 1) % kRecent;
    }
    return s;
}

// The states propagated ahead and never asked for are counted apart.
void PassSearch::settle_ahead() {
    for (std::size_t i = 0; i < ahead_count_; ++i)
        if (ahead_[i].clock_sec != kTaken) ++counters_.Ahead;
    ahead_count_ = 0;
}

// A state propagated ahead for exactly clock_sec, if there is one (it is used once).
bool PassSearch::take_ahead(double clock_sec, SatPosition& state) {
    for (std::size_t i = 0; i < ahead_count_; ++i) {
        if (ahead_[i].clock_sec != clock_sec) continue;
        state = ahead_[i].state;
        ahead_[i].clock_sec = kTaken;
        return true;
    }
    return false;
}

// The instants at[0..n) propagated together, for samples that will ask for them in turn. Instants
// after one that fails are left to the samples (which then meet the error themselves).
void PassSearch::propagate_ahead(const double* at, std::size_t n) {
    double ts[kAhead];
    StateVector out[kAhead];
    n = std::min(n, kAhead);
    for (std::size_t i = 0; i < n; ++i) ts[i] = (jd_at(at[i]) - epoch_jd_) * 1440.0;
    int16_t err = 0;
    const std::size_t good = propagate_many(sat_, iflag_, ts, n, out, err);
    settle_ahead();
    ahead_count_ = good;
    for (std::size_t i = 0; i < good; ++i)
        ahead_[i] = {at[i], {out[i].x, out[i].y, out[i].z, out[i].xdot, out[i].ydot, out[i].zdot}};
}

// The line of sight from the site: one sine and cosine of the sidereal time turn it into the horizon
// frame (towards the meridian's intersection with the equator, westwards, north).
void PassSearch::look(Sample& s) const {
    sgp_detail::fast_sincos(s.lst * ANGLECONST.DegToRad, s.sin_lst, s.cos_lst);
    const double st = s.sin_lst, ct = s.cos_lst;
    const double rc = site_.SiteRadius * site_.CosGeoc;
    const double dx = s.sat.x - rc * ct, dy = s.sat.y - rc * st;
    const double dz = s.sat.z - site_.SiteRadius * site_.SinGeoc;
    s.range = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double p = dx * ct + dy * st;
    s.east = dx * st - dy * ct;
    s.north = p * site_.SinLat - dz * site_.CosLat;
    s.sin_el = (p * site_.CosLat + dz * site_.SinLat) / s.range;
    s.margin = s.sin_el - sin_min_elev_;
    if (site_.AllSats) s.margin = std::min(s.margin, (site_.RangeLimit - s.range) / site_.RangeLimit);
}

double PassSearch::azimuth(const Sample& s) const { return std::atan2(s.east, s.north) * ANGLECONST.RadToDeg + 180.0; }

double PassSearch::elevation(const Sample& s) const {
    return std::asin(std::clamp(s.sin_el, -1.0, 1.0)) * ANGLECONST.RadToDeg;
}

// d(sin elevation)/dt per minute, from the satellite's velocity and the site's turn with the Earth.
double PassSearch::sin_el_rate(const Sample& s) const {
    const double st = s.sin_lst, ct = s.cos_lst, w = kEarthTurnRadPerMin;
    const double rc = site_.SiteRadius * site_.CosGeoc;
    const double ox = rc * ct, oy = rc * st, oz = site_.SiteRadius * site_.SinGeoc;
    const double dx = s.sat.x - ox, dy = s.sat.y - oy, dz = s.sat.z - oz;
    const double vx = s.sat.vx + w * oy, vy = s.sat.vy - w * ox, vz = s.sat.vz;
    const double zx = site_.CosLat * ct, zy = site_.CosLat * st, zz = site_.SinLat;
    const double r = s.range;
    const double along = dx * zx + dy * zy + dz * zz;
    const double turn = dx * -w * zy + dy * w * zx;
    return (vx * zx + vy * zy + vz * zz + turn) / r - along * (dx * vx + dy * vy + dz * vz) / (r * r * r);
}

// The Sine of the Sun's altitude above the site's horizon, the zenith taken along the geodetic vertical.
double PassSearch::sun_altitude(double jd, double lst) const {
    if (sky_.Sun.empty()) return 0;
    double x, y, z;
    sky_.Sun.at(jd, x, y, z);
    const double th = lst * ANGLECONST.DegToRad;
    const double st = std::sin(th), ct = std::cos(th);
    const double rc = site_.SiteRadius * site_.CosGeoc;
    const double dx = x - rc * ct, dy = y - rc * st, dz = z - site_.SiteRadius * site_.SinGeoc;
    const double up = (dx * ct + dy * st) * site_.CosLat + dz * site_.SinLat;
    return up / std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool PassSearch::sunlit(const Sample& s) const {
    if (sky_.Sun.empty()) return false;
    double x, y, z;
    sky_.Sun.at(s.jd, x, y, z);
    return ECLIPSE(x, y, z, s.sat.x, s.sat.y, s.sat.z, 1) != 0;
}

// The step below the horizon: the least time the orbit needs to reach the visibility circle, a linear
// extrapolation close to it, 1800 s after a falling sample and 4500 s after a culmination below it.
// el may be set to -90 (after such a culmination), as the bookkeeping then records it.
int32_t PassSearch::step_below(const Sample& s, double& el) {
    const double min_elev = site_.MinElev;
    if (el < min_elev) {
        int32_t heuristic = step_toward(s, el);
        // Deep-space orbits break the perigee-based skip of step_toward: its step is held to the time
        // the satellite needs, at its fastest, to close its angle from the site to the apogee's
        // visibility angle.
        if (period_min_ >= 225) heuristic = std::min(heuristic, along_wait(s));
        // The orbit's geometry may show that nothing can be seen for longer.
        const int32_t bound = std::max(plane_wait(s), orbit_wait(s));
        if (bound <= heuristic) return heuristic;
        // A wait that long says nothing of whether the next sample rises or falls.
        el = -100;
        return bound;
    }
    // Above MinElev but out of range: when the range shrinks, the time it needs to reach the limit.
    Sample later = s;
    later.sat.x += s.sat.vx / 60.0, later.sat.y += s.sat.vy / 60.0, later.sat.z += s.sat.vz / 60.0;
    later.lst += kSiderealDegPerSec;
    look(later);
    if (later.range >= s.range) return 1800;
    return static_cast<int32_t>(std::clamp((s.range - site_.RangeLimit) / (s.range - later.range), 30.0, 1800.0));
}

int32_t PassSearch::step_toward(const Sample& s, double& el) const {
    const double R = site_.EarthRadius, min_elev = site_.MinElev;
    if (el < prev_el_ && prev_el_ > prev_prev_el_) {
        el = -90;
        return std::max<int32_t>(4500 - step_, 30);  // never back in time
    }
    if (el < prev_el_) return 1800;
    if (min_elev - el < 20) {
        if (min_elev - prev_el_ < 20 && step_ > 0 && el != prev_el_)
            return static_cast<int32_t>(
                std::clamp<long long>(nint((min_elev - el) * step_ / (el - prev_el_)), 10, 1800));
        return 30;
    }
    const double X = R * s.sin_el;
    const double rho = std::sqrt(std::max(0.0, X * X + perigee_sq_diff_)) - X;
    const double lam = acos_clamped((perigee_sq_sum_ - rho * rho) * law_of_cosines_k_);
    return std::max<int32_t>(1, clamp_seconds((lam - min_elev_lambda_) / max_rate_));
}

// The least time before the site can come near enough to the orbit's plane to see the satellite. The
// site's sine of its angle from the plane is A cos x + C, with x its sidereal angle from the node of
// the plane's normal: the first x ahead at which it is small enough, reached at the Earth's turn (plus
// the fastest turn of the plane itself, and a margin for its wobble).
int32_t PassSearch::plane_wait(const Sample& s) const {
    if (!(plane_rate_ > 0)) return 0;
    const auto& p = s.sat;
    const double nx = p.y * p.vz - p.z * p.vy, ny = p.z * p.vx - p.x * p.vz, nz = p.x * p.vy - p.y * p.vx;
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(n > 0)) return 0;
    const double A = site_.CosGeoc * std::sqrt(nx * nx + ny * ny) / n, C = site_.SinGeoc * nz / n;
    const double L = plane_limit_;
    const double two_pi = ANGLECONST.TwoPi;
    const double x0 = sgp_detail::wrap_2pi(s.lst * ANGLECONST.DegToRad - std::atan2(ny, nx));
    if (std::abs(A * sgp_detail::fast_cos(x0) + C) <= L) return 0;
    if (!(A > 1e-9)) return clamp_seconds(1e8);  // the site keeps its distance from the plane
    const double u1 = (-L - C) / A, u2 = (L - C) / A;
    if (u1 > 1 || u2 < -1) return clamp_seconds(1e8);
    const double a1 = std::acos(std::clamp(u2, -1.0, 1.0)), a2 = std::acos(std::clamp(u1, -1.0, 1.0));
    double ahead = two_pi;
    for (const double start : {a1, two_pi - a2}) {
        ahead = std::min(ahead, sgp_detail::wrap_2pi(start - x0));
    }
    return clamp_seconds(ahead / (kEarthTurnRadPerSec + 2e-6) - 1);
}

int32_t PassSearch::along_wait(const Sample& s) const {
    const auto& p = s.sat;
    const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (!(r > 0)) return 60;
    const double c = (site_.CosGeoc * (s.cos_lst * p.x + s.sin_lst * p.y) + site_.SinGeoc * p.z) / r;
    const double gap = acos_clamped(c) - apogee_lambda_ - kPlaneMargin;
    return std::max<int32_t>(60, clamp_seconds(gap / (orbit_rate_ + 1.05 * kEarthTurnRadPerSec)));
}

// The least time before the satellite, moving on in its orbit, can come round to the site: the site's
// direction projected on the orbit's plane is psi ahead of the satellite, and the satellite must close
// to within the apogee's visibility angle of it. Their angle closes no faster than the satellite's
// fastest motion (at perigee) plus the site's, taken while the site stays within 60 degrees of the
// plane (the wait is cut where the site could leave that band).
int32_t PassSearch::orbit_wait(const Sample& s) const {
    if (!(plane_rate_ > 0) || !(orbit_rate_ > 0)) return 0;
    const auto& p = s.sat;
    const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    double nx = p.y * p.vz - p.z * p.vy, ny = p.z * p.vx - p.x * p.vz, nz = p.x * p.vy - p.y * p.vx;
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(n > 0) || !(r > 0)) return 0;
    nx /= n, ny /= n, nz /= n;
    const double px = p.x / r, py = p.y / r, pz = p.z / r;
    const double qx = ny * pz - nz * py, qy = nz * px - nx * pz, qz = nx * py - ny * px;
    const double sx = site_.CosGeoc * s.cos_lst, sy = site_.CosGeoc * s.sin_lst, sz = site_.SinGeoc;
    const double sin_beta = std::abs(sx * nx + sy * ny + sz * nz);
    constexpr double kSin60 = 0.86602540378443865;
    if (sin_beta >= kSin60) return 0;
    const double psi = std::atan2(sx * qx + sy * qy + sz * qz, sx * px + sy * py + sz * pz);
    const double w = apogee_lambda_ + kPlaneMargin;
    if (w >= ANGLECONST.Pi || std::abs(psi) <= w) return 0;
    const double ahead = psi > w ? psi - w : psi - w + ANGLECONST.TwoPi;
    const double wait = ahead / (orbit_rate_ + 2 * kEarthTurnRadPerSec * site_.CosGeoc);
    const double cap = (kSin60 - sin_beta) / plane_rate_;
    return clamp_seconds(std::min(wait, cap));
}

// Scans forward from t for a visible instant, skipping the hours the site or the time of day rule
// out without propagating. Visible: found holds it; otherwise the interval ended or ESC was pressed.
PassSearch::ScanEnd PassSearch::scan(int64_t& t, Sample& found) {
    const auto& L = site_.Lighting;
    for (;;) {
        if (t > end_sec_) {
            // A step past the end looks at the end itself first.
            if (!have_prev_sample_ || prev_sample_.clock_sec >= static_cast<double>(end_sec_)) return ScanEnd::Ended;
            t = end_sec_;
        }
        announce_days(t);
        const int32_t z = clock_second(t);
        // A step that left the time of day or the site's darkness allowed is first taken back to the
        // last second allowed, so that a satellite already up there is not skipped.
        const int64_t prev = have_prev_sample_ ? static_cast<int64_t>(prev_sample_.clock_sec)
                                               : std::numeric_limits<int64_t>::max();
        bool skipped = true;
        if (L.PMOnly && z < 43200) {
            if (t - z > prev) t -= z, skipped = false;
            else t += 43200 - z;
            site_failed_at_ = -1;
        } else if (L.AMOnly && z > 43200) {
            if (t - (z - 43200) > prev) t -= z - 43200, skipped = false;
            else t += 86400 - z;
            site_failed_at_ = -1;
        } else if (L.SunAtSite) {
            const double jd = jd_at(static_cast<double>(t));
            const double sin_alt = sun_altitude(jd, lst_at(static_cast<double>(t), jd));
            if (site_ok(L, sin_alt < sin_dark_)) {
                skipped = false;
                if (site_failed_at_ >= 0 && t - site_failed_at_ > 1) {
                    // The skip over the hours ruled out went past their end: back to its first second.
                    int64_t lo = site_failed_at_, hi = t;
                    while (hi - lo > 1) {
                        const int64_t mid = lo + (hi - lo) / 2;
                        (light_test(0, mid) ? hi : lo) = mid;
                    }
                    t = hi;
                }
                site_failed_at_ = -1;
            } else if (t - 1 > prev) {
                int64_t lo = prev, hi = t;
                while (hi - lo > 1) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    (light_test(0, mid) ? lo : hi) = mid;
                }
                t = lo;
                skipped = lo == prev;
                if (skipped) t = hi;  // the site changed right after the last sample: on from there
            } else {
                // The Sun's altitude changes by at most a degree in 240 s.
                const double a = std::abs(std::asin(sin_alt) * ANGLECONST.RadToDeg - site_.Lighting.DarkSunAlt);
                site_failed_at_ = t;
                t += a > 1 ? static_cast<int32_t>(a * 240) : 30;
            }
        } else {
            skipped = false;
        }
        if (skipped) {
            prev_el_ = -100;
            have_prev_sample_ = have_prev_prev_sample_ = false;
        } else {
            const Sample s = sample(static_cast<double>(t), true);
            if (s.visible()) {
                found = s;
                return ScanEnd::Visible;
            }
            double el = elevation(s);
            if (el < prev_el_ && prev_el_ > prev_prev_el_ && have_prev_prev_sample_ && have_prev_sample_) {
                // The last three samples passed a culmination: it may lie above MinElev between them.
                const bool rising = sin_el_rate(prev_sample_) > 0;
                const Sample& lo = rising ? prev_sample_ : prev_prev_sample_;
                const Sample& hi = rising ? s : prev_sample_;
                if (sin_el_rate(lo) > 0 && sin_el_rate(hi) < 0) {
                    const Sample peak = rate_root(lo, hi);
                    if (peak.visible()) {
                        const Sample k = sample(std::round(peak.clock_sec), true);
                        if (k.visible()) {
                            prev_sample_ = lo;
                            found = k;
                            return ScanEnd::Visible;
                        }
                    }
                }
            }
            step_ = step_below(s, el);
            t += step_;
            prev_prev_el_ = prev_el_ == -100 ? 100 : prev_el_;
            prev_el_ = el;
            if (el == -100) prev_prev_el_ = -100;
            prev_prev_sample_ = prev_sample_;
            have_prev_prev_sample_ = have_prev_sample_ && el != -100;
            prev_sample_ = s;
            have_prev_sample_ = true;
        }
        if (observer_->abort_requested()) return ScanEnd::Aborted;
    }
}

// The first whole second after lo, up to hi, on hi's side of the visibility limit (lo and hi on either
// side, whole seconds). A false-position search over whole seconds: each step tries the two seconds
// around the crossing the bracket's ends point to, halving the bracket instead when that did not at
// least halve it. A second decided by an interpolated position within kNearWhole of the crossing (by
// the elevation's rate) is decided again by a propagated one.
int64_t PassSearch::first_like_hi(const Sample& lo, const Sample& hi) {
    const bool hi_side = hi.visible();
    Sample a = lo, b = hi;
    auto settle = [&](Sample& s) {
        if (!s.exact && std::abs(s.margin) < kNearWhole * std::abs(sin_el_rate(s)) / 60.0)
            s = sample(s.clock_sec, true);
    };
    auto take = [&](const Sample& s) { (s.visible() == hi_side ? b : a) = s; };
    for (;;) {
        const auto a_sec = static_cast<int64_t>(a.clock_sec), b_sec = static_cast<int64_t>(b.clock_sec);
        if (b_sec - a_sec <= 1) {
            const Sample old_a = a, old_b = b;
            settle(a);
            settle(b);
            if (a.visible() == old_a.visible() && b.visible() == old_b.visible()) return b_sec;
            // The propagated position moved the crossing: search on from the side that changed.
            if (a.visible() == hi_side) return first_like_hi(lo, a);
            return first_like_hi(b, hi);
        }
        const int64_t width = b_sec - a_sec;
        const double est = a.clock_sec + (b.clock_sec - a.clock_sec) * a.margin / (a.margin - b.margin);
        auto k = static_cast<int64_t>(std::floor(est));
        k = std::clamp<int64_t>(k, a_sec + 1, b_sec - 1);
        take(sample(static_cast<double>(k)));
        const int64_t k2 = k + 1;
        if (k2 > static_cast<int64_t>(a.clock_sec) && k2 < static_cast<int64_t>(b.clock_sec))
            take(sample(static_cast<double>(k2)));
        if (2 * (static_cast<int64_t>(b.clock_sec) - static_cast<int64_t>(a.clock_sec)) > width) {
            const int64_t mid = (static_cast<int64_t>(a.clock_sec) + static_cast<int64_t>(b.clock_sec)) / 2;
            if (mid > static_cast<int64_t>(a.clock_sec) && mid < static_cast<int64_t>(b.clock_sec))
                take(sample(static_cast<double>(mid)));
        }
    }
}

// The rise before the visible instant v: from the last sample of the scan, or by steps back from v
// that double up to a third of the period, never before the start.
int64_t PassSearch::rise_of(const Sample& v) {
    const auto v_sec = static_cast<int64_t>(v.clock_sec);
    if (v_sec <= start_sec_) return start_sec_;
    if (have_prev_sample_ && prev_sample_.clock_sec >= static_cast<double>(start_sec_))
        return first_like_hi(prev_sample_, v);
    int64_t step = std::min<int64_t>(30, v_sec - start_sec_), t = v_sec - step;
    for (;;) {
        const Sample s = sample(static_cast<double>(t), true);
        if (!s.visible()) return first_like_hi(s, v);
        if (t <= start_sec_) return start_sec_;
        step = std::min<int64_t>({2 * step, back_step_cap_, t - start_sec_});
        t -= std::max<int64_t>(1, step);
    }
}

// The set of a pass risen at r: a step predicted from where the satellite is 30 s after the rise, then
// minute or doubling steps until the satellite is below, never past the end.
int64_t PassSearch::set_of(const Sample& r) {
    auto r_sec = static_cast<int64_t>(r.clock_sec);
    if (r_sec >= end_sec_) return end_sec_;
    Sample prev = r;
    pass_samples_.assign(1, r);
    int32_t step = 30, predicted_step = 0;
    if (r_sec + 30 <= end_sec_) {
        // The satellite 30 s on, carried along its two-body arc (near enough for the prediction).
        Sample on = r;
        auto& p = on.sat;
        const double dt = 0.5, rr = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const double k = -kGmEarthRadiiMin / (rr * rr * rr) * 0.5 * dt * dt;
        p.x += p.vx * dt + k * p.x, p.y += p.vy * dt + k * p.y, p.z += p.vz * dt + k * p.z;
        on.lst += 30 * kSiderealDegPerSecExact;
        look(on);
        step = predicted_step = predicted_set_step(r, on);
        step += 30;
    }
    int64_t t = std::min<int64_t>(r_sec + step, end_sec_);
    step = predicted_step;
    if (ahead_batch_) {
        // The probes below follow one another by steps known from here on (60 s, then doubling) until
        // one is below: the first few are propagated together.
        double at[kAhead];
        std::size_t n = 0;
        int64_t u = t;
        int32_t k = step;
        while (n < kAhead) {
            at[n++] = static_cast<double>(u);
            if (u >= end_sec_) break;
            k = k == predicted_step ? 60 : std::min(2 * k, clamp_seconds(nint(6 * period_min_)));
            u = std::min<int64_t>(u + k, end_sec_);
        }
        if (n > 1) propagate_ahead(at, n);
    }
    for (;;) {
        announce_days(t);
        const Sample s = sample(static_cast<double>(t), true);
        pass_samples_.push_back(s);
        if (!s.visible()) return first_like_hi(prev, s) - 1;
        if (sin_el_rate(prev) < 0 && sin_el_rate(s) > 0) {
            // A lowest point between two samples in view: the pass may have set and risen again there.
            const Sample low = rate_root(prev, s);
            if (!low.visible()) {
                const Sample whole = sample(std::floor(low.clock_sec), true);
                if (!whole.visible()) return first_like_hi(prev, whole) - 1;
            }
        }
        if (t >= end_sec_) return end_sec_;
        step = step == predicted_step ? 60 : std::min(2 * step, clamp_seconds(nint(6 * period_min_)));
        prev = s;
        t = std::min<int64_t>(t + step, end_sec_);
    }
}

// The step to the set predicted from the rise r and the satellite a little later, s: from the arc
// still to run inside the visibility circle, 30 s to 30 minutes.
int32_t PassSearch::predicted_set_step(const Sample& r, const Sample& s) const {
    // The elevations' sines and cosines from the samples' own sines, and the cosine of the azimuth
    // between them from their horizontal components.
    const double se0 = std::clamp(r.sin_el, -1.0, 1.0), se = std::clamp(s.sin_el, -1.0, 1.0);
    const double ce0 = std::sqrt(1 - se0 * se0), ce = std::sqrt(1 - se * se);
    const double el0 = std::asin(se0), e = std::asin(se), m = site_.MinElev * ANGLECONST.DegToRad;
    const double r_sat = std::sqrt(s.sat.x * s.sat.x + s.sat.y * s.sat.y + s.sat.z * s.sat.z);
    const double lam = acos_clamped(ce / r_sat) - e;
    const double lam_min = acos_clamped(cos_min_elev_ / r_sat) - m;
    const double h = std::sqrt((r.east * r.east + r.north * r.north) * (s.east * s.east + s.north * s.north));
    const double cos_daz = h > 0 ? (r.east * s.east + r.north * s.north) / h : 1.0;
    const double sigma = acos_clamped(se * se0 + ce0 * ce * cos_daz);
    int32_t to_set = 0;
    if (sigma > 0) {  // a satellite that has not moved on the sky gives no prediction
        const double x = (e - el0) * lam / sigma;
        const double d = x + std::sqrt(std::max(0.0, x * x - lam * lam + lam_min * lam_min));
        to_set = clamp_seconds(d / ANGLECONST.TwoPi * period_min_ * 60.0);
    }
    return std::max<int32_t>(30, std::min<int32_t>(to_set, 1800));
}

// One of the lighting and time-of-day tests at a whole second: 0 the site, 1 the half of the day,
// 2 the Sun on the satellite, 3 the Moon on the satellite. A test that is off keeps the value the
// switches give it alone.
bool PassSearch::light_test(int which, int64_t clock_sec) {
    const auto& L = site_.Lighting;
    const auto t = static_cast<double>(clock_sec);
    switch (which) {
        case 0: {
            if (!L.SunAtSite) return site_ok(L, false);
            const double jd = jd_at(t);
            return site_ok(L, sun_altitude(jd, lst_at(t, jd)) < sin_dark_);
        }
        case 1: {
            // The afternoon runs from noon to midnight, both included; the morning from midnight to noon.
            const int32_t z = clock_second(clock_sec);
            if (L.PMOnly) return z >= 43200 || z == 0;
            if (L.AMOnly) return z <= 43200;
            return true;
        }
        case 2: {
            if (!L.SunCode) return sun_ok(L, false);
            return sun_ok(L, sunlit(sample(t)));
        }
        default: {
            if (!L.MoonCode) return true;
            const Sample s = sample(t);
            double mx = 0, my = 0, mz = 0;
            sky_.Moon.at(s.jd, mx, my, mz);
            bool moonlit = ECLIPSE(mx, my, mz, s.sat.x, s.sat.y, s.sat.z, 2) != 0;
            if (moonlit && !sky_.Sun.empty()) {
                // The Moon itself in the Earth's umbra (a total lunar eclipse) lights nothing.
                double sx, sy, sz;
                sky_.Sun.at(s.jd, sx, sy, sz);
                moonlit = ECLIPSE(sx, sy, sz, mx, my, mz, 1) != 0;
            }
            return moon_ok(L, moonlit);
        }
    }
}

PassSearch::Lights PassSearch::lights_at(int64_t clock_sec) {
    return {light_test(0, clock_sec), light_test(1, clock_sec), light_test(2, clock_sec), light_test(3, clock_sec)};
}

// How far the tests that are on can be trusted not to change more than once: the Sun's altitude at the
// site moves at most a degree in 240 s, the half of the day changes at noon and midnight, and the
// satellite's lighting is tested every light_step_ seconds.
int32_t PassSearch::lights_step(int64_t clock_sec) {
    const auto& L = site_.Lighting;
    int32_t step = 86400;
    if (L.SunAtSite) {
        const auto t = static_cast<double>(clock_sec);
        const double jd = jd_at(t);
        const double a = std::abs(
            std::asin(sun_altitude(jd, lst_at(t, jd))) * ANGLECONST.RadToDeg - site_.Lighting.DarkSunAlt);
        step = std::min(step, std::max<int32_t>(10, static_cast<int32_t>(a * 239)));
    }
    const int32_t z = clock_second(clock_sec);
    if (L.PMOnly) step = std::min(step, z == 0 ? 1 : z < 43200 ? 43200 - z : 86401 - z);
    else if (L.AMOnly) step = std::min(step, z <= 43200 ? 43201 - z : 86400 - z);
    if (L.SunCode || L.MoonCode) step = std::min(step, static_cast<int32_t>(light_step_));
    return std::max<int32_t>(1, step);
}

// The first stretch of whole seconds from rise to set in which every test passes. The tests are
// sampled forward; each one that changed between two samples is bisected to its second, and the
// stretches are read off the changes in time order.
PassSearch::Stretch PassSearch::lit_stretch(int64_t rise, int64_t set) {
    Lights now = lights_at(rise);
    Stretch st;
    if (now.all()) st.first = rise, st.found = true;
    const auto& L = site_.Lighting;
    if (!(L.SunAtSite || L.PMOnly || L.AMOnly || L.SunCode || L.MoonCode)) {
        st.last = set;
        return st;
    }
    struct Change {
        int64_t at;
        int which;
        bool value;
    };
    for (int64_t t = rise; t < set;) {
        const int64_t next = std::min<int64_t>(set, t + lights_step(t));
        Lights then = lights_at(next);
        Change changes[4];
        int n = 0;
        for (int which = 0; which < 4; ++which) {
            const bool value = light_of(then, which);
            if (light_of(now, which) == value) continue;
            int64_t lo = t, hi = next;
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                (light_test(which, mid) == value ? hi : lo) = mid;
            }
            changes[n++] = {hi, which, value};
        }
        for (int i = 1; i < n; ++i)  // at most four: in time order by insertion
            for (int j = i; j > 0 && changes[j].at < changes[j - 1].at; --j) std::swap(changes[j], changes[j - 1]);
        Lights cur = now;
        for (int i = 0; i < n; ++i) {
            light_of(cur, changes[i].which) = changes[i].value;
            if (i + 1 < n && changes[i + 1].at == changes[i].at) continue;
            if (!st.found && cur.all()) {
                st.first = changes[i].at;
                st.found = true;
            } else if (st.found && !cur.all()) {
                st.last = changes[i].at - 1;
                return st;
            }
        }
        now = then;
        t = next;
    }
    st.last = set;
    return st;
}

bool& PassSearch::light_of(Lights& l, int which) {
    switch (which) {
        case 0: return l.site;
        case 1: return l.half_day;
        case 2: return l.sun;
        default: return l.moon;
    }
}

// The highest point between lo (elevation rising) and hi (falling), or the lowest between lo (falling)
// and hi (rising): the zero of the elevation's rate,
// by secant steps through the last two estimates, kept inside the bracket (a step that would leave it
// halves it instead), ended when a step is shorter than kPeakTolerance.
PassSearch::Sample PassSearch::rate_root(const Sample& lo, const Sample& hi) {
    // The rate's sign at lo marks the lower side: a culmination (rising at lo) or a lowest point.
    const double rate_lo = sin_el_rate(lo);
    const double sign = rate_lo > 0 ? 1.0 : -1.0;
    double a = lo.clock_sec, b = hi.clock_sec;
    double x0 = a, f0 = sign * rate_lo, x1 = b, f1 = sign * sin_el_rate(hi);
    Sample best = lo;
    for (int iter = 0; iter < 40; ++iter) {
        double x = f1 != f0 ? x1 - f1 * (x1 - x0) / (f1 - f0) : 0.5 * (a + b);
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        best = sample(x);
        const double fx = sign * sin_el_rate(best);
        if (fx > 0) a = x;
        else b = x;
        if (std::abs(x - x1) < kPeakTolerance || b - a < kPeakTolerance || fx == 0) break;
        x0 = x1, f0 = f1;
        x1 = x, f1 = fx;
    }
    return best;
}

// After the culmination of a long pass: a scan over the pass at a minute or finer for an elevation
// above the one found (a second maximum, as HEO and GTO passes can have); around one, the culmination
// is found again.
PassSearch::Sample PassSearch::higher_peak(const Sample& peak, int64_t first, int64_t last) {
    const double step = std::max(60.0, static_cast<double>(last - first) / 240.0);
    double best_el = elevation(peak) + 1e-3, best_t = -1;
    for (double t = static_cast<double>(first) + step; t < static_cast<double>(last); t += step) {
        const double e = elevation(sample(t));
        if (e > best_el) best_el = e, best_t = t;
    }
    if (best_t < 0) return peak;
    const Sample lo = sample(std::max(static_cast<double>(first), best_t - step));
    const Sample hi = sample(std::min(static_cast<double>(last), best_t + step));
    if (sin_el_rate(lo) > 0 && sin_el_rate(hi) < 0) return rate_root(lo, hi);
    return sample(best_t);
}

PassSearch::Sample PassSearch::peak_of(int64_t first, int64_t last) {
    const Sample a = sample(static_cast<double>(first));
    if (last <= first) return a;
    const Sample b = sample(static_cast<double>(last));
    const double ra = sin_el_rate(a), rb = sin_el_rate(b);
    Sample best = a;
    if (ra > 0 && rb < 0) {
        // The samples that followed the pass narrow the bracket of the culmination.
        Sample lo = a, hi = b;
        for (const Sample& s : pass_samples_) {
            if (s.clock_sec <= lo.clock_sec || s.clock_sec >= hi.clock_sec) continue;
            const bool rising = sin_el_rate(s) > 0;
            (rising ? lo : hi) = s;
            if (!rising) break;
        }
        best = rate_root(lo, hi);
    } else if (ra <= 0 && rb >= 0) best = a.sin_el >= b.sin_el ? a : b;  // lowest inside: the higher end
    else if (ra > 0) best = b;
    if (jd_at(static_cast<double>(last)) - jd_at(static_cast<double>(first)) >= kLongPassDays)
        best = higher_peak(best, first, last);
    return best;
}

PassPoint PassSearch::point(const Sample& s) const { return {s.jd, azimuth(s), elevation(s), sunlit(s)}; }

void PassSearch::fill_record(const Sample& rise, const Sample& peak, const Sample& end) {
    pass_ = PassRecord{};
    pass_.Rise = point(rise);
    // The start on the search's own clock.
    const auto rise_sec = static_cast<int64_t>(rise.clock_sec);
    const int64_t day = rise_sec >= 0 ? rise_sec / 86400 : (rise_sec - 86399) / 86400;
    const auto sec = static_cast<int32_t>(rise_sec - day * 86400);
    int16_t y = year0_, m = month0_, d = day0_of_month_;
    for (int64_t k = 0; k < day; ++k) step_date(y, m, d, 1);
    for (int64_t k = 0; k > day; --k) step_date(y, m, d, -1);
    pass_.RiseLocal = {y,
                       m,
                       d,
                       static_cast<int16_t>(sec / 3600),
                       static_cast<int16_t>(sec % 3600 / 60),
                       static_cast<int16_t>(sec % 60)};
    pass_.End = point(end);
    pass_.EndLocal = local_stamp(end.jd, site_.ZoneDeg);

    pass_.Peak = point(peak);
    int16_t h, mi, se;
    double hrs;
    FINDDATE(peak.jd + site_.ZoneDeg / 360.0, y, m, d, hrs);
    HRSTOHMS(hrs, h, mi, se);
    if (h == 24) h = 0;
    pass_.PeakLocal = {y, m, d, h, mi, se};
    if (h == 0 && hrs > 12.0) step_date(pass_.PeakLocal.Year, pass_.PeakLocal.Month, pass_.PeakLocal.Day, 1);
    pass_.PeakRangeKm = peak.range * site_.EarthRadius;
    if (!sky_.Sun.empty()) {
        // The Sun-satellite-observer angle.
        double sx, sy, sz;
        sky_.Sun.at(peak.jd, sx, sy, sz);
        const double th = peak.lst * ANGLECONST.DegToRad;
        const double rc = site_.SiteRadius * site_.CosGeoc;
        const double ox = rc * std::cos(th), oy = rc * std::sin(th), oz = site_.SiteRadius * site_.SinGeoc;
        const auto& p = peak.sat;
        const double ax = sx - p.x, ay = sy - p.y, az = sz - p.z, bx = ox - p.x, by = oy - p.y, bz = oz - p.z;
        const double c = (ax * bx + ay * by + az * bz) / (std::hypot(ax, ay, az) * std::hypot(bx, by, bz));
        pass_.PeakPhaseDeg = std::acos(std::clamp(c, -1.0, 1.0)) * ANGLECONST.RadToDeg;
    }
    pass_.ZoneHours = site_.Zone;
    pass_.ClockHours = site_.ZoneDeg / 15.0;
    if (site_.NamedZone) {
        // Summer time: the zone and the clock readings are those of the pass's own instants.
        pass_.ZoneHours = zone_hours(peak.jd);
        pass_.ClockHours = SETTINGS.LocalStart ? pass_.ZoneHours : 0.0;
        auto at = [](double jd) { return local_stamp(jd, SETTINGS.LocalStart ? zone_hours(jd) * 15.0 : 0.0); };
        pass_.RiseLocal = at(pass_.Rise.JD);
        pass_.PeakLocal = at(pass_.Peak.JD);
        pass_.EndLocal = at(pass_.End.JD);
    }
    pass_.EpochJD = epoch_jd_;
    pass_.Decaying = sat_.Elems.NDot2 * 1440.0 * 1440.0 / ANGLECONST.TwoPi > 1e-4;
}

PassOutcome PassSearch::finish(PassOutcome outcome) {
    settle_ahead();
    g_propagated.fetch_add(counters_.Propagated, std::memory_order_relaxed);
    g_interpolated.fetch_add(counters_.Interpolated, std::memory_order_relaxed);
    g_ahead.fetch_add(counters_.Ahead, std::memory_order_relaxed);
    return outcome;
}

// What the search needs of the set and the site, the same for every run of this object.
void PassSearch::prepare() {
    prepared_ = true;
    const double R = site_.EarthRadius, rp = sat_.PerigeeRadius;
    perigee_sq_sum_ = rp * rp + R * R;
    perigee_sq_diff_ = rp * rp - R * R;
    law_of_cosines_k_ = 0.5 / (R * rp);
    min_elev_lambda_ = 0;
    if (site_.MinElev != 0) {
        const double X = site_.MinElevTerm;
        const double rho = std::sqrt(std::max(0.0, X * X + perigee_sq_diff_)) - X;
        min_elev_lambda_ = acos_clamped((perigee_sq_sum_ - rho * rho) * law_of_cosines_k_);
    }
    max_rate_ = sat_.MaxRate > 0 ? sat_.MaxRate : 1e-3;
    sin_min_elev_ = std::sin(site_.MinElev * ANGLECONST.DegToRad);
    // The site is dark below the horizon's limit, or the twilight altitude of the visible preset.
    sin_dark_ = std::sin(site_.Lighting.DarkSunAlt * ANGLECONST.DegToRad);
    epoch_jd_ = JULIAN(sat_.State.EpochYear, 1, 0) + sat_.State.EpochDay;
    const double apogee = sat_.State.ApogeeHeight + R, perigee = sat_.State.PerigeeHeight + R;
    // Deep-space positions are not smooth enough to interpolate (their lunar-solar terms jump).
    hermite_span_ = period_min_ >= 225
                        ? 0
                        : hermite_span_seconds(rp, apogee + perigee > 0 ? (apogee - perigee) / (apogee + perigee) : 0,
                                               kHermiteToleranceKm);
    light_step_ = std::clamp(period_min_ * 60.0 / 90.0, 60.0, 300.0);
    // The earth-central angle at which the satellite at its apogee is seen at MinElev (or the horizon),
    // and the fastest the site can move across the orbit's plane.
    const double m = std::max(0.0, site_.MinElev) * ANGLECONST.DegToRad;
    apogee_lambda_ = apogee > R ? acos_clamped(R * std::cos(m) / apogee) - m : ANGLECONST.Pi;
    ahead_batch_ = batch_vectorised() && !sat_.DeepSpace && TRACKTIME.Model == "SGP4";
    cos_min_elev_ = std::cos(site_.MinElev * ANGLECONST.DegToRad);
    plane_limit_ = std::sin(std::min(ANGLECONST.Pi / 2, apogee_lambda_ + kPlaneMargin));
    // The fastest the site crosses the orbit's plane (for the cut of orbit_wait), 0: no waits.
    plane_rate_ = site_.MinElev < 0 ? 0 : kEarthTurnRadPerSec * site_.CosGeoc * 1.05 + 2e-6;
    {
        // The fastest the satellite moves round its orbit, at perigee, with a margin.
        const double e = std::clamp(apogee + perigee > 0 ? (apogee - perigee) / (apogee + perigee) : 0.0, 0.0, 0.99);
        orbit_rate_ = ANGLECONST.TwoPi / (period_min_ * 60.0) * (1 + e) * (1 + e) / std::pow(1 - e * e, 1.5) * 1.02;
    }
}

PassOutcome PassSearch::run(double start_jd, double end_jd, PassObserver& observer) {
    observer_ = &observer;
    offered_ = false;
    error_code_ = 0;
    // The propagator is set up afresh for each run, except for a near-earth set under SGP4, whose
    // positions do not depend on the instants propagated before.
    if (!(iflag_ == 0 && !sat_.DeepSpace && TRACKTIME.Model == "SGP4")) iflag_ = 1;
    counters_ = {};
    pass_ = PassRecord{};
    knots_.clear();
    ahead_count_ = 0;
    ++knot_generation_;
    step_ = 0;
    prev_el_ = prev_prev_el_ = -100;
    have_prev_sample_ = have_prev_prev_sample_ = false;
    site_failed_at_ = -1;
    period_min_ = sat_.State.Period;
    // A period that is not a positive number (a blank or zero mean motion) cannot be searched.
    if (!(period_min_ > 0) || !std::isfinite(period_min_)) {
        error_code_ = 1;
        return PassOutcome::Failed;
    }
    back_step_cap_ = clamp_seconds(period_min_ / 3);

    if (!prepared_) prepare();

    // The clock: the local date of the start and the seconds of that day.
    double hours = 0;
    FINDDATE(start_jd + site_.ZoneDeg / 360.0, year0_, month0_, day0_of_month_, hours);
    day0_ = JULIAN(year0_, month0_, day0_of_month_);
    announced_day_ = 0;
    lst0_ = local_sidereal(day0_ - site_.ZoneDeg / 360.0, -site_.ZoneDeg, site_.SiteLong);
    start_sec_ = nint(hours * 3600.0);
    // The last second of the clock less than half a second past the end.
    const double end_limit = end_jd + 0.5 * kSecond;
    end_sec_ = static_cast<int64_t>(std::floor((end_limit - jd_at(0)) * 86400.0));
    while (jd_at(static_cast<double>(end_sec_ + 1)) < end_limit) ++end_sec_;
    while (end_sec_ > start_sec_ - 1 && jd_at(static_cast<double>(end_sec_)) >= end_limit) --end_sec_;

    try {
        int64_t t = start_sec_;
        for (;;) {
            Sample visible;
            const ScanEnd e = scan(t, visible);
            if (e == ScanEnd::Ended) return finish(PassOutcome::Ended);
            if (e == ScanEnd::Aborted) return finish(PassOutcome::Aborted);
            const int64_t rise = rise_of(visible);
            const int64_t set = set_of(sample(static_cast<double>(rise), true));
            const Stretch lit = lit_stretch(rise, set);
            if (!lit.found) {
                // Nothing of this pass qualifies: the scan goes on from the second after its set.
                if (set >= end_sec_) return finish(PassOutcome::Ended);
                prev_el_ = elevation(sample(static_cast<double>(set)));
                prev_prev_el_ = 100;
                have_prev_sample_ = have_prev_prev_sample_ = false;
                step_ = 1;
                t = set + 1;
            } else {
                const Sample first = sample(static_cast<double>(lit.first));
                const Sample last = sample(static_cast<double>(lit.last));
                const Sample peak = peak_of(lit.first, lit.last);
                fill_record(first, peak, last);
                offered_ = true;
                if (observer_->offer(pass_) == PassAnswer::Accept) return finish(PassOutcome::Found);
                // Rejected: the search goes on 4500 s after the end.
                t = lit.last + 4500;
                prev_prev_el_ = elevation(peak);
                prev_el_ = -90;
                have_prev_sample_ = have_prev_prev_sample_ = false;
            }
            if (observer_->abort_requested()) return finish(PassOutcome::Aborted);
        }
    } catch (const PropagationFailed&) {
        return finish(PassOutcome::Failed);
    }
}
