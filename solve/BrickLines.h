#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/Board.h"

// The bricks a fireball meets on its way, laid out once per field: from a
// cell, in a direction, up to the first block or the border. A fireball is
// tested only after it has moved, so the brick on its own cell is not among
// them; the bricks beyond a standing one are, since that one may be gone.
namespace kiemurala::fast {

class BrickLines {
public:
    explicit BrickLines(const Board& board);

    // By the brick's number, nearest first.
    const std::vector<std::uint16_t>& ahead(Cell cell, std::uint8_t direction) const {
        return ahead_[static_cast<std::size_t>(cell) * 4 + direction];
    }

private:
    std::vector<std::vector<std::uint16_t>> ahead_;
};

}  // namespace kiemurala::fast
