// The rise-time store of the all-satellite report: whatever the memory limit, spilled to its scratch
// file or not, records come out by rise time, those of one instant in the order they went in.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tracks/timeorder.h"

namespace {

struct Rec {
    double jd;
    std::string bytes;
};

std::vector<Rec> records() {
    std::mt19937 rng(27);
    std::uniform_int_distribution<int> minute(-30, 7 * 1440 + 30);  // some outside the window
    std::uniform_int_distribution<int> len(0, 120);
    std::vector<Rec> r;
    for (int i = 0; i < 3000; ++i) {
        // Whole minutes, so that many records share an instant.
        const double jd = 2458139.5 + minute(rng) / 1440.0;
        r.push_back({jd, std::to_string(i) + ":" + std::string(static_cast<std::size_t>(len(rng)), 'x') + "\n"});
    }
    return r;
}

TEST(TimeOrder, RecordsComeOutByRiseTimeInTheOrderTheyCameWhateverTheLimit) {
    const std::vector<Rec> in = records();
    std::vector<Rec> expected = in;
    std::stable_sort(expected.begin(), expected.end(), [](const Rec& a, const Rec& b) { return a.jd < b.jd; });
    std::string want;
    for (const Rec& r : expected) want += r.bytes;

    for (const std::size_t limit : {std::size_t{64}, std::size_t{5000}, TimeOrder::kHeldBytes}) {
        TimeOrder order(2458139.5, 168.0, limit);
        std::size_t most = 0;
        for (const Rec& r : in) {
            order.add(r.jd, r.bytes);
            most = std::max(most, order.held());
        }
        EXPECT_EQ(order.spilled(), limit < 100000) << limit;
        // Never more than the limit and the record that crossed it.
        EXPECT_LE(most, limit + 200) << limit;
        std::string got;
        ASSERT_TRUE(order.write_to([&](std::string_view b) {
            got += b;
            return true;
        }));
        EXPECT_EQ(got, want) << limit;
    }
}

TEST(TimeOrder, AWriteRefusedEndsTheOutput) {
    TimeOrder order(2458139.5, 24.0, 64);
    for (int i = 0; i < 50; ++i) order.add(2458139.5 + i / 100.0, "record\n");
    int written = 0;
    EXPECT_FALSE(order.write_to([&](std::string_view) { return ++written < 10; }));
    EXPECT_EQ(written, 10);
}

}  // namespace
