// The pass search engine: one search of one satellite over one interval, with every piece of state it
// needs in one object, so that several searches (one per worker thread) can run at once.
#pragma once

#include <cstdint>
#include <vector>

#include "sgp/satmodel.h"
#include "state/constants.h"
#include "state/settings.h"
#include "tracks/hermite.h"
#include "tracks/passrecord.h"
#include "tracks/skytable.h"

// What a search reads of the site and the settings, taken once before it (or before a whole
// all-satellite search) from the shared records, with the site's sines and cosines worked out.
struct PassSite {
    double GeocLat = 0.0;  // degrees
    double SinGeoc = 0.0, CosGeoc = 1.0;
    double SinLat = 0.0, CosLat = 1.0;                 // of the latitude the horizon is reckoned from (SITELAT)
    double SiteLong = 0.0;                             // degrees, east positive
    double SiteRadius = 1.0;                           // Earth radii
    double EarthRadius = EarthScaleRec{}.EarthRadius;  // km
    double Zone = 0.0;                                 // hours east of Greenwich
    double ZoneDeg = 0.0;                              // offset of the search's clock from UT, degrees (zs)
    int32_t ZoneSec = 0;                               // seconds to add to the clock for zone time (zsec)
    bool NamedZone = false;    // the zone follows summer time: each pass is stamped at its instant
    double MinElev = 10.0;     // degrees
    double MinElevTerm = 0.0;  // km
    double RangeLimit = 1e9;   // Earth radii, when AllSats
    bool AllSats = false;
    LightingRec Lighting;
};

// The site and settings as the shared records hold them now.
PassSite capture_pass_site();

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

// Satellite positions a search worked out: from the propagator, and interpolated between two of its
// states.
struct PassCounters {
    long Propagated = 0;
    long Interpolated = 0;
    long Ahead = 0;  // propagated ahead of need with others and never used (not among the positions)
    long positions() const { return Propagated + Interpolated; }
};

// The counters of every search of the process added up (each search adds its own when it ends), for the
// benchmarks; reset_pass_search_totals starts again from zero.
PassCounters pass_search_totals();
void reset_pass_search_totals();

class PassSearch {
public:
    // sat: the satellite, loaded (its propagator is initialised by the first propagation, unless
    // propagator_ready says an earlier search left it so); sky: the Sun (needed by the lighting
    // constraints and the record) and Moon over the search interval.
    PassSearch(SatModel& sat, const PassSite& site, const SkyTables& sky, bool propagator_ready = false);

    // Searches from start_jd to end_jd (UT) for the first pass the observer accepts. Found: the pass is
    // in pass(); Failed: the propagator's error code is in error(). One object may run again, later on,
    // with the satellite and the site as they were: what depends only on them is worked out once.
    PassOutcome run(double start_jd, double end_jd, PassObserver& observer);

    const PassRecord& pass() const { return pass_; }
    int16_t error() const { return error_code_; }
    bool offered() const { return offered_; }  // a pass was offered (and, when the search went on, rejected)
    const PassCounters& counters() const { return counters_; }
    // The satellite's propagator is set up, for a later search of the same satellite.
    bool propagator_ready() const { return iflag_ == 0; }


private:
    struct Knot {
        double clock_sec;
        SatPosition state;
    };
    // One instant of the search: where it is, where the satellite is, and how the site sees it.
    struct Sample {
        double clock_sec = 0, jd = 0, lst = 0;
        SatPosition sat;
        double sin_el = 0, range = 0;  // range in Earth radii
        double margin = 0;             // >= 0: above MinElev (and inside the range limit)
        double east = 0, north = 0;    // horizontal components of the line of sight, for the azimuth
        double sin_lst = 0, cos_lst = 1;
        bool exact = false;  // the satellite's position came from the propagator
        bool visible() const { return margin >= 0; }
    };
    // The lighting and time-of-day tests, each true where it lets a pass through.
    struct Lights {
        bool site = true, half_day = true, sun = true, moon = true;
        bool all() const { return site && half_day && sun && moon; }
    };
    struct Stretch {
        int64_t first = 0, last = 0;
        bool found = false;
    };

    void prepare();
    bool take_ahead(double clock_sec, SatPosition& state);
    void propagate_ahead(const double* at, std::size_t n);
    void settle_ahead();
    double jd_at(double clock_sec) const;
    double lst_at(double clock_sec, double jd) const;
    Sample sample(double clock_sec, bool exact = false);
    void look(Sample& s) const;
    double azimuth(const Sample& s) const;
    double elevation(const Sample& s) const;
    double sin_el_rate(const Sample& s) const;
    double sun_altitude(double jd, double lst) const;
    int32_t clock_second(int64_t clock_sec) const;
    void announce_days(int64_t clock_sec);

