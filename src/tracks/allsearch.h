// The search side of the all-satellite search: each set of the element file searched over one window
// by a pool of workers, which also format the report's records, handed back in file order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
};

// One element set of the file and what its search found.
struct SetJob {
    const ElementEntry* Entry = nullptr;  // the set as read, with its error or warnings
    std::string Unusable;                 // why the search cannot use a set that reads ("mean motion zero"), else empty
    ElementSet Set;
    SatModel Model;  // the set loaded (and, after the search, as it left it)
    std::vector<PassRecord> Passes;
    std::string Records;                   // the passes' report records, one after the other
    std::vector<std::size_t> RecordSizes;  // bytes of each
    int16_t Error = 0;                     // propagator error code that ended the set's search, 0 = none
    bool Searched = false;                 // the filters let it through
};

// Why the search cannot use a set that reads, in the words of the element reader's messages; empty
// when it can.
std::string unusable_reason(const ElementFields& f);

// The passes of one set over the plan's window, each formatted by formatter when there is one.
// keyboard: ESC is read here (a search on the main thread); abort: set by ESC, read by every search.
void search_set(SetJob& job, const SearchPlan& plan, const PassReport* formatter, std::atomic<bool>& abort,
                bool keyboard);

// The sets searched by threads workers (none for one thread: next() searches on the caller's thread)
// and handed back in file order. At most a few hundred sets per worker wait to be taken, so memory stays
// bounded however long the file.
class SearchPool {
public:
    SearchPool(const std::vector<ElementEntry>& sets, const SearchPlan& plan, const PassReport* formatter, int threads);
    ~SearchPool() { stop(); }
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    // The next set in file order once searched, or nullptr when it is not done within 20 ms; more:
    // false once every set has been handed back. Each set returned is release()d before the next call.
    SetJob* next(bool& more);
    void release();
    // ESC read by a search on the caller's thread.
    bool escape_seen() const { return escape_ && keyboard_; }
    // Ends the search: the workers finish the set they hold and leave.
    void stop();

private:
    void work(std::stop_token stop);
    SetJob& slot(std::size_t i) { return ring_[i % ring_.size()]; }

    const std::vector<ElementEntry>& sets_;
    const SearchPlan& plan_;
    const PassReport* formatter_;
    bool keyboard_;
    std::vector<SetJob> ring_;
    std::vector<char> done_;  // per ring slot, under mutex_
    std::mutex mutex_;
    std::condition_variable workReady_, jobDone_;
    std::size_t taken_ = 0, handed_ = 0;  // sets taken by workers, sets handed back and released
    std::atomic<bool> escape_{false};
    std::vector<std::jthread> workers_;
};
