#include "solve/ShotBook.h"

#include <algorithm>

namespace kiemurala::fast {

namespace {

// What the heap takes for a list beyond its own bytes, at the least.
constexpr std::size_t ListOverhead = 16;

std::uint64_t mixWord(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

ShotBook::ShotBook(std::size_t brickCount) {
    Shots field;
    field.bricks.assign(wordsFor(brickCount), 0);
    for (std::size_t i = 0; i < brickCount; ++i) field.bricks[i / 64] |= std::uint64_t{1} << (i % 64);
    number({numberOfEntry(field)});
}

std::uint64_t ShotBook::hashOf(const Shots& shots) const {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (const std::uint64_t word : shots.bricks) h = mixWord(h, word);
    for (const Fireball& ball : shots.fireballs) h = mixWord(h, (std::uint64_t{ball.cell} << 8) | ball.direction);
    return h ^ (h >> 32);
}

std::uint64_t ShotBook::hashOf(const std::uint32_t* entries, std::size_t count) const {
    std::uint64_t h = 0x13198A2E03707344ull ^ count;
    for (std::size_t i = 0; i < count; ++i) h = mixWord(h, entries[i]);
    return h ^ (h >> 32);
}

void ShotBook::grow(std::vector<std::uint32_t>& slots, std::size_t count,
                    const std::function<std::uint64_t(std::uint32_t)>& hashOfNumber) {
    if (4 * count < 3 * slots.size()) return;
    std::vector<std::uint32_t> bigger(slots.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::size_t slot = hashOfNumber(n) & mask;
        while (bigger[slot] != 0) slot = (slot + 1) & mask;
        bigger[slot] = n + 1;
    }
    slots.swap(bigger);
}

std::uint32_t ShotBook::numberOfEntry(const Shots& shots) {
    const std::size_t mask = shotSlots_.size() - 1;
    std::size_t slot = hashOf(shots) & mask;
    for (; shotSlots_[slot] != 0; slot = (slot + 1) & mask)
        if (shots_[shotSlots_[slot] - 1] == shots) return shotSlots_[slot] - 1;
    const auto fresh = static_cast<std::uint32_t>(shots_.size());
    shots_.push_back(shots);
    shots_.back().bricks.shrink_to_fit();
    shots_.back().fireballs.shrink_to_fit();
    shotBytes_ += shots.bricks.size() * sizeof(std::uint64_t) + shots.fireballs.size() * sizeof(Fireball) +
                  (shots.fireballs.empty() ? 1 : 2) * ListOverhead;
    shotSlots_[slot] = fresh + 1;
    grow(shotSlots_, shots_.size(), [&](std::uint32_t n) { return hashOf(shots_[n]); });
    return fresh;
}

std::uint32_t ShotBook::number(const std::vector<std::uint32_t>& entries) {
    const std::size_t mask = setSlots_.size() - 1;
    std::size_t slot = hashOf(entries.data(), entries.size()) & mask;
    for (; setSlots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::span<const std::uint32_t> held = this->entries(setSlots_[slot] - 1);
        if (std::equal(held.begin(), held.end(), entries.begin(), entries.end())) return setSlots_[slot] - 1;
    }
    const auto fresh = static_cast<std::uint32_t>(size());
    setEntries_.insert(setEntries_.end(), entries.begin(), entries.end());
    setStarts_.push_back(static_cast<std::uint32_t>(setEntries_.size()));
    setSlots_[slot] = fresh + 1;
    grow(setSlots_, size(), [&](std::uint32_t n) {
        const std::span<const std::uint32_t> held = this->entries(n);
        return hashOf(held.data(), held.size());
    });
    return fresh;
}

std::size_t ShotBook::memoryBytes() const {
    return shots_.capacity() * sizeof(Shots) + shotBytes_ + shotSlots_.size() * sizeof(std::uint32_t) +
           (setEntries_.capacity() + setStarts_.capacity() + setSlots_.size()) * sizeof(std::uint32_t);
}

}  // namespace kiemurala::fast
