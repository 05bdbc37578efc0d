// Records of an all-satellite search kept until it ends, to be written by rise time. The sets are
// searched one after another, each over the whole window, so any record may still be preceded by one
// to come: the store holds them all, in groups by their rise time, and sends what it holds beyond a
// limit to a scratch file, group by group, so that the memory held stays near that limit (twice it, with
// the room the groups keep) however long the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TimeOrder {
public:
    static constexpr std::size_t kHeldBytes = std::size_t{8} << 20;

    // Rise times from startJD over hours; held_bytes: the bytes kept in memory before a spill.
    TimeOrder(double startJD, double hours, std::size_t held_bytes = kHeldBytes);

    void add(double riseJD, std::string_view record);

    // Every record by rise time, those of one instant in the order they were added, each passed to
    // write; the store is then empty, to take more. False when write refuses one or the scratch file
    // cannot be read back.
    bool write_to(const std::function<bool(std::string_view)>& write);

    std::size_t held() const { return held_; }
    bool spilled() const { return spills_ > 0; }

private:
    static constexpr std::size_t kGroups = 256;
    struct Chunk {
        long offset;
        std::size_t size;
    };
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    void spill();

    double startJD_, daysPerGroup_;
    std::size_t heldLimit_, held_ = 0;
    int spills_ = 0;
    bool spillFailed_ = false;
    // Per group: its records as they came, each as rise time, length and bytes; the chunks spilled.
    std::vector<std::string> groups_;
    std::vector<std::vector<Chunk>> chunks_;
    std::unique_ptr<std::FILE, Closer> scratch_;
    long scratchEnd_ = 0;
};
