#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/FieldWalks.h"
#include "solve/PackedState.h"

// Whether a worm has room to go on living: the cells its head can reach, each
// counted only if the body has left it by the time the head could get there.
// A planner that leaves the worm with less room than its length in a pocket
// has most likely walked it into a trap.
namespace kiemurala::fast {

class RoomToMove {
public:
    explicit RoomToMove(const FieldWalks& walks);

    // At least `enough` cells within reach of the moment's head, the walls
    // (bricks that last, men) as they are.
    bool atLeast(const Moment& moment, const Walls& walls, std::size_t enough);

private:
    const FieldWalks& walks_;
    std::vector<std::uint32_t> stamp_ = std::vector<std::uint32_t>(BoardCells, 0);
    std::vector<std::uint32_t> freedAt_ = std::vector<std::uint32_t>(BoardCells, 0);  // by stamp
    std::vector<std::uint32_t> bodyStamp_ = std::vector<std::uint32_t>(BoardCells, 0);
    std::uint32_t current_ = 0;
    std::vector<std::pair<Cell, std::uint32_t>> front_;
};

}  // namespace kiemurala::fast
