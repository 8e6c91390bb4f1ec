#include "solve/StateStore.h"

#include <algorithm>
#include <cstring>

namespace kiemurala::fast {

namespace {

constexpr std::uint32_t NumberMask = (std::uint32_t{1} << StateStore::NumberBits) - 1;

std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> (64 - (32 - StateStore::NumberBits))) << StateStore::NumberBits;
}

}  // namespace

StateStore::StateStore(std::size_t recordBytes) : recordBytes_(recordBytes) {}

std::uint64_t StateStore::hash(const std::uint8_t* bytes, std::size_t size) {
    if (size <= 16) {
        // Most states: two words, the bytes past the record read as zero.
        std::uint64_t words[3] = {0, 0, 0};
        std::memcpy(words, bytes, size);
        std::uint64_t h = (words[0] ^ 0x243F6A8885A308D3ull) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        h *= 0x94D049BB133111EBull;
        return h ^ (h >> 32);
    }
    std::uint64_t h = 0x243F6A8885A308D3ull ^ size;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes + at, size - at);
    h = (h ^ rest) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

std::pair<std::uint32_t, bool> StateStore::find(const std::uint8_t* bytes, std::uint64_t hash) {
    lastHash_ = hash;
    const std::uint32_t tag = tagOf(lastHash_);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(lastHash_) & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0) break;
        if ((entry & ~NumberMask) != tag) continue;
        const std::uint32_t held = (entry & NumberMask) - 1;
        if (std::memcmp(this->bytes(held), bytes, recordBytes_) == 0) return {held, false};
    }
    freeSlot_ = slot;
    return {0, true};
}

std::uint32_t StateStore::add(const std::uint8_t* bytes, std::uint32_t parent, std::uint32_t ticks) {
    const auto state = static_cast<std::uint32_t>(size_);
    if (size_ % PerBlock == 0) {
        // Left unset: every record is written before it is read.
        blocks_.emplace_back(new std::uint8_t[PerBlock * recordBytes_]);
        parents_.emplace_back(new std::uint32_t[PerBlock]);
        ticks_.emplace_back(new std::uint16_t[PerBlock]);
    }
    std::memcpy(blocks_.back().get() + (size_ % PerBlock) * recordBytes_, bytes, recordBytes_);
    parents_.back()[size_ % PerBlock] = parent;
    ticks_.back()[size_ % PerBlock] = static_cast<std::uint16_t>(ticks & TickMask);
    ++size_;
    slots_[freeSlot_] = tagOf(lastHash_) | (state + 1);
    if (size_ * 5 > slots_.size() * 4) growIndex();
    return state;
}

void StateStore::rewrite(std::size_t recordBytes,
                         const std::function<void(const std::uint8_t*, std::uint8_t*)>& convert) {
    // A block at a time, so that the old records and the new take no more than a block more together.
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[PerBlock * recordBytes]);
        const std::size_t held = std::min(PerBlock, size_ - b * PerBlock);
        for (std::size_t i = 0; i < held; ++i)
            convert(blocks_[b].get() + i * recordBytes_, block.get() + i * recordBytes);
        blocks_[b] = std::move(block);
    }
    recordBytes_ = recordBytes;
    std::fill(slots_.begin(), slots_.end(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t state = 0; state < size_; ++state) {
        const std::uint64_t h = hash(bytes(state), recordBytes_);
        std::size_t slot = static_cast<std::size_t>(h) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = tagOf(h) | (state + 1);
    }
}

void StateStore::setExpanded(std::uint32_t state, bool on) {
    std::uint16_t& t = ticks_[state / PerBlock][state % PerBlock];
    t = static_cast<std::uint16_t>(on ? t | Expanded : t & TickMask);
}

void StateStore::reroute(std::uint32_t state, std::uint32_t parent, std::uint32_t ticks) {
    parents_[state / PerBlock][state % PerBlock] = parent;
    ticks_[state / PerBlock][state % PerBlock] = static_cast<std::uint16_t>(ticks & TickMask);
}

void StateStore::growIndex() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    // A batch at a time: its slots are asked for first, and wait for memory together.
    constexpr std::uint32_t Batch = 16;
    std::uint64_t hashes[Batch];
    for (std::uint32_t first = 0; first < size_; first += Batch) {
        const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::size_t>(size_, first + Batch));
        for (std::uint32_t state = first; state < end; ++state) {
            hashes[state - first] = hash(bytes(state), recordBytes_);
            __builtin_prefetch(&slots[static_cast<std::size_t>(hashes[state - first]) & mask]);
        }
        for (std::uint32_t state = first; state < end; ++state) {
            const std::uint64_t h = hashes[state - first];
            std::size_t slot = static_cast<std::size_t>(h) & mask;
            while (slots[slot] != 0) slot = (slot + 1) & mask;
            slots[slot] = tagOf(h) | (state + 1);
        }
    }
    slots_.swap(slots);
}

std::size_t StateStore::memoryBytes() const {
    const std::size_t blocks =
        blocks_.size() * PerBlock * (recordBytes_ + sizeof(std::uint32_t) + sizeof(std::uint16_t));
    return blocks + slots_.size() * sizeof(std::uint32_t);
}

}  // namespace kiemurala::fast
