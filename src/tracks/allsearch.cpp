#include "tracks/allsearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>

#include "graphics/display.h"
#include "platform/platform.h"
#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "state/constants.h"
#include "state/fixedtext.h"

namespace {

constexpr std::size_t kSetsPerWorker = 256;  // sets searched ahead of the one the consumer waits for
constexpr int kSpins = 20000;                // looks at a visit not yet done before sleeping (some 10-50 us)

// False when the set cannot be seen from the site: its perigee is above MaxAlt, or its inclination
// keeps it farther from the site's latitude than the earth-central angle at which its apogee is seen
// at MinElev.
bool worth_searching(const SatModel& m, float maxAlt, double minElevTerm, double geocLat) {
    if (m.State.PerigeeHeight > maxAlt) return false;
    const double R = EARTHSCALE.EarthRadius;
    const double e = m.Elems.Ecc;
    const double ra = m.PerigeeRadius * (1 + e) / (1 - e);
    const double X = minElevTerm;
    const double rho = std::sqrt(std::max(0.0, X * X + ra * ra - R * R)) - X;
    const double c = (ra * ra + R * R - rho * rho) / (2 * R * ra);
    const double lamMax = std::acos(std::max(-1.0, std::min(1.0, c))) * ANGLECONST.RadToDeg;
    // The site's distance from the equator counts, north or south.
    return !(std::fabs(m.Elems.Incl * ANGLECONST.RadToDeg) < std::fabs(geocLat) - lamMax);
}

}  // namespace

std::string unusable_reason(const ElementFields& f) {
    if (!(f.MeanMotion > 0) || !std::isfinite(f.MeanMotion)) return "mean motion blank or zero";
    if (!(f.Ecc >= 0 && f.Ecc < 1)) return "eccentricity not below 1";
    return {};
}

bool BatchObserver::abort_requested() {
    // The keyboard is read at the first step and every 256th after it: the search asks at every step,
    // and reading the keyboard costs far more than a step.
    if (keyboard_ && (steps_++ & 255) == 0 && esc_pressed()) abort_ = true;
    return abort_.load(std::memory_order_relaxed);
}

namespace {

// The set read, loaded and checked against the site, at its first visit: false when it is not searched.
bool load_set(SetState& st, const SearchPlan& plan) {
    const ElementEntry& entry = *st.Entry;
    st.Loaded = true;
    st.NextJD = plan.StartJD;
    st.HoursLeft = plan.Hours;
    st.Finished = true;
    if (!entry.Error.empty()) return false;
    st.Unusable = unusable_reason(entry.Fields);
    if (!st.Unusable.empty()) return false;
    st.Set = convert_elements(entry.Fields);
    select_set(st.Model, st.Set);
    st.Searched = worth_searching(st.Model, plan.MaxAlt, plan.MinElevTerm, plan.GeocLat);
    st.Finished = !st.Searched;
    return st.Searched;
}

void add_pass(SetJob& job, double riseJD, PassRecord&& pass, std::string_view record, const SearchPlan& plan,
              const PassReport* formatter) {
    if (formatter) {
        job.Records += record;
        job.RecordSizes.push_back(record.size());
    }
    job.Rises.push_back(riseJD);
    if (plan.KeepPasses) job.Passes.push_back(std::move(pass));
}

}  // namespace

void search_set(SetJob& job, const SearchPlan& plan, const PassReport* formatter, BatchObserver& observer,
                double untilJD) {
    SetState& st = *job.State;
    if (!st.Loaded && !load_set(st, plan)) return;
    if (st.HasHeld) {
        if (st.HeldRiseJD >= untilJD) return;
        st.HasHeld = false;
        add_pass(job, st.HeldRiseJD, PassRecord{}, st.HeldRecord, plan, formatter);
    }
    if (st.Finished) return;
    const ElementEntry& entry = *st.Entry;
    const std::string norad(trim_blanks(entry.Catalogue));
    // One search object for the visit: each run starts afresh but keeps its buffers, and the propagator
    // set up at the set's first visit stays so.
    PassSearch search(st.Model, plan.Site, plan.Sky, st.PropagatorReady);
    // From the start of the window, each next search 1.2 h after the end of the pass before, until the
    // window is used up, ESC, or a propagator error.
    for (;;) {
        const double jd = st.NextJD, hours = st.HoursLeft;
        if (!(hours > 0)) break;
        const PassOutcome outcome = search.run(jd, jd + hours / 24.0, observer);
        st.PropagatorReady = search.propagator_ready();
        if (outcome == PassOutcome::Failed) st.Error = search.error();
        if (outcome == PassOutcome::Aborted) return;  // the search is over anyway
        if (outcome != PassOutcome::Found) break;
        PassRecord pass = search.pass();
        pass.Norad = norad;
        pass.Name = entry.Name;
        const double length = (pass.End.JD - pass.Rise.JD) * 24.0;
        st.NextJD = pass.Rise.JD + (length + 1.2) / 24.0;  // the next search starts 1.2 h after this pass
        st.HoursLeft = (plan.EndJD - st.NextJD) * 24.0;
        std::string record = formatter ? formatter->format(pass) : std::string();
        if (pass.Rise.JD >= untilJD) {
            // Only a plan that keeps no whole passes is searched by stretches.
            st.HeldRiseJD = pass.Rise.JD;
            st.HeldRecord = std::move(record);
            st.HasHeld = true;
            return;
        }
        add_pass(job, pass.Rise.JD, std::move(pass), record, plan, formatter);
    }
    st.Finished = true;
}

