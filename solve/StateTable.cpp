/*
 * Numbers distinct byte strings from 0 in the order they arrive. insert probes an open-addressed
 * index slot by slot; a match gives back the held number, while a free slot means the bytes are
 * new, so they go to the last byte block, a record is filled in and the index gets an entry. grow
 * doubles the index from its entries alone, as each carries its 32-bit hash.
 */
#include "solve/StateTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kiemurala::search {

std::string_view StateTable::bytes(std::uint32_t state) const {
    const Record& r = record(state);
    return {blocks_[r.at >> 32].get() + (r.at & 0xFFFFFFFF), r.length};
}

std::pair<std::uint32_t, bool> StateTable::insert(std::string_view bytes, std::uint32_t parent, std::uint16_t move,
                                                  std::uint32_t ticks) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(bytes));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) break;
        const auto held = static_cast<std::uint32_t>(entry);
        // On a match the parent, move and ticks passed in are dropped; taking a shorter way is
        // left to the caller, through reroute.
        if ((entry >> 32) == hash && this->bytes(held - 1) == bytes) return {held - 1, false};
    }

    // A new state: its bytes at the end of the last block, or in a new one.
    if (blocks_.empty() || used_ + bytes.size() > BytesPerBlock) {
        // A state longer than 4 MiB gets a block to itself, so no state is split between blocks.
        const std::size_t size = std::max(BytesPerBlock, bytes.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        blockBytes_ += size;
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, bytes.data(), bytes.size());
    const auto state = static_cast<std::uint32_t>(size_);
    if (size_ % RecordsPerBlock == 0) records_.push_back(std::make_unique<Record[]>(RecordsPerBlock));
    Record& r = record(state);
    r.at = (static_cast<std::uint64_t>(blocks_.size() - 1) << 32) | used_;
    r.length = static_cast<std::uint32_t>(bytes.size());
    r.parent = parent;
    r.move = move;
    r.ticks = ticks;
    used_ += bytes.size();
    ++size_;

    std::size_t slot = hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    // The + 1 keeps the entry of state 0 from reading as a free slot when its hash is 0.
    slots_[slot] = (std::uint64_t{hash} << 32) | (state + 1);
    // At most half full, so a probe meets a free slot and ends: the 513th state turns 1024 slots
    // into 2048.
    if (size_ * 2 > slots_.size()) grow();
    return {state, true};
}

void StateTable::reroute(std::uint32_t state, std::uint32_t parent, std::uint16_t move, std::uint32_t ticks) {
    Record& r = record(state);
    r.parent = parent;
    r.move = move;
    r.ticks = ticks;
}

void StateTable::grow() {
    std::vector<std::uint64_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t entry : slots_) {
        if (entry == 0) continue;
        std::size_t slot = (entry >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = entry;
    }
    slots_.swap(slots);
}

std::size_t StateTable::memoryBytes() const {
    // Growing the index takes the old one and one twice its size at once.
    return blockBytes_ + records_.size() * RecordsPerBlock * sizeof(Record) + 3 * slots_.size() * sizeof(std::uint64_t);
}

}  // namespace kiemurala::search
