#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "solve/BlockList.h"
#include "solve/FastTick.h"

// The shots of a moment, numbered once and named by their number in the
// search's states: which bricks stand and where fireballs fly, at each class
// of phase of the fireball timer (solve/Timers). Most moments share a few of
// them (nothing in flight, the bricks as they are), so the states keep a
// number and this book keeps each set of shots once.
namespace kiemurala::fast {

// The shots at one class of phase.
struct Shots {
    std::vector<std::uint64_t> bricks;  // standing
    std::vector<Fireball> fireballs;    // that can still shatter a brick, oldest first
    friend bool operator==(const Shots&, const Shots&) = default;
};

// A fireball as the book keeps it: its cell and its direction in two bytes.
static_assert(BoardCells <= (1 << 14));
inline std::uint16_t packFireball(const Fireball& ball) {
    return static_cast<std::uint16_t>((ball.cell << 2) | ball.direction);
}
inline Fireball unpackFireball(std::uint16_t packed) {
    return {static_cast<Cell>(packed >> 2), static_cast<std::uint8_t>(packed & 3u)};
}

// One class's shots as the book keeps them, read in place: valid until the book
// next numbers something new.
struct ShotsView {
    const std::uint64_t* bricks = nullptr;     // standing, as many words as the field has bricks for
    std::span<const std::uint16_t> fireballs;  // packed, oldest first
};

class ShotBook {
public:
    explicit ShotBook(std::size_t brickCount);

    // The number of the shots at every class: one entry for all when they are
    // alike, else one per class. Number 0 is the field's own bricks with nothing in flight.
    std::uint32_t number(const std::vector<std::uint32_t>& entries);
    std::uint32_t numberOfEntry(const Shots& shots);
    std::span<const std::uint32_t> entries(std::uint32_t number) const {
        const std::uint32_t* run = setEntries_.run(setAt_[number]);
        return {run + 1, run + 1 + run[0]};
    }
    ShotsView entry(std::uint32_t number) const {
        const std::uint16_t* run = fireballs_.run(fireballAt_[number]);
        return {brickWords_.data() + static_cast<std::size_t>(entryBricks_[number]) * brickWordCount_,
                {run + 1, run + 1 + run[0]}};
    }
    // The same, as shots of its own to step on.
    void copyEntry(std::uint32_t number, Shots& out) const;
    Shots entryCopy(std::uint32_t number) const {
        Shots out;
        copyEntry(number, out);
        return out;
    }

    std::size_t size() const { return setAt_.size(); }
    std::size_t memoryBytes() const;

private:
    std::uint64_t hashOfBricks(const std::uint64_t* words) const;
    std::uint64_t hashOfEntry(std::uint32_t bricks, std::span<const std::uint16_t> fireballs) const;
    std::uint64_t hashOf(const std::uint32_t* entries, std::size_t count) const;
    std::uint32_t numberOfBricks(const std::uint64_t* words);
    std::uint32_t findBricks(const std::uint64_t* words);
    // Open addressing over the numbers + 1; 0 free. Grows at three quarters full.
    static void grow(std::vector<std::uint32_t>& slots, std::size_t count,
                     const std::function<std::uint64_t(std::uint32_t)>& hashOfNumber);

    // Far fewer sets of standing bricks come up than entries: each is kept once,
    // and an entry names its set by number. Its fireballs lie in one run, their
    // count first.
    std::size_t brickWordCount_ = 0;
    std::vector<std::uint64_t> brickWords_;  // set n from n * brickWordCount_
    std::size_t brickSets_ = 0;
    std::uint32_t lastBricks_ = 0;
    std::vector<std::uint32_t> brickSlots_ = std::vector<std::uint32_t>(64, 0);
    BlockList<std::uint32_t> entryBricks_;
    BlockList<std::uint32_t> fireballAt_;
    BlockList<std::uint16_t> fireballs_;
    std::vector<std::uint32_t> shotSlots_ = std::vector<std::uint32_t>(64, 0);
    // The sets of entries, each a run with its count first.
    BlockList<std::uint32_t> setAt_;
    BlockList<std::uint32_t> setEntries_;
    std::vector<std::uint32_t> setSlots_ = std::vector<std::uint32_t>(64, 0);
    std::vector<std::uint16_t> packed_;    // scratch
    std::vector<std::uint32_t> counted_;   // scratch
};

}  // namespace kiemurala::fast
