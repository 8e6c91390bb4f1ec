/*
 * Gives equal situations the same number by packing each into a key of whole words and looking it
 * up in an open-addressed table with linear probing. The keys lie in a block list in order of
 * their numbers, and the table holds only numbers, so it can be rebuilt from the keys at any time.
 * A search step calls after(), which falls back on number() when something in the key may have
 * changed.
 */
#include "solve/SituationBook.h"

#include <algorithm>
#include <cstring>

namespace kiemurala::fast {

// keyShift_ ends as the largest power of two of keys that fits one block, so key() finds a key by
// shift and mask.
SituationBook::SituationBook(std::int32_t winLength, std::size_t foodCount)
    : winLength_(winLength), keyWords_(1 + (foodCount + 63) / 64), key_(keyWords_, 0) {
    while ((keyWords_ << (keyShift_ + 1)) <= BlockList<std::uint64_t>::PerBlock) ++keyShift_;
}

std::uint64_t SituationBook::hash(const std::uint64_t* key) const {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (std::size_t w = 0; w < keyWords_; ++w) {
        h = (h ^ key[w]) * 0x9E3779B97F4A7C15ull;
        // Multiplying carries bits upwards only; the shifts bring them back down, where the slot
        // mask reads.
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

std::uint32_t SituationBook::number(std::size_t length, std::int32_t growth, std::uint32_t shots,
                                    const std::uint64_t* food) {
    // With win length 50, length 47 and growth 9, 3 is kept. The floor of 1 still tells owed
    // growth from none once the length is reached.
    const std::int32_t enough = std::max(winLength_ - static_cast<std::int32_t>(length), 1);
    // A worm is never longer than the field has cells, and no field holds food for 65,535 segments.
    const auto owed = static_cast<std::uint64_t>(std::clamp(growth, 0, std::min(enough, 0xFFFF)));
    key_[0] = (owed << 48) | (std::uint64_t{length & 0xFFFF} << 32) | shots;
    std::copy(food, food + (keyWords_ - 1), key_.begin() + 1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash(key_.data()) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == 0) {
            const auto fresh = static_cast<std::uint32_t>(count_++);
            // A new block begins at each multiple of 2^keyShift_, as key() reckons; no key
            // straddles two.
            if ((fresh >> keyShift_) << keyShift_ == fresh) keys_.startBlock();
            keys_.appendRun(key_.data(), keyWords_);
            slots_[slot] = fresh + 1;
            // With 256 slots the 193rd key doubles the table, so a probe always meets a free slot.
            if (4 * count_ > 3 * slots_.size()) grow();
            return fresh;
        }
        if (std::equal(key_.begin(), key_.end(), key(held - 1)))
            return held - 1;
    }
}

std::uint32_t SituationBook::after(std::uint32_t current, const Moment& from, const TickResult& tick,
                                   std::uint32_t shots) {
    // Most moves change none of it: no growth, nothing eaten, the shots as they were.
    if (!tick.grew && tick.eaten < 0 && tick.man < 0 && shots == from.shots) return current;
    const std::uint64_t* food = from.food.data();
    if (tick.eaten >= 0 || tick.man >= 0) {
        food_ = from.food;
        if (tick.eaten >= 0) clearBit(food_.data(), static_cast<std::size_t>(tick.eaten));
        if (tick.man >= 0) clearBit(food_.data(), static_cast<std::size_t>(tick.man));
        food = food_.data();
    }
    return number(static_cast<std::size_t>(tick.length), tick.growth, shots, food);
}

void SituationBook::grow() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    // The keys are all different, so none need comparing, and numbers already given out stay
    // valid.
    for (std::size_t n = 0; n < count_; ++n) {
        std::size_t slot = hash(key(static_cast<std::uint32_t>(n))) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = static_cast<std::uint32_t>(n + 1);
    }
    slots_.swap(slots);
}

}  // namespace kiemurala::fast
