#include "tracks/passsearch.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/eclipse.h"
#include "astro/julian.h"
#include "astro/timezone.h"
#include "astro/sidereal.h"
#include "sgp/propagate.h"
#include "state/astro.h"
#include "state/config.h"
#include "state/numfmt.h"
#include "state/sgp.h"
#include "tracks/findpass.h"
#include "tracks/lighting.h"

namespace {

constexpr double kSecond = 1.1574074074074073e-05;  // days
constexpr double kLongPassDays = 20.0 / 1440.0;      // passes this long are checked for a second maximum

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

PassSearch::PassSearch(SatModel& sat, const PassSite& site, const SkyTables& sky)
    : sat_(sat), site_(site), sky_(sky) {}

// The site at sidereal time lst: one sine and cosine of lst turn the line of sight into the horizon
// frame (p towards the meridian's intersection with the equator, q westwards, dz north).
PassSearch::Look PassSearch::look_at(double x, double y, double z, double lst) const {
    const double th = lst * ANGLECONST.DegToRad;
    const double st = std::sin(th), ct = std::cos(th);
    const double rc = site_.SiteRadius * site_.CosGeoc;
    const double dx = x - rc * ct, dy = y - rc * st;
    Look l;
    l.dz = z - site_.SiteRadius * site_.SinGeoc;
    l.r = std::sqrt(dx * dx + dy * dy + l.dz * l.dz);
    l.p = dx * ct + dy * st;
    l.q = dx * st - dy * ct;
    l.el = std::asin((l.p * site_.CosLat + l.dz * site_.SinLat) / l.r) * ANGLECONST.RadToDeg;
    return l;
}

double PassSearch::azimuth(const Look& l) const {
    return std::atan2(l.q, l.p * site_.SinLat - l.dz * site_.CosLat) * ANGLECONST.RadToDeg + 180.0;
}

void PassSearch::set_clock(double jd) {
    double hours = 0;
    FINDDATE(jd + site_.ZoneDeg / 360.0, year_, month_, day_, hours);
    secs_ = static_cast<int32_t>(nint(hours * 3600.0));
    day0_ = JULIAN(year_, month_, day_);
}

void PassSearch::day_roll() {
    while (secs_ < 0) {
        secs_ += 86400;
        day0_ -= 1;
        step_date(year_, month_, day_, -1);
    }
    while (secs_ >= 86400) {
        secs_ -= 86400;
        day0_ += 1;
        step_date(year_, month_, day_, 1);
        observer_->new_day(year_, month_, day_);
    }
}

bool PassSearch::sunlit_here() const {
    if (sky_.Sun.empty()) return false;
    double x, y, z;
    sky_.Sun.at(JD_, x, y, z);
    const auto& st = sat_.State;
    return ECLIPSE(x, y, z, st.X, st.Y, st.Z, 1) != 0;
}

// The satellite-Sun and satellite-Moon constraints at the current instant; with the Sun constraint
// off, sunlit keeps the value it had.
bool PassSearch::lighting_ok() {
    const auto& L = site_.Lighting;
    const auto& st = sat_.State;
    if (L.SunCode) sunlit_ = ECLIPSE(sx_, sy_, sz_, st.X, st.Y, st.Z, 1) != 0;
    if (!sun_ok(L, sunlit_)) return false;
    if (!L.MoonCode) return true;
    double mx = 0, my = 0, mz = 0;
    sky_.Moon.at(JD_, mx, my, mz);
    return moon_ok(L, ECLIPSE(mx, my, mz, st.X, st.Y, st.Z, 2) != 0);
}

PassSearch::Next PassSearch::bookkeeping() {
    prevprevEl_ = prevEl_ == -100 ? 100 : prevEl_;
    prevEl_ = el_;
    return Next::Bottom;
}

PassSearch::Next PassSearch::forward_to_end() {
    if (JD_ + std::abs(step_) / 86400.0 > endJD_) step_ = clamp_seconds(nint((endJD_ - JD_) * 86400.0));
    secs_ += std::abs(step_);
    return bookkeeping();
}

PassSearch::Next PassSearch::midpoint() {
    JD_ = (loJD_ + hiJD_) / 2;
    u_ = (JD_ - day0_) * 360.0;
    return Next::Evaluate;
}

PassSearch::Next PassSearch::accept() {
    setJD_ = JD_;
    state_ = PassState::Culmination;
    az_ = azimuth(look_);
    pass_.End = {setJD_, az_, el_, sunlit_here()};
    pass_.EndLocal = local_stamp(setJD_, site_.ZoneDeg);
    hiJD_ = setJD_;
    loJD_ = riseJD_;
    return midpoint();
}

PassSearch::Next PassSearch::lighting_start() {
    const bool ok = lighting_ok();
    if (ok && std::abs(step_) < 2) {
        riseJD_ = JD_;
        az_ = azimuth(look_);
        // A jump to the opening of the time window may have left secs at 86400 or beyond before the next
        // day roll: the record shows that instant on its own day.
        int16_t ry = year_, rm = month_, rd = day_;
        int32_t rs = secs_;
        for (; rs >= 86400; rs -= 86400) step_date(ry, rm, rd, 1);
        for (; rs < 0; rs += 86400) step_date(ry, rm, rd, -1);
        pass_.Rise = {JD_, az_, el_, sunlit_here()};
        pass_.RiseLocal = {ry, rm, rd, static_cast<int16_t>(rs / 3600), static_cast<int16_t>(rs % 3600 / 60),
                           static_cast<int16_t>(rs % 60)};
        state_ = PassState::Following;
        if (JD_ + 10 * kSecond > endJD_) {
            step_ = clamp_seconds(nint((endJD_ - JD_) * 86400.0));
        } else {
            step_ = 30;
            az0_ = az_;
        }
        secs_ += step_;
    } else if (ok) {
        step_ = -static_cast<int32_t>(std::abs(nint(step_ / 2.0)));
        secs_ += step_;
    } else {
        if (step_ > 1) step_ = std::min(2 * step_, cap_);
        else if (step_ < 0) step_ = static_cast<int32_t>(nint(step_ / 2.0));
        else step_ = 10;
        secs_ += std::abs(step_);
    }
    return bookkeeping();
}

PassSearch::Next PassSearch::rise() {
    state_ = PassState::LightingStart;
    step_ = 0;
    return lighting_start();
}

PassSearch::Next PassSearch::set_found() {
    if (lighting_ok()) return accept();
    state_ = PassState::LightingEnd;
    hiJD_ = JD_;
    loJD_ = riseJD_;
    return midpoint();
}

PassSearch::Next PassSearch::following() {
    if (std::abs(step_) <= 1) return set_found();
    if (step_ < 0) {
        step_ = static_cast<int32_t>(nint(step_ / 2.0));
    } else if (az0_ == -500) {
        step_ = step_ == predStep_ ? 60 : std::min(2 * step_, clamp_seconds(nint(6 * period_)));
    } else {
        // Time to the set from the arc still to run inside the visibility circle.
        const double degToRad = ANGLECONST.DegToRad;
        const auto& st = sat_.State;
        const double r = std::sqrt(st.X * st.X + st.Y * st.Y + st.Z * st.Z);
        const double e = el_ * degToRad, e0 = prevEl_ * degToRad, m = site_.MinElev * degToRad;
        const double lam = acos_clamped(std::cos(e) / r) - e;
        const double lamM = acos_clamped(std::cos(m) / r) - m;
        az_ = azimuth(look_);
        const double sigma = acos_clamped(std::sin(e) * std::sin(e0) +
                                          std::cos(e0) * std::cos(e) * std::cos((az_ - az0_) * degToRad));
        int32_t t = 0;
        if (sigma > 0) {  // a satellite that has not moved on the sky gives no prediction
            const double x = (e - e0) * lam / sigma;
            const double d = x + std::sqrt(std::max(0.0, x * x - lam * lam + lamM * lamM));
            t = clamp_seconds(d / ANGLECONST.TwoPi * period_ * 60.0);
        }
        step_ = std::max<int32_t>(30, std::min<int32_t>(t, 1800));
        predStep_ = step_;
        az0_ = -500;
    }
    return forward_to_end();
}

// After the culmination of a long pass: a scan over the pass at a minute or finer for an elevation
// above the one found (a second maximum, as HEO and GTO passes can have). When there is one, the
// culmination is bisected again around it.
bool PassSearch::higher_peak() {
    if (peakChecked_ || setJD_ - riseJD_ < kLongPassDays) return false;
    peakChecked_ = true;
    const SatStateRec saved = sat_.State;
    const double savedTs = ts_, savedPrevTs = prevTs_, savedFullTs = lastFullTs_;
    const double stepDays = std::max(60.0 * kSecond, (setJD_ - riseJD_) / 240.0);
    double bestEl = el_ + 1e-3, bestJD = 0;
    for (double jd = riseJD_ + stepDays; jd < setJD_; jd += stepDays) {
        const double lst = LOCALSIDEREAL(jd, (jd - day0_) * 360.0, site_.SiteLong);
        PROPAGATE(sat_, iflag_, (jd - epochJD_) * 1440.0, ierr_);
        if (ierr_ != 0) break;
        const auto& st = sat_.State;
        const double e = look_at(st.X, st.Y, st.Z, lst).el;
        if (e > bestEl) bestEl = e, bestJD = jd;
    }
    if (bestJD == 0 || ierr_ != 0) {
        // The culmination found is the highest: back to its state.
        ierr_ = 0;
        sat_.State = saved;
        ts_ = savedTs, prevTs_ = savedPrevTs, lastFullTs_ = savedFullTs;
        return false;
    }
    lastFullTs_ = -1e10;  // the state is the scan's: propagate afresh at the next instant
    loJD_ = std::max(riseJD_, bestJD - stepDays);
    hiJD_ = std::min(setJD_, bestJD + stepDays);
    return true;
}

void PassSearch::fill_peak() {
    az_ = azimuth(look_);
    const auto& st = sat_.State;
    int16_t y, mo, d, h, m, s;
    double hrs;
    FINDDATE(JD_ + site_.ZoneDeg / 360.0, y, mo, d, hrs);
    HRSTOHMS(hrs, h, m, s);
    if (h == 24) h = 0;
    pass_.Peak = {JD_, az_, el_, sunlit_here()};
    pass_.PeakLocal = {y, mo, d, h, m, s};
    if (h == 0 && hrs > 12.0) step_date(pass_.PeakLocal.Year, pass_.PeakLocal.Month, pass_.PeakLocal.Day, 1);
    pass_.PeakRangeKm = range_ * site_.EarthRadius;
    pass_.PeakPhaseDeg = 0.0;
    if (!sky_.Sun.empty()) {
        // The Sun-satellite-observer angle.
        double sx, sy, sz;
        sky_.Sun.at(JD_, sx, sy, sz);
        const double th = lst_ * ANGLECONST.DegToRad;
        const double rc = site_.SiteRadius * site_.CosGeoc;
        const double ox = rc * std::cos(th), oy = rc * std::sin(th), oz = site_.SiteRadius * site_.SinGeoc;
        const double ax = sx - st.X, ay = sy - st.Y, az = sz - st.Z, bx = ox - st.X, by = oy - st.Y, bz = oz - st.Z;
        const double c = (ax * bx + ay * by + az * bz) / (std::hypot(ax, ay, az) * std::hypot(bx, by, bz));
        pass_.PeakPhaseDeg = std::acos(std::clamp(c, -1.0, 1.0)) * ANGLECONST.RadToDeg;
    }
    pass_.ZoneHours = site_.Zone;
    pass_.ClockHours = site_.ZoneDeg / 15.0;
    if (site_.NamedZone) {
        // Summer time: the zone and the clock readings are those of the pass's own instants.
        pass_.ZoneHours = ZONEHOURS(JD_);
        pass_.ClockHours = SETTINGS.LocalStart ? pass_.ZoneHours : 0.0;
        auto at = [](double jd) { return local_stamp(jd, SETTINGS.LocalStart ? ZONEHOURS(jd) * 15.0 : 0.0); };
        pass_.RiseLocal = at(pass_.Rise.JD);
        pass_.PeakLocal = at(pass_.Peak.JD);
        pass_.EndLocal = at(pass_.End.JD);
    }
    pass_.EpochJD = epochJD_;
    pass_.Decaying = sat_.Elems.NDot2 * 1440.0 * 1440.0 / ANGLECONST.TwoPi > 1e-4;
}

PassSearch::Next PassSearch::culmination() {
    if (hiJD_ - loJD_ > kSecond) {
        const auto& st = sat_.State;
        const double e1 =
            look_at(st.X + st.XDot / 120.0, st.Y + st.YDot / 120.0, st.Z + st.ZDot / 120.0, lst_ + 0.002089038).el;
        if (e1 > el_) loJD_ = JD_;
        else hiJD_ = JD_;
        return midpoint();
    }
    if (higher_peak()) return midpoint();
    found_ = true;
    fill_peak();
    if (observer_->offer(pass_) == PassAnswer::Accept) return Next::Return;
    set_clock(setJD_ + 4500 * kSecond);
    state_ = PassState::Scanning;
    peakChecked_ = false;
    el_ = -90;
    return bookkeeping();
}

PassSearch::Next PassSearch::stepping_below() {
    const double degToRad = ANGLECONST.DegToRad, R = site_.EarthRadius, minElev = site_.MinElev;
    if (el_ < minElev) {
        if (el_ < prevEl_ && prevEl_ > prevprevEl_) {
            step_ = std::max<int32_t>(4500 - step_, 30);  // never back in time
            el_ = -90;
        } else if (el_ < prevEl_) {
            step_ = 1800;
            state_ = PassState::Scanning;
        } else if (minElev - el_ < 20) {
            if (minElev - prevEl_ < 20 && step_ > 0 && el_ != prevEl_)
                step_ = static_cast<int32_t>(
                    std::clamp<long long>(nint((minElev - el_) * step_ / (el_ - prevEl_)), 10, 1800));
            else
                step_ = 30;
        } else {
            const double X = R * std::sin(el_ * degToRad);
            const double rho = std::sqrt(std::max(0.0, X * X + diff2_)) - X;
            const double lam = acos_clamped((sum2_ - rho * rho) * k_);
            step_ = std::max<int32_t>(1, clamp_seconds((lam - lamMin_) / maxRate_));
        }
    } else {
        const auto& st = sat_.State;
        const double r1 =
            look_at(st.X + st.XDot / 60.0, st.Y + st.YDot / 60.0, st.Z + st.ZDot / 60.0, lst_ + 0.004178076).r;
        if (r1 >= range_) step_ = 1800;
        else step_ = static_cast<int32_t>(std::clamp((range_ - site_.RangeLimit) / (range_ - r1), 30.0, 1800.0));
    }
    secs_ += step_;
    return bookkeeping();
}

PassSearch::Next PassSearch::site_failure() {
    if (state_ == PassState::RiseBisection) {
        // The site turned acceptable (dark, or light) between here and the visible instant: the rise is
        // bisected on to the first acceptable second, as for an instant below the horizon.
        step_ = std::max<int32_t>(1, static_cast<int32_t>(nint(std::abs(step_) / 2.0)));
        secs_ += step_;
    } else if (state_ == PassState::Following) {
        step_ = -std::max<int32_t>(1, static_cast<int32_t>(nint(std::abs(step_) / 2.0)));
        secs_ += step_;
    } else {
        prevEl_ = -100;
        state_ = PassState::Scanning;
        secs_ += std::abs(sunAlt_) > 1 ? static_cast<int32_t>(std::abs(sunAlt_) * 240) : 30;
    }
    return Next::Bottom;
}

// One instant: the site, the satellite's direction, and the state's response.
PassSearch::Next PassSearch::evaluate() {
    const auto& L = site_.Lighting;
    lst_ = LOCALSIDEREAL(JD_, u_, site_.SiteLong);
    if (state_ != PassState::Culmination) {
        if (sunNeeded_) sky_.Sun.at(JD_, sx_, sy_, sz_);
        if ((state_ == PassState::Scanning || state_ == PassState::RiseBisection ||
             state_ == PassState::LightingStart || state_ == PassState::Following) &&
            L.SunAtSite) {
            sunAlt_ = SOLARALT(sx_, sy_, sz_, site_.GeocLat, lst_);
            dark_ = site_dark(sunAlt_);
        }
    }
    const bool siteOK = site_ok(L, dark_) || state_ == PassState::WindowOpening ||
                        state_ == PassState::WindowClosed || state_ == PassState::LightingEnd ||
                        state_ == PassState::Culmination;
    if (!siteOK) return site_failure();

    prevTs_ = ts_;
    ts_ = (JD_ - epochJD_) * 1440.0;
    if (std::abs(ts_ - lastFullTs_) < 0.75) {
        KEPLERVECTOR(sat_.State, ts_ - prevTs_);
    } else {
        lastFullTs_ = ts_;
        PROPAGATE(sat_, iflag_, ts_, ierr_);
        if (ierr_ != 0) return Next::Return;
    }
    const auto& st = sat_.State;
    look_ = look_at(st.X, st.Y, st.Z, lst_);
    range_ = look_.r;
    el_ = look_.el;
    if (site_.AllSats) inRange_ = range_ < site_.RangeLimit;
    const bool visible = el_ >= site_.MinElev && inRange_;

    if (!visible) {
        if (state_ == PassState::RiseBisection) {
            step_ = std::max<int32_t>(1, static_cast<int32_t>(nint(std::abs(step_) / 2.0)));
            secs_ += step_;
            return Next::Bottom;
        }
        // Inside a bisection of the culmination or of the lighting end the pass is above the horizon; an
        // instant that is not (an erratic orbit) counts as past the point sought, so that the result
        // stays inside the pass.
        if (state_ == PassState::Culmination || state_ == PassState::LightingEnd) {
            if (hiJD_ - loJD_ <= kSecond) return state_ == PassState::Culmination ? culmination() : accept();
            hiJD_ = JD_;
            return midpoint();
        }
        // Window closed: the satellite had already gone below at the window boundary; its set is
        // bisected back from there as while following.
        if (state_ == PassState::Following || state_ == PassState::WindowClosed) {
            state_ = PassState::Following;
            step_ = -std::max<int32_t>(1, static_cast<int32_t>(nint(std::abs(step_) / 2.0)));
            secs_ += step_;
            return Next::Bottom;
        }
        return stepping_below();
    }
    if (state_ == PassState::Scanning || state_ == PassState::RiseBisection) {
        elapsed_ = clamp_seconds((JD_ - startJD_) * 86400.0);
        if (elapsed_ == 0) return rise();
    }
    switch (state_) {
        case PassState::RiseBisection:
            if (std::abs(step_) <= 1) return rise();
            if (step_ < -1) step_ = std::max({2 * step_, -cap_, -elapsed_});
            else step_ = static_cast<int32_t>(nint(step_ / 2.0));
            secs_ -= std::abs(step_);
            return Next::Bottom;
        case PassState::LightingStart: return lighting_start();
        case PassState::WindowOpening: return rise();
        case PassState::Following: return following();
        case PassState::WindowClosed: return set_found();
        case PassState::LightingEnd:
            if (hiJD_ - loJD_ <= kSecond) return accept();
            if (lighting_ok()) loJD_ = JD_;
            else hiJD_ = JD_;
            return midpoint();
        case PassState::Culmination: return culmination();
        case PassState::Scanning: break;
    }
    state_ = PassState::RiseBisection;
    step_ = -std::min(elapsed_, 30);
    secs_ += step_;
    return Next::Bottom;
}

PassOutcome PassSearch::run(double startJD, double endJD, PassObserver& observer) {
    observer_ = &observer;
    const auto& L = site_.Lighting;
    startJD_ = startJD;
    endJD_ = endJD;
    sunNeeded_ = L.SunCode || L.SunAtSite;
    period_ = sat_.State.Period;
    ierr_ = 0;
    // A period that is not a positive number (a blank or zero mean motion) cannot be searched.
    if (!(period_ > 0) || !std::isfinite(period_)) {
        ierr_ = 1;
        return PassOutcome::Failed;
    }
    cap_ = clamp_seconds(period_ / 3);
    set_clock(startJD);

    const double R = site_.EarthRadius;
    rp_ = sat_.PerigeeRadius;
    const double rp2 = rp_ * rp_;
    sum2_ = rp2 + R * R;
    diff2_ = rp2 - R * R;
    k_ = 0.5 / (R * rp_);
    lamMin_ = 0;
    if (site_.MinElev != 0) {
        const double X = site_.MinElevTerm;
        const double rho = std::sqrt(std::max(0.0, X * X + diff2_)) - X;
        lamMin_ = acos_clamped((sum2_ - rho * rho) * k_);
    }
    maxRate_ = sat_.MaxRate > 0 ? sat_.MaxRate : 1e-3;
    epochJD_ = JULIAN(sat_.State.EpochYear, 1, 0) + sat_.State.EpochDay;
    pass_ = PassRecord{};

    for (;;) {
        // Loop top: day roll, the instant, the time-of-day window.
        day_roll();
        JD_ = day0_ + (secs_ / 240.0 - site_.ZoneDeg) / 360.0;
        u_ = secs_ / 240.0 - site_.ZoneDeg;
        bool evaluateNow = true;
        if (state_ != PassState::LightingEnd) {
            const int32_t z = ((secs_ + site_.ZoneSec) % 86400 + 86400) % 86400;
            bool jump = false;
            if (L.PMOnly && z < 43200) {
                if (state_ == PassState::Following) state_ = PassState::WindowClosed, step_ = -z, jump = true;
                else if (state_ == PassState::RiseBisection)
                    state_ = PassState::WindowOpening, step_ = 43200 - z, jump = true;
                else secs_ = secs_ - z + 43200, prevEl_ = -100, evaluateNow = false;
            } else if (L.AMOnly && z > 43200) {
                if (state_ == PassState::RiseBisection)
                    state_ = PassState::WindowOpening, step_ = 86400 - z, jump = true;
                else if (state_ == PassState::Following)
                    state_ = PassState::WindowClosed, step_ = 43200 - z, jump = true;
                else secs_ = secs_ - z + 86400, prevEl_ = -100, evaluateNow = false;
            }
            if (jump) {
                secs_ += step_;
                JD_ += step_ / 86400.0;
                u_ += step_ / 240.0;
            }
        }
        if (evaluateNow) {
            Next next = Next::Evaluate;
            while (next == Next::Evaluate) next = evaluate();
            if (next == Next::Return) return ierr_ != 0 ? PassOutcome::Failed : PassOutcome::Found;
        }

        // Loop bottom: ESC, the end of the interval.
        if (observer_->abort_requested()) return PassOutcome::Aborted;
        if (JD_ >= endJD_ + 0.5 * kSecond) return PassOutcome::Ended;
    }
}
