// The pass search engine: one search of one satellite over one interval, with every piece of state it
// needs in one object, so that several searches (one per worker thread) can run at once.
#pragma once

#include <cstdint>

#include "sgp/satmodel.h"
#include "state/astro.h"
#include "state/tracks.h"
#include "tracks/passrecord.h"
#include "tracks/skytable.h"

// What a search reads of the site and the settings, taken once before it (or before a whole
// all-satellite search) from the shared records, with the site's sines and cosines worked out.
struct PassSite {
    double GeocLat = 0.0;              // degrees
    double SinGeoc = 0.0, CosGeoc = 1.0;
    double SinLat = 0.0, CosLat = 1.0;  // of the latitude the horizon is reckoned from (SITELAT)
    double SiteLong = 0.0;             // degrees, east positive
    double SiteRadius = 1.0;           // Earth radii
    double EarthRadius = EarthScaleRec{}.EarthRadius;  // km
    double Zone = 0.0;                 // hours east of Greenwich
    double ZoneDeg = 0.0;              // offset of the search's clock from UT, degrees (zs)
    int32_t ZoneSec = 0;               // seconds to add to the clock for zone time (zsec)
    bool NamedZone = false;            // the zone follows summer time: each pass is stamped at its instant
    double MinElev = 10.0;             // degrees
    double MinElevTerm = 0.0;          // km
    double RangeLimit = 1e9;           // Earth radii, when AllSats
    bool AllSats = false;
    LightingRec Lighting;
};

// The site and settings as the shared records hold them now.
PassSite capture_pass_site();

// The states of the pass-search table.
enum class PassState : int8_t {
    Scanning,       // 0: looking for a visible instant
    RiseBisection,  // 1: bisecting back to the rise
    LightingStart,  // 2: first instant at which the lighting constraints hold
    WindowOpening,  // 3: the time window or the site check opened inside the rise bisection
    Following,      // 4: following the pass to its end
    WindowClosed,   // 5: the time window closed during the pass
    LightingEnd,    // 6: last instant at which the lighting constraints hold
    Culmination,    // 7: bisecting for the highest point
};

enum class PassOutcome { Found, Ended, Aborted, Failed };

// What the caller does with a pass found (interactive searches ask the user).
enum class PassAnswer { Accept, Reject };

// The caller's side of a search: polled at the loop bottom, told of day changes, asked about each pass.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual bool abort_requested() = 0;  // true ends the search (ESC)
    virtual void new_day(int16_t, int16_t, int16_t) {}
    virtual PassAnswer offer(const PassRecord& pass) = 0;
};

class PassSearch {
public:
    // sat: the satellite, loaded (its propagator is initialised by the first propagation); sky: the Sun
    // (needed by the lighting constraints and the record) and Moon over the search interval.
    PassSearch(SatModel& sat, const PassSite& site, const SkyTables& sky);

    // Searches from startJD to endJD (UT) for the first pass the observer accepts. Found: the pass is
    // in pass(); Failed: the propagator's error code is in error().
    PassOutcome run(double startJD, double endJD, PassObserver& observer);

    const PassRecord& pass() const { return pass_; }
    int16_t error() const { return ierr_; }
    bool offered() const { return found_; }  // a pass was offered (and, when the search went on, rejected)

private:
    enum class Next { Bottom, Evaluate, Return };

    // The direction of a geocentric position at sidereal time lst (degrees): elevation and range at once,
    // azimuth on request.
    struct Look {
        double p = 0, q = 0, dz = 0, r = 0, el = 0;
    };
    Look look_at(double x, double y, double z, double lst) const;
    double azimuth(const Look& l) const;

    void set_clock(double jd);
    void day_roll();
    Next evaluate();
    Next site_failure();
    Next stepping_below();
    Next rise();
    Next lighting_start();
    Next following();
    Next set_found();
    Next accept();
    Next culmination();
    Next midpoint();
    Next bookkeeping();
    Next forward_to_end();
    bool lighting_ok();
    bool sunlit_here() const;
    bool higher_peak();
    void fill_peak();

    SatModel& sat_;
    const PassSite& site_;
    const SkyTables& sky_;
    PassObserver* observer_ = nullptr;

    // Constants of the satellite and the interval.
    double period_ = 0, epochJD_ = 0, startJD_ = 0, endJD_ = 0;
    int32_t cap_ = 0;
    double rp_ = 0, sum2_ = 0, diff2_ = 0, k_ = 0, lamMin_ = 0, maxRate_ = 0;
    bool sunNeeded_ = false;

    // The clock: local date, its 0 h Julian date and the seconds of that day.
    int16_t year_ = 0, month_ = 0, day_ = 0;
    double day0_ = 0;
    int32_t secs_ = 0;

    // The search state of the table.
    PassState state_ = PassState::Scanning;
    int32_t step_ = 0, elapsed_ = 0, predStep_ = 0;
    double prevEl_ = -100, prevprevEl_ = -100;
    double riseJD_ = 0, setJD_ = 0, loJD_ = 0, hiJD_ = 0, az0_ = -500;
    int16_t iflag_ = 1, ierr_ = 0;
    double lastFullTs_ = -1e10, ts_ = 0, prevTs_ = 0;
    bool inRange_ = true, dark_ = false, sunlit_ = false, found_ = false, peakChecked_ = false;

    // The instant being evaluated.
    double JD_ = 0, u_ = 0, lst_ = 0, el_ = 0, range_ = 0, az_ = 0;
    Look look_;
    double sx_ = 0, sy_ = 0, sz_ = 0, sunAlt_ = 0;

    PassRecord pass_;
};
