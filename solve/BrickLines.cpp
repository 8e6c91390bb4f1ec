/*
 * Fills the table of bricks ahead by stepping from every cell in each direction, on past bricks,
 * until a block or the border.
 */
#include "solve/BrickLines.h"

namespace kiemurala::fast {

BrickLines::BrickLines(const Board& board) {
    // The table stays empty here, so ahead() must not be asked on a field without bricks.
    if (board.brickCount() == 0) return;
    ahead_.resize(static_cast<std::size_t>(BoardCells) * 4);
    for (int cell = 0; cell < BoardCells; ++cell)
        for (std::uint8_t d = 0; d < 4; ++d) {
            auto& bricks = ahead_[static_cast<std::size_t>(cell) * 4 + d];
            for (Cell at = stepFrom(static_cast<Cell>(cell), d); at != NoCell && onField(at); at = stepFrom(at, d)) {
                if (board.brickAt(at) >= 0)
                    bricks.push_back(static_cast<std::uint16_t>(board.brickAt(at)));
                else if (board.block(at))
                    break;
            }
        }
}

}  // namespace kiemurala::fast
