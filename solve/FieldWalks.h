#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "solve/Board.h"
#include "solve/FastTick.h"

// Walks on the field, a cell a tick, for a planner that must know how far the
// head is from where it wants to go: round blocks, and round the bricks and men
// that stand in the way at the moment the walk is asked for. The worm's own
// body is left out, for it moves on.
namespace kiemurala::fast {

// What stops a walk besides blocks and the border.
struct Walls {
    const std::uint64_t* bricks = nullptr;  // bricks standing, by number
    const std::uint64_t* food = nullptr;    // the men among the food still there
};

class FieldWalks {
public:
    static constexpr std::uint16_t Far = 0xFFFF;
    static constexpr std::uint32_t NoWay = 0xFFFFFFFF;

    explicit FieldWalks(const Board& board);

    bool wall(Cell cell, const Walls& walls) const {
        if (fixed_[cell] != 0) return true;
        const int brick = board_.brickAt(cell);
        if (brick >= 0) return walls.bricks != nullptr && testBit(walls.bricks, static_cast<std::size_t>(brick));
        const int man = manAt_[cell];
        return man >= 0 && walls.food != nullptr && testBit(walls.food, static_cast<std::size_t>(man));
    }

    // From every cell to the nearest of `goals`, round the walls; kept for
    // the next asker of the same goals and walls, until forget().
    const std::vector<std::uint16_t>& to(const std::vector<Cell>& goals, const Walls& walls);
    // Forgets the walks kept when they are many: what to() gave is then gone.
    void forgetIfMany();

    // From `from` to every cell, where stepping onto a brick of the walls costs
    // `brickCost` ticks more (its shooting) and men and blocks stop the way.
    const std::vector<std::uint32_t>& costsFrom(Cell from, const Walls& walls, std::uint32_t brickCost);
    // After costsFrom: on the cheapest way to the nearest of `goals`, the first
    // brick of the walls, -1 for a way with none, nullopt for no way.
    std::optional<int> firstBrickOnWay(const std::vector<Cell>& goals, const Walls& walls) const;

    // The cells joined to `from` round the walls, counted up to `most`; each
    // is stamped in `stamps` with `stamp`.
    std::size_t region(Cell from, const Walls& walls, std::size_t most, std::vector<std::uint32_t>& stamps,
                       std::uint32_t stamp) const;

private:
    std::uint64_t keyOf(const std::vector<Cell>& goals, const Walls& walls) const;

    const Board& board_;
    std::vector<std::uint64_t> menMask_;
    std::vector<std::uint8_t> fixed_;  // by cell: off the field, or a block
    std::vector<int> manAt_;            // by cell: the man's number among the food, or -1
    std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> kept_;
    std::vector<std::uint32_t> cost_;
    std::vector<std::vector<Cell>> buckets_;
    std::vector<Cell> cameFrom_;
    Cell costsFrom_ = NoCell;
};

}  // namespace kiemurala::fast
