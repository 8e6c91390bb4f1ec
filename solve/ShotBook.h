#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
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
    const std::vector<std::uint32_t>& entries(std::uint32_t number) const { return sets_[number]; }
    const Shots& entry(std::uint32_t number) const { return shots_[number]; }

    std::size_t size() const { return sets_.size(); }
    std::size_t memoryBytes() const { return bytes_; }

private:
    std::size_t brickCount_ = 0;
    std::vector<Shots> shots_;
    std::unordered_map<std::string, std::uint32_t> shotNumbers_;
    std::vector<std::vector<std::uint32_t>> sets_;
    std::unordered_map<std::string, std::uint32_t> setNumbers_;
    std::string key_;
    std::size_t bytes_ = 0;
};

}  // namespace kiemurala::fast
