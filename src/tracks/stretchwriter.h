// The writer of a report searched in stretches: the records of each finished stretch, ordered by rise
// time, go to the report on a thread of their own while the search goes on. One stretch is written at a
// time.
#pragma once

#include <memory>
#include <thread>

#include "tracks/passreport.h"
#include "tracks/timeorder.h"

class StretchWriter {
public:
    explicit StretchWriter(PassReport* report) : report_(report) {}
    ~StretchWriter() { wait(); }
    StretchWriter(const StretchWriter&) = delete;
    StretchWriter& operator=(const StretchWriter&) = delete;

    // Starts on order's records once the stretch before is written; false (and nothing started) when
    // any write so far failed.
    bool write(TimeOrder&& order);
    // Waits for the stretch under way; false once any write failed.
    bool wait();

private:
    PassReport* report_;
    std::unique_ptr<TimeOrder> order_;
    bool ok_ = true;
    std::jthread thread_;
};
