#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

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

class ShotBook {
public:
    explicit ShotBook(std::size_t brickCount);

    // The number of the shots at every class: one entry for all when they are
    // alike, else one per class. Number 0 is the field's own bricks with nothing in flight.
    std::uint32_t number(const std::vector<std::uint32_t>& entries);
    std::uint32_t numberOfEntry(const Shots& shots);
    std::span<const std::uint32_t> entries(std::uint32_t number) const {
        return {setEntries_.data() + setStarts_[number], setEntries_.data() + setStarts_[number + 1]};
    }
    const Shots& entry(std::uint32_t number) const { return shots_[number]; }

    std::size_t size() const { return setStarts_.size() - 1; }
    std::size_t memoryBytes() const;

private:
    std::uint64_t hashOf(const Shots& shots) const;
    std::uint64_t hashOf(const std::uint32_t* entries, std::size_t count) const;
    // Open addressing over the numbers + 1; 0 free. Grows at three quarters full.
    static void grow(std::vector<std::uint32_t>& slots, std::size_t count,
                     const std::function<std::uint64_t(std::uint32_t)>& hashOfNumber);

    std::vector<Shots> shots_;
    std::vector<std::uint32_t> shotSlots_ = std::vector<std::uint32_t>(64, 0);
    // The sets of entries, one after another; set n is from setStarts_[n] to setStarts_[n + 1].
    std::vector<std::uint32_t> setEntries_;
    std::vector<std::uint32_t> setStarts_{0};
    std::vector<std::uint32_t> setSlots_ = std::vector<std::uint32_t>(64, 0);
    std::size_t shotBytes_ = 0;  // what the entries' own lists take
};

}  // namespace kiemurala::fast
