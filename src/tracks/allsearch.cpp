#include "tracks/allsearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "graphics/display.h"
#include "sgp/elements.h"
#include "sgp/selectelems.h"
#include "state/constants.h"
#include "state/fixedtext.h"

namespace {

constexpr std::size_t kSetsPerWorker = 256;  // sets searched ahead of the one the consumer waits for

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

// A search's side of the pass search: no questions, the first pass taken, ESC through the shared flag.
// A search on the main thread itself (one thread) reads the keyboard.
class BatchObserver final : public PassObserver {
public:
    BatchObserver(std::atomic<bool>& abort, bool keyboard) : abort_(abort), keyboard_(keyboard) {}
    // The keyboard is read at the first step and every 256th after it: the search asks at every step,
    // and reading the keyboard costs far more than a step.
    bool abort_requested() override {
        if (keyboard_ && (steps_++ & 255) == 0 && esc_pressed()) abort_ = true;
        return abort_.load(std::memory_order_relaxed);
    }
    PassAnswer offer(const PassRecord&) override { return PassAnswer::Accept; }

private:
    std::atomic<bool>& abort_;
    bool keyboard_;
    unsigned steps_ = 0;
};

}  // namespace

std::string unusable_reason(const ElementFields& f) {
    if (!(f.MeanMotion > 0) || !std::isfinite(f.MeanMotion)) return "mean motion blank or zero";
    if (!(f.Ecc >= 0 && f.Ecc < 1)) return "eccentricity not below 1";
    return {};
}

void search_set(SetJob& job, const SearchPlan& plan, const PassReport* formatter, std::atomic<bool>& abort,
                bool keyboard) {
    const ElementEntry& entry = *job.Entry;
    if (!entry.Error.empty()) return;
    job.Unusable = unusable_reason(entry.Fields);
    if (!job.Unusable.empty()) return;
    job.Set = convert_elements(entry.Fields);
    select_set(job.Model, job.Set);
    job.Searched = worth_searching(job.Model, plan.MaxAlt, plan.MinElevTerm, plan.GeocLat);
    if (!job.Searched) return;
    BatchObserver observer(abort, keyboard);
    // From the start of the window, each next search 1.2 h after the end of the pass before, until the
    // window is used up, ESC, or a propagator error.
    double jd = plan.StartJD, hours = plan.Hours;
    const std::string norad(trim_blanks(entry.Catalogue));
    // One search object for the set: each run starts afresh but keeps its buffers.
    PassSearch search(job.Model, plan.Site, plan.Sky);
    while (hours > 0) {
        const PassOutcome outcome = search.run(jd, jd + hours / 24.0, observer);
        if (outcome == PassOutcome::Failed) job.Error = search.error();
        if (outcome != PassOutcome::Found) return;
        PassRecord pass = search.pass();
        pass.Norad = norad;
        pass.Name = entry.Name;
        if (formatter) {
            const std::size_t before = job.Records.size();
            formatter->format_to(job.Records, pass);
            job.RecordSizes.push_back(job.Records.size() - before);
        }
        jd = pass.Rise.JD;
        hours = (pass.End.JD - pass.Rise.JD) * 24.0;
        jd += (hours + 1.2) / 24.0;  // the next search starts 1.2 h after this pass
        hours = (plan.EndJD - jd) * 24.0;
        job.Passes.push_back(std::move(pass));
    }
}

SearchPool::SearchPool(const std::vector<ElementEntry>& sets, const SearchPlan& plan, const PassReport* formatter,
                       int threads)
    : sets_(sets), plan_(plan), formatter_(formatter), keyboard_(threads <= 1) {
    const std::size_t workers = threads > 1 ? static_cast<std::size_t>(threads) : 0;
    ring_.resize(std::max<std::size_t>(1, workers * kSetsPerWorker));
    done_.assign(ring_.size(), 0);
    for (std::size_t k = 0; k < workers; ++k) workers_.emplace_back([this](std::stop_token s) { work(s); });
}

void SearchPool::work(std::stop_token stop) {
    for (;;) {
        std::size_t i = 0;
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [&] {
                return stop.stop_requested() || taken_ >= sets_.size() || taken_ - handed_ < ring_.size();
            });
            if (stop.stop_requested() || taken_ >= sets_.size()) return;
            i = taken_++;
        }
        SetJob& job = slot(i);
        job = SetJob{};
        job.Entry = &sets_[i];
        search_set(job, plan_, formatter_, escape_, false);
        bool awaited = false;
        {
            std::lock_guard lock(mutex_);
            done_[i % ring_.size()] = 1;
            awaited = i == handed_;
        }
        // Only the set the consumer waits for wakes it; it then takes every set done after it too.
        if (awaited) jobDone_.notify_one();
    }
}

SetJob* SearchPool::next(bool& more) {
    more = handed_ < sets_.size();
    if (!more) return nullptr;
    if (workers_.empty()) {
        SetJob& job = slot(handed_);
        job = SetJob{};
        job.Entry = &sets_[handed_];
        search_set(job, plan_, formatter_, escape_, true);
        return &job;
    }
    std::unique_lock lock(mutex_);
    const std::size_t at = handed_ % ring_.size();
    if (!jobDone_.wait_for(lock, std::chrono::milliseconds(20), [&] { return done_[at] != 0; })) return nullptr;
    return &ring_[at];
}

void SearchPool::release() {
    {
        std::lock_guard lock(mutex_);
        done_[handed_ % ring_.size()] = 0;
        ++handed_;
    }
    workReady_.notify_one();
}

void SearchPool::stop() {
    escape_ = true;
    for (auto& w : workers_) w.request_stop();
    workReady_.notify_all();
    workers_.clear();  // joins
}
