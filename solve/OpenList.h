#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The states a search still has to look at, by priority (smallest first) and,
// among equal priorities, by ticks played (most first: the deepest, which for
// a search by ticks plus a lower bound is the nearest to a win). Priorities
// and ticks are small numbers, so a bucket for each keeps this a few
// instructions a state. A bucket is a stack of fixed chunks taken from a
// common pool, so an emptied bucket's room serves the next one.
namespace kiemurala::fast {

class OpenList {
public:
    struct Entry {
        std::uint32_t priority = 0;
        std::uint32_t ticks = 0;
        std::uint32_t state = 0;
    };

    void push(std::uint32_t priority, std::uint32_t ticks, std::uint32_t state);
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // The first entry; the list must not be empty.
    Entry pop();
    // The smallest priority waiting; the list must not be empty.
    std::uint32_t lowest();

    std::size_t memoryBytes() const;

private:
    static constexpr std::size_t ChunkEntries = 252;
    struct Chunk {
        std::uint32_t entries[ChunkEntries];
        std::uint32_t count = 0;
        Chunk* below = nullptr;
    };
    Chunk* freshChunk();
    void settle();

    std::vector<std::vector<Chunk*>> buckets_;  // by priority, then ticks: the top chunk
    std::vector<std::uint32_t> deepest_;        // by priority: no entry has more ticks
    std::uint32_t low_ = 0;                     // no entry has a smaller priority
    std::size_t count_ = 0;
    std::size_t bucketSlots_ = 0;
    std::vector<std::unique_ptr<Chunk>> pool_;
    Chunk* spare_ = nullptr;  // chunks given back, linked by `below`
};

}  // namespace kiemurala::fast
