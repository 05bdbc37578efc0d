/*
 * Takes room of at least one huge page from mmap, and smaller requests or a failed map from the
 * heap; mapped_ stays 0 for the heap, which tells release() how to give the room back.
 */
#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::align_val_t kHeapAlign{64};

}  // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) : size_(bytes) {
    if (bytes == 0) return;
    if (bytes >= kHugePage) {
        // A map one huge page longer than needed, cut to whole huge pages on a huge page's boundary.
        const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* map = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map != MAP_FAILED) {
            const auto start = reinterpret_cast<std::uintptr_t>(map);
            // A map starting 0.5 MiB past a boundary loses 1.5 MiB in front and 0.5 MiB behind.
            const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
            if (aligned > start) munmap(map, aligned - start);
            const std::size_t after = kHugePage - (aligned - start);
            if (after > 0) munmap(reinterpret_cast<void*>(aligned + length), after);
            base_ = reinterpret_cast<void*>(aligned);
            // The rounded length, which munmap needs later: 3 MiB asked for maps 4, while size_
            // stays 3.
            mapped_ = length;
            madvise(base_, length, MADV_HUGEPAGE);  // a hint: without huge pages the room is the same
            return;
        }
    }
    base_ = ::operator new(bytes, kHeapAlign);
}

LargeBuffer::~LargeBuffer() { release(); }

// The source is left empty, so its destructor frees nothing.
LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    // Without this test a self-move would free the room it is keeping.
    if (this != &other) {
        release();
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void LargeBuffer::release() {
    if (base_ == nullptr) return;
    // Memory from aligned new must go back with the same alignment.
    if (mapped_ > 0) munmap(base_, mapped_);
    else ::operator delete(base_, kHeapAlign);
    base_ = nullptr;
    size_ = mapped_ = 0;
}

}  // namespace platform
