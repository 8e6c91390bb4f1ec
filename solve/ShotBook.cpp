/*
 * Gives equal shots one small number, so that the search can keep and compare numbers instead of
 * bricks and fireballs. Numbering goes in three layers: a set of bricks gets a number, that number
 * with a list of fireballs makes an entry, and a list of entry numbers gets the number that a
 * situation holds. Each layer appends its data to its own storage and finds it again through a
 * hash table of slots, where 0 means empty and n + 1 stands for number n. Numbers are handed out
 * in order of first meeting, and stored data stays as it is.
 */
#include "solve/ShotBook.h"

#include <algorithm>

namespace kiemurala::fast {

namespace {

// The multiplication carries differences upwards only, so the shift folds high bits back down,
// where the slot masks take theirs.
std::uint64_t mixWord(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

// Numbers the untouched field first: every brick standing and no fireballs, as a list of one
// entry. Bits past brickCount stay 0, since brick sets are compared by whole words.
ShotBook::ShotBook(std::size_t brickCount) : brickWordCount_(wordsFor(brickCount)) {
    Shots field;
    field.bricks.assign(brickWordCount_, 0);
    for (std::size_t i = 0; i < brickCount; ++i) field.bricks[i / 64] |= std::uint64_t{1} << (i % 64);
    number({numberOfEntry(field)});
}

std::uint64_t ShotBook::hashOfBricks(const std::uint64_t* words) const {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (std::size_t w = 0; w < brickWordCount_; ++w) h = mixWord(h, words[w]);
    return h ^ (h >> 32);
}

std::uint64_t ShotBook::hashOfEntry(std::uint32_t bricks, std::span<const std::uint16_t> fireballs) const {
    std::uint64_t h = mixWord(0xA4093822299F31D0ull, bricks);
    for (const std::uint16_t ball : fireballs) h = mixWord(h, ball);
    return h ^ (h >> 32);
}

std::uint64_t ShotBook::hashOf(const std::uint32_t* entries, std::size_t count) const {
    std::uint64_t h = 0x13198A2E03707344ull ^ count;
    for (std::size_t i = 0; i < count; ++i) h = mixWord(h, entries[i]);
    return h ^ (h >> 32);
}

// Doubles the table once it is three quarters full: of 1024 slots, 767 numbers leave it alone and
// 768 make it 2048. Doubling keeps the size a power of two, which the masks need, and the empty
// slots left over end every probe. Hashes are worked out again from stored data, so a new item
// must be stored before this is called.
void ShotBook::grow(std::vector<std::uint32_t>& slots, std::size_t count,
                    const std::function<std::uint64_t(std::uint32_t)>& hashOfNumber) {
    if (4 * count < 3 * slots.size()) return;
    std::vector<std::uint32_t> bigger(slots.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (std::uint32_t n = 0; n < count; ++n) {
        // The numbers stand for different items, so a free slot is enough and nothing needs
        // comparing.
        std::size_t slot = hashOfNumber(n) & mask;
        while (bigger[slot] != 0) slot = (slot + 1) & mask;
        bigger[slot] = n + 1;
    }
    slots.swap(bigger);
}

std::uint32_t ShotBook::numberOfBricks(const std::uint64_t* words) {
    // Most shots stepped on shatter nothing: their bricks are the last ones asked for.
    const std::uint64_t* last = brickWords_.data() + std::size_t{lastBricks_} * brickWordCount_;
    // Before the first set is stored there is nothing for lastBricks_ to point at, hence the check
    // of brickSets_.
    if (brickSets_ > 0 && std::equal(last, last + brickWordCount_, words)) return lastBricks_;
    lastBricks_ = findBricks(words);
    return lastBricks_;
}

// The words must not lie inside brickWords_, which may move as it grows.
std::uint32_t ShotBook::findBricks(const std::uint64_t* words) {
    const std::size_t mask = brickSlots_.size() - 1;
    std::size_t slot = hashOfBricks(words) & mask;
    for (; brickSlots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint64_t* held = brickWords_.data() + (brickSlots_[slot] - 1) * brickWordCount_;
        if (std::equal(held, held + brickWordCount_, words)) return brickSlots_[slot] - 1;
    }
    const auto fresh = static_cast<std::uint32_t>(brickSets_++);
    brickWords_.insert(brickWords_.end(), words, words + brickWordCount_);
    brickSlots_[slot] = fresh + 1;
    grow(brickSlots_, brickSets_, [&](std::uint32_t n) { return hashOfBricks(brickWords_.data() + n * brickWordCount_); });
    return fresh;
}

std::uint32_t ShotBook::numberOfEntry(const Shots& shots) {
    const std::uint32_t bricks = numberOfBricks(shots.bricks.data());
    packed_.resize(shots.fireballs.size() + 1);
    // The count leads the run, so its position alone is enough to read it back: two fireballs take
    // three words. The count must fit 16 bits.
    packed_[0] = static_cast<std::uint16_t>(shots.fireballs.size());
    std::transform(shots.fireballs.begin(), shots.fireballs.end(), packed_.begin() + 1, packFireball);
    const std::span<const std::uint16_t> fireballs(packed_.data() + 1, shots.fireballs.size());
    const std::size_t mask = shotSlots_.size() - 1;
    std::size_t slot = hashOfEntry(bricks, fireballs) & mask;
    for (; shotSlots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t held = shotSlots_[slot] - 1;
        // The hash only picks where to start; the comparison decides. The order of fireballs
        // counts too.
        if (entryBricks_[held] == bricks && std::ranges::equal(entry(held).fireballs, fireballs)) return held;
    }
    const auto fresh = static_cast<std::uint32_t>(entryBricks_.size());
    entryBricks_.push_back(bricks);
    fireballAt_.push_back(static_cast<std::uint32_t>(fireballs_.appendRun(packed_.data(), packed_.size())));
    shotSlots_[slot] = fresh + 1;
    grow(shotSlots_, entryBricks_.size(), [&](std::uint32_t n) { return hashOfEntry(entryBricks_[n], entry(n).fireballs); });
    return fresh;
}

void ShotBook::copyEntry(std::uint32_t number, Shots& out) const {
    const ShotsView view = entry(number);
    out.bricks.assign(view.bricks, view.bricks + brickWordCount_);
    out.fireballs.resize(view.fireballs.size());
    std::transform(view.fireballs.begin(), view.fireballs.end(), out.fireballs.begin(), unpackFireball);
}

std::uint32_t ShotBook::number(const std::vector<std::uint32_t>& entries) {
    const std::size_t mask = setSlots_.size() - 1;
    std::size_t slot = hashOf(entries.data(), entries.size()) & mask;
    for (; setSlots_[slot] != 0; slot = (slot + 1) & mask) {
        // The parameter hides the method of the same name, hence this->.
        const std::span<const std::uint32_t> held = this->entries(setSlots_[slot] - 1);
        if (std::equal(held.begin(), held.end(), entries.begin(), entries.end())) return setSlots_[slot] - 1;
    }
    const auto fresh = static_cast<std::uint32_t>(size());
    counted_.assign(1, static_cast<std::uint32_t>(entries.size()));
    counted_.insert(counted_.end(), entries.begin(), entries.end());
    setAt_.push_back(static_cast<std::uint32_t>(setEntries_.appendRun(counted_.data(), counted_.size())));
    setSlots_[slot] = fresh + 1;
    grow(setSlots_, size(), [&](std::uint32_t n) {
        const std::span<const std::uint32_t> held = this->entries(n);
        return hashOf(held.data(), held.size());
    });
    return fresh;
}

// Tables count by their slots, and the scratch in packed_ and counted_ is left out. The search
// holds this sum against its memory budget.
std::size_t ShotBook::memoryBytes() const {
    return brickWords_.capacity() * sizeof(std::uint64_t) + entryBricks_.memoryBytes() + fireballAt_.memoryBytes() +
           fireballs_.memoryBytes() + setAt_.memoryBytes() + setEntries_.memoryBytes() +
           (brickSlots_.size() + shotSlots_.size() + setSlots_.size()) * sizeof(std::uint32_t);
}

}  // namespace kiemurala::fast
