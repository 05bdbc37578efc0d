#include "tracks/timeorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kHead = sizeof(double) + sizeof(uint32_t);

}  // namespace

TimeOrder::TimeOrder(double startJD, double hours, std::size_t held_bytes)
    : startJD_(startJD), daysPerGroup_(std::max(hours, 1.0 / 60.0) / 24.0 / static_cast<double>(kGroups)),
      heldLimit_(held_bytes), groups_(kGroups), chunks_(kGroups) {}

void TimeOrder::add(double riseJD, std::string_view record) {
    // The group is monotonic in the rise time, so ordering each group by rise time orders them all.
    const double g = std::floor((riseJD - startJD_) / daysPerGroup_);
    const std::size_t k = g > 0 ? std::min(static_cast<std::size_t>(g), kGroups - 1) : 0;
    std::string& group = groups_[k];
    const auto size = static_cast<uint32_t>(record.size());
    char head[kHead];
    std::memcpy(head, &riseJD, sizeof riseJD);
    std::memcpy(head + sizeof riseJD, &size, sizeof size);
    group.append(head, kHead);
    group.append(record);
    held_ += kHead + record.size();
    if (held_ > heldLimit_ && !spillFailed_) spill();
}

// Every group's records go to the end of the scratch file as one chunk each. Should the file fail,
// the records stay in memory and no more spills are tried.
void TimeOrder::spill() {
    if (!scratch_) {
        scratch_.reset(std::tmpfile());
        if (!scratch_) {
            spillFailed_ = true;
            return;
        }
    }
    ++spills_;
    for (std::size_t k = 0; k < kGroups; ++k) {
        std::string& group = groups_[k];
        if (group.empty()) continue;
        if (std::fseek(scratch_.get(), scratchEnd_, SEEK_SET) != 0 ||
            std::fwrite(group.data(), 1, group.size(), scratch_.get()) != group.size()) {
            spillFailed_ = true;
            return;
        }
        chunks_[k].push_back({scratchEnd_, group.size()});
        scratchEnd_ += static_cast<long>(group.size());
        held_ -= group.size();
        group.clear();  // its room is kept for the records to come
    }
}

bool TimeOrder::write_to(const std::function<bool(std::string_view)>& write) {
    struct Item {
        double JD;
        std::size_t at, size;
    };
    std::string bytes;
    std::vector<Item> items;
    for (std::size_t k = 0; k < kGroups; ++k) {
        bytes.clear();
        for (const Chunk& c : chunks_[k]) {
            const std::size_t at = bytes.size();
            bytes.resize(at + c.size);
            if (std::fseek(scratch_.get(), c.offset, SEEK_SET) != 0 ||
                std::fread(bytes.data() + at, 1, c.size, scratch_.get()) != c.size)
                return false;
        }
        bytes += groups_[k];
        std::string().swap(groups_[k]);
        items.clear();
        for (std::size_t p = 0; p + kHead <= bytes.size();) {
            Item item{};
            uint32_t size = 0;
            std::memcpy(&item.JD, bytes.data() + p, sizeof item.JD);
            std::memcpy(&size, bytes.data() + p + sizeof item.JD, sizeof size);
            item.at = p + kHead;
            item.size = size;
            items.push_back(item);
            p = item.at + size;
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.JD < b.JD; });
        for (const Item& item : items)
            if (!write(std::string_view(bytes).substr(item.at, item.size))) return false;
    }
    // The store is empty again, its scratch file to be written over from the start.
    for (auto& c : chunks_) c.clear();
    scratchEnd_ = 0;
    held_ = 0;
    return true;
}
