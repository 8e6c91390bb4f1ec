/*
 * Entries sit on stacks of chunks, one stack for each priority and tick count. push keeps low_ and
 * deepest_ true as bounds, and settle moves them to a real entry only when pop or lowest asks. A
 * slot that is not null holds at least one entry, because pop unlinks a chunk as it empties.
 * Chunks stay in pool_ and are used again through spare_.
 */
#include "solve/OpenList.h"

namespace kiemurala::fast {

OpenList::Chunk* OpenList::freshChunk() {
    if (spare_ != nullptr) {
        Chunk* chunk = spare_;
        spare_ = chunk->below;
        chunk->count = 0;
        chunk->below = nullptr;
        return chunk;
    }
    pool_.push_back(std::make_unique<Chunk>());
    return pool_.back().get();
}

void OpenList::push(std::uint32_t priority, std::uint32_t ticks, std::uint32_t state) {
    if (priority >= buckets_.size()) {
        buckets_.resize(priority + 1);
        deepest_.resize(priority + 1, 0);
    }
    std::vector<Chunk*>& byTicks = buckets_[priority];
    if (ticks >= byTicks.size()) {
        bucketSlots_ += ticks + 1 - byTicks.size();
        byTicks.resize(ticks + 1, nullptr);
    }
    Chunk*& top = byTicks[ticks];
    if (top == nullptr || top->count == ChunkEntries) {
        Chunk* chunk = freshChunk();
        chunk->below = top;
        top = chunk;
    }
    top->entries[top->count++] = state;
    if (ticks > deepest_[priority]) deepest_[priority] = ticks;
    // Pops may leave low_ behind, so a push into an empty list sets it outright: from 5, a push at
    // 9 moves it up to 9.
    if (count_ == 0 || priority < low_) low_ = priority;
    ++count_;
}

// Walks deepest down and low_ up to the first slot in use, giving up a priority's slots once none
// is. Nothing stops low_ at the last bucket, so an entry must be waiting.
void OpenList::settle() {
    for (;; ++low_) {
        std::vector<Chunk*>& byTicks = buckets_[low_];
        std::uint32_t& deepest = deepest_[low_];
        for (; !byTicks.empty(); --deepest) {
            if (deepest < byTicks.size() && byTicks[deepest] != nullptr) return;
            if (deepest == 0) {
                bucketSlots_ -= byTicks.size();
                std::vector<Chunk*>().swap(byTicks);
                break;
            }
        }
    }
}

std::uint32_t OpenList::lowest() {
    settle();
    return low_;
}

OpenList::Entry OpenList::pop() {
    settle();
    Chunk*& top = buckets_[low_][deepest_[low_]];
    const Entry entry{low_, deepest_[low_], top->entries[--top->count]};
    if (top->count == 0) {
        // Emptied: back to the pool.
        Chunk* empty = top;
        top = empty->below;
        empty->below = spare_;
        spare_ = empty;
    }
    --count_;
    return entry;
}

std::size_t OpenList::memoryBytes() const {
    return pool_.size() * (sizeof(Chunk) + sizeof(std::unique_ptr<Chunk>)) + bucketSlots_ * sizeof(Chunk*) +
           buckets_.size() * (sizeof(std::vector<Chunk*>) + sizeof(std::uint32_t));
}

}  // namespace kiemurala::fast
