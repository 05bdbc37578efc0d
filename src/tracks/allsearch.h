// The search side of the all-satellite search: each set of the element file searched over one window
// by a pool of workers, which also format the report's records, handed back in file order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "sgp/elementreader.h"
#include "sgp/satmodel.h"
#include "tracks/passreport.h"
#include "tracks/passsearch.h"
#include "tracks/skytable.h"

// What every search of the call shares, read-only.
struct SearchPlan {
    PassSite Site;
    SkyTables Sky;
    double StartJD = 0, Hours = 0, EndJD = 0;
    float MaxAlt = 0;
    double MinElevTerm = 0, GeocLat = 0;
    bool KeepPasses = true;  // the passes kept whole (to be drawn), not only their rise times and records
};

// What the search of one element set keeps from one visit to the next. A search cut into stretches of
// the window (SearchPool's stretches) visits each set once per stretch.
struct SetState {
    const ElementEntry* Entry = nullptr;  // the set as read, with its error or warnings
    int16_t Error = 0;                    // propagator error code that ended the set's search, 0 = none
    bool Searched = false;                // the filters let it through
    // Where the search goes on: the next search from NextJD over HoursLeft, until the set has no more
    // (Finished); Loaded once the set is loaded and checked.
    bool Loaded = false, Finished = false;
    bool PropagatorReady = false;  // the model's propagator is set up (it need not be again)
    bool HasHeld = false;          // the first pass found beyond a stretch waits for its own: its rise and record
    bool Counted = false;          // counted among the sets with passes
    bool ErrorSaid = false;        // Error shown
    double NextJD = 0, HoursLeft = 0, HeldRiseJD = 0;
    std::string HeldRecord;
    std::string Unusable;  // why the search cannot use a set that reads ("mean motion zero"), else empty
    ElementSet Set;
    SatModel Model;  // the set loaded (and, after the search, as it left it)
};

// One visit of a set: its state, and the passes it found that rose in its stretch.
struct SetJob {
    SetState* State = nullptr;
    std::size_t Stretch = 0;
    std::vector<double> Rises;             // the rise time of each pass
    std::vector<PassRecord> Passes;        // each pass whole, when the plan keeps them
    std::string Records;                   // the passes' report records, one after the other
    std::vector<std::size_t> RecordSizes;  // bytes of each
};

// Why the search cannot use a set that reads, in the words of the element reader's messages; empty
// when it can.
std::string unusable_reason(const ElementFields& f);

// A search's side of the pass search: no questions, the first pass taken, ESC through the shared flag.
// A search on the main thread itself (one thread) reads the keyboard.
class BatchObserver final : public PassObserver {
public:
    BatchObserver(std::atomic<bool>& abort, bool keyboard) : abort_(abort), keyboard_(keyboard) {}
    bool abort_requested() override;
    PassAnswer offer(const PassRecord&) override { return PassAnswer::Accept; }

private:
    std::atomic<bool>& abort_;
    bool keyboard_;
    unsigned steps_ = 0;
};

// The passes of job's set that rise before untilJD, each formatted by formatter when there is one, from
// where the set's last visit left it (the set loaded and checked at its first).
void search_set(SetJob& job, const SearchPlan& plan, const PassReport* formatter, BatchObserver& observer,
                double untilJD);

// The sets searched by threads workers (none for one thread: next() searches on the caller's thread)
// and handed back in file order. With one stretch every set is searched over the whole window in one
// visit, and at most a few hundred sets per worker wait to be taken, so memory stays bounded however
// long the file. With more (for a plan that does not keep whole passes), the window is cut into that
// many stretches, searched one after another: every set over the first, then every set
// over the second, and so on, so that the passes of a stretch are all known once its last set is
// handed back. The sets' states are then kept from stretch to stretch.
class SearchPool {
public:
    SearchPool(const std::vector<const ElementEntry*>& sets, const SearchPlan& plan, const PassReport* formatter,
               int threads, std::size_t stretches = 1);
    ~SearchPool();
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    // The next set in file order once searched, or nullptr when it is not done within 20 ms; more:
    // false once every set of every stretch has been handed back. Each set returned is release()d
    // before the next call.
    SetJob* next(bool& more);
    void release();
    // Visits handed back so far (sets x stretches in all); the instant stretch k ends (infinity for
    // the last).
    std::size_t handed() const { return handed_.load(std::memory_order_relaxed); }
    std::size_t visits() const { return total_; }
    std::size_t stretches() const { return stretches_; }
    double stretch_end(std::size_t k) const;
    // ESC read by a search on the caller's thread.
    bool escape_seen() const { return escape_ && keyboard_; }
    // Ends the search: the workers finish the set they hold and leave.
    void stop();

private:
    void work(std::stop_token stop);
    void search(std::size_t u, BatchObserver& observer);
    SetJob& slot(std::size_t u) { return ring_[u % ring_.size()]; }
    SetState& state_at(std::size_t i) { return reinterpret_cast<SetState*>(states_.data())[i]; }

    const std::vector<const ElementEntry*>& sets_;
    const SearchPlan& plan_;
    const PassReport* formatter_;
    bool keyboard_;
    std::size_t stretches_, total_;  // total: sets x stretches, the visits to hand back
    std::vector<SetJob> ring_;
    // A state per ring slot, or per set with stretches, in room taken at once and made by a set's
    // first visit (in its worker, so that the memory is first touched there, in parallel).
    platform::LargeBuffer states_;
    std::size_t stateCount_ = 0;
    std::vector<char> made_;  // per state: made
    std::unique_ptr<std::atomic<uint8_t>[]>
        done_;  // per ring slot: searched, not yet handed back  // per ring slot: searched, not yet handed back
    // Workers take visits by counting taken_ up; they wait for room in the ring (taken_ - handed_ below
    // its size) and the consumer for the next visit it hands back, each under mutex_ only when it
    // must wait, saying so in its flag first.
    alignas(64) std::atomic<std::size_t> taken_{0};
    alignas(64) std::atomic<std::size_t> handed_{0};
    alignas(64) std::atomic<bool> escape_{false};
    alignas(64) std::atomic<bool> consumerWaits_{false};
    std::atomic<int> workersWaiting_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable roomFree_, jobDone_;
    BatchObserver callerObserver_;
    std::vector<std::jthread> workers_;
};