    enum class ScanEnd { Visible, Ended, Aborted };
    ScanEnd scan(int64_t& t, Sample& found);
    int32_t step_below(const Sample& s, double& el);
    int32_t step_toward(const Sample& s, double& el) const;
    int32_t plane_wait(const Sample& s) const;
    int32_t orbit_wait(const Sample& s) const;
    int32_t along_wait(const Sample& s) const;
    int64_t rise_of(const Sample& v);
    int64_t set_of(const Sample& risen);
    int32_t predicted_set_step(const Sample& r, const Sample& s) const;
    int64_t first_like_hi(const Sample& lo, const Sample& hi);
    Lights lights_at(int64_t clock_sec);
    static bool& light_of(Lights& l, int which);
    bool light_test(int which, int64_t clock_sec);
    int32_t lights_step(int64_t clock_sec);
    Stretch lit_stretch(int64_t rise, int64_t set);
    Sample peak_of(int64_t first, int64_t last);
    Sample rate_root(const Sample& lo, const Sample& hi);
    Sample higher_peak(const Sample& peak, int64_t first, int64_t last);
    void fill_record(const Sample& rise, const Sample& peak, const Sample& end);
    PassPoint point(const Sample& s) const;
    bool sunlit(const Sample& s) const;
    PassOutcome finish(PassOutcome outcome);

    SatModel& sat_;
    const PassSite& site_;
    const SkyTables& sky_;
    PassObserver* observer_ = nullptr;

    // The satellite and the interval.
    double period_min_ = 0, epoch_jd_ = 0;
    int64_t start_sec_ = 0, end_sec_ = 0;  // the interval on the search's clock
    int32_t back_step_cap_ = 0;            // longest step back to a rise, a third of the period (s)
    double perigee_sq_sum_ = 0, perigee_sq_diff_ = 0, law_of_cosines_k_ = 0;  // rp^2 + R^2, rp^2 - R^2, 1/(2 R rp)
    double min_elev_lambda_ = 0;  // earth-central angle at which the perigee is seen at MinElev
    double max_rate_ = 0;         // bound on the angular rate seen from the site, rad/s
    double sin_min_elev_ = 0, cos_min_elev_ = 1, sin_dark_ = 0;
    double hermite_span_ = 0;   // seconds
    double light_step_ = 60;    // seconds between tests of the satellite's lighting
    double apogee_lambda_ = 0;  // earth-central angle at which the apogee is seen at MinElev
    double plane_limit_ = 0;    // sine of that angle and a margin: plane_wait's band
    double plane_rate_ = 0;     // fastest the site crosses the orbit's plane, rad/s (0: not used)
    double orbit_rate_ = 0;     // fastest the satellite moves round its orbit, rad/s

    // The clock: its first midnight (Julian date of the local date at the start) and that date.
    double day0_ = 0, lst0_ = 0;  // and the sidereal time there, degrees
    int16_t year0_ = 0, month0_ = 0, day0_of_month_ = 0;
    int64_t announced_day_ = 0;

    // The scan below the horizon.
    int32_t step_ = 0;
    double prev_el_ = -100, prev_prev_el_ = -100;
    bool have_prev_sample_ = false, have_prev_prev_sample_ = false;
    Sample prev_sample_, prev_prev_sample_;  // the last two samples of the scan
    int64_t site_failed_at_ = -1;            // the last instant the scan skipped for the site, or -1

    std::vector<Sample> pass_samples_;  // the samples that followed the current pass to its set
    std::vector<Knot> knots_;           // propagated states near the current instant, by time
    // The last samples asked for without exact, each with the knots' generation it was worked out in
    // (a new knot may change an interpolation).
    struct Recent {
        Sample sample;
        uint64_t generation = ~uint64_t{0};
    };
    static constexpr int kRecent = 4;
    Recent recent_[kRecent];
    int recent_next_ = 0;
    uint64_t knot_generation_ = 0;
    int16_t iflag_ = 1, error_code_ = 0;
    bool prepared_ = false;
    // States propagated together ahead of the samples that will ask for them.
    static constexpr std::size_t kAhead = 4;
    Knot ahead_[kAhead];
    std::size_t ahead_count_ = 0;
    bool ahead_batch_ = false;  // the vector propagator serves this set
    bool offered_ = false;
    PassCounters counters_;
    PassRecord pass_;
};
