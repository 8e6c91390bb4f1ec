#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "solve/SearchState.h"
#include "solve/Stepper.h"

namespace kiemurala::search {

// Which state the search looks at next. Only the order of the search depends
// on it, never what the search finds true: a state the guide misjudges is still
// looked at, only later.
//
// A state is first judged by the growth it still has to find (the win length
// less the worm's length and the growth it is owed), then by how far the head
// is from the nearest food that could give it (by a walk on the field that
// goes round blocks and men and through bricks at a price), weighted, plus the
// ticks already played. A man counts as near when the head is near his
// neighbour cells, and nearer for each of them the body already covers. A walk
// through a brick costs the more the longer the worm: its tail must be lined
// up with the brick before the brick can go. So a worm whose body already
// lies so that its tail will point at a brick counts the walk without that
// brick from when it could be gone.
class Guide {
public:
    Guide(const Stepper& stepper, std::int32_t winLength, std::uint32_t interval);

    // Smaller first.
    std::uint64_t priority(const SearchState& state, std::uint32_t ticks);
    // What its walks take in memory, in bytes.
    std::size_t memoryBytes() const;

private:
    static constexpr int Cells = FieldColumns * FieldRows;
    using Distances = std::vector<std::uint16_t>;

    struct Target {
        std::size_t food = 0;     // its place among the stepper's food
        std::int32_t growth = 0;  // what eating it gives
        std::vector<int> goals;   // the cells to reach: the food's own, or a man's neighbours
        bool man = false;
    };

    static int cellOf(Point p) { return (p.x / CellSize - 1) * FieldRows + (p.y / CellSize - 1); }
    // The walks from every cell to each target's goals, with the bricks that are
    // still there: for target t, round them at 2t and through them at 2t + 1.
    const std::vector<Distances>& distancesFor(const Bits& bricks);
    Distances walk(const Target& target, const Bits& bricks, bool throughBricks);
    // The nearest food for a worm, by the walks for `standing` bricks.
    std::uint64_t nearest(const WormState& worm, const Bits& standing);
    // In movement ticks, for a fireball to fly `cells` cells.
    std::uint64_t flight(std::uint64_t cells) const;

    std::int32_t winLength_ = 0;
    std::uint32_t interval_ = 0;
    std::vector<bool> walls_;
    std::vector<bool> blocks_;
    std::vector<int> brickAt_;  // the brick's number on a cell, or -1
    // By cell and direction: the first brick of the field that a fireball shot
    // from a tail there would meet, or -1, and how many cells it flies to it.
    std::vector<int> brickAhead_;
    std::vector<std::uint16_t> cellsAhead_;
    std::vector<std::pair<int, std::uint64_t>> linedUp_;  // scratch: brick, ticks until it goes
    std::vector<Target> targets_;
    std::map<std::vector<std::uint64_t>, std::vector<Distances>> cache_;
    // The walks with the field's own bricks, kept apart from the cache.
    std::vector<Distances> base_;
    std::size_t brickSetsWalked_ = 0;
    // The walk's front, by distance modulo the dearest step.
    std::vector<std::vector<int>> buckets_ = std::vector<std::vector<int>>(16);
    // Cells that the body covers: the stamp of the state being judged.
    std::vector<std::uint32_t> covered_;
    std::uint32_t stamp_ = 0;
};

}  // namespace kiemurala::search