SearchPool::SearchPool(const std::vector<const ElementEntry*>& sets, const SearchPlan& plan,
                       const PassReport* formatter, int threads, std::size_t stretches)
    : sets_(sets), plan_(plan), formatter_(formatter), keyboard_(threads <= 1),
      stretches_(plan.KeepPasses || sets.empty() ? 1 : std::max<std::size_t>(1, stretches)),
      total_(sets.size() * stretches_), callerObserver_(escape_, true) {
    const std::size_t workers = threads > 1 ? static_cast<std::size_t>(threads) : 0;
    std::size_t ring = std::max<std::size_t>(1, workers * kSetsPerWorker);
    // With stretches a set keeps its state from one visit to the next: a visit may start only once the
    // set's visit before is handed back, which a ring no longer than the file ensures.
    if (stretches_ > 1) ring = std::min(ring, sets.size());
    ring_.resize(ring);
    done_ = std::make_unique<std::atomic<uint8_t>[]>(ring);
    stateCount_ = stretches_ > 1 ? sets.size() : ring;
    static_assert(alignof(SetState) <= 64);
    states_ = platform::LargeBuffer(stateCount_ * sizeof(SetState));
    made_.assign(stateCount_, 0);
    for (std::size_t k = 0; k < workers; ++k) workers_.emplace_back([this](std::stop_token s) { work(s); });
}

SearchPool::~SearchPool() {
    stop();
    for (std::size_t i = 0; i < stateCount_; ++i)
        if (made_[i]) state_at(i).~SetState();
}

// The last stretch is a quarter as long as the others: what is left to write once the search ends is
// small.
double SearchPool::stretch_end(std::size_t k) const {
    if (k + 1 >= stretches_) return std::numeric_limits<double>::infinity();
    const double length = (plan_.EndJD - plan_.StartJD) / (static_cast<double>(stretches_) - 0.75);
    return plan_.StartJD + length * static_cast<double>(k + 1);
}

// Visit u: set u % sets over stretch u / sets, its output in its ring slot (whose buffers keep their
// room from visit to visit) and its state as the set's last visit left it.
void SearchPool::search(std::size_t u, BatchObserver& observer) {
    SetJob& job = slot(u);
    const std::size_t at = u % stateCount_;
    SetState* st = &state_at(at);
    const std::size_t k = u / sets_.size();
    if (k == 0) {
        if (made_[at]) st->~SetState();
        st = new (st) SetState();
        made_[at] = 1;
        st->Entry = sets_[u % sets_.size()];
    }
    job.State = st;
    job.Stretch = k;
    job.Rises.clear();
    job.Passes.clear();
    job.Records.clear();
    job.RecordSizes.clear();
    search_set(job, plan_, formatter_, observer, stretch_end(k));
}

void SearchPool::work(std::stop_token stop) {
    BatchObserver observer(escape_, false);
    for (;;) {
        const std::size_t u = taken_.fetch_add(1, std::memory_order_relaxed);
        if (u >= total_) return;
        // Room in the ring: the visit that last used the slot has been handed back.
        if (u >= handed_.load(std::memory_order_seq_cst) + ring_.size()) {
            std::unique_lock lock(mutex_);
            workersWaiting_.fetch_add(1, std::memory_order_seq_cst);
            roomFree_.wait(lock, [&] {
                return stop.stop_requested() || stopping_ || u < handed_.load(std::memory_order_seq_cst) + ring_.size();
            });
            workersWaiting_.fetch_sub(1, std::memory_order_relaxed);
        }
        if (stop.stop_requested() || stopping_) return;
        search(u, observer);
        done_[u % ring_.size()].store(1, std::memory_order_seq_cst);
        // Only the visit the consumer waits for wakes it; it then takes every one done after it too.
        if (consumerWaits_.load(std::memory_order_seq_cst) && handed_.load(std::memory_order_seq_cst) == u) {
            std::lock_guard lock(mutex_);
            jobDone_.notify_one();
        }
    }
}

SetJob* SearchPool::next(bool& more) {
    const std::size_t h = handed_.load(std::memory_order_relaxed);
    more = h < total_;
    if (!more) return nullptr;
    if (workers_.empty()) {
        search(h, callerObserver_);
        return &slot(h);
    }
    std::atomic<uint8_t>& done = done_[h % ring_.size()];
    // A visit may take well under a microsecond: the consumer looks again for a while before it sleeps,
    // as a wake-up costs the worker far more than that.
    for (int k = 0; k < kSpins && done.load(std::memory_order_acquire) == 0; ++k) {
    }
    if (done.load(std::memory_order_acquire) == 0) {
        std::unique_lock lock(mutex_);
        consumerWaits_.store(true, std::memory_order_seq_cst);
        const bool ready = jobDone_.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return done.load(std::memory_order_seq_cst) != 0;
        });
        consumerWaits_.store(false, std::memory_order_relaxed);
        if (!ready) return nullptr;
    }
    return &slot(h);
}

void SearchPool::release() {
    const std::size_t h = handed_.load(std::memory_order_relaxed);
    done_[h % ring_.size()].store(0, std::memory_order_relaxed);
    handed_.store(h + 1, std::memory_order_seq_cst);
    // Waiting workers are woken once an eighth of the ring is free again, not for every slot: a wake-up
    // per visit would cost more than many visits.
    const std::size_t step = std::max<std::size_t>(1, ring_.size() / 8);
    if ((h + 1) % step == 0 && workersWaiting_.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard lock(mutex_);
        roomFree_.notify_all();
    }
}

void SearchPool::stop() {
    escape_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& w : workers_) w.request_stop();
    }
    roomFree_.notify_all();
    workers_.clear();  // joins
}
