// Shared records put back as they were: a test fixture holding one leaves them as it found them.
#pragma once

#include <tuple>

namespace vsptest {

// Copies the records when made and writes the copies back into them when it goes out of scope.
template <typename... Rec>
class RestoreOnExit {
public:
    explicit RestoreOnExit(Rec&... recs) : records_(recs...), copies_(recs...) {}
    ~RestoreOnExit() { records_ = copies_; }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    std::tuple<Rec&...> records_;
    std::tuple<Rec...> copies_;
};

}  // namespace vsptest
