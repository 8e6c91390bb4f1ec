#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/Geometry.h"
#include "play/Game.h"

// The field as the fast form of the rules sees it, laid out once per field: a
// grid of cells with what lies on each, and the food and bricks that play can
// take away, numbered in the order the load made them.
namespace kiemurala::fast {

// Cells of the field with a ring of one cell round it, column by column (as a
// field file lists them). The ring is where a head that has just left the
// field, or a fireball shot out of it, lies; nothing else ever goes further.
using Cell = std::uint16_t;
inline constexpr int BoardColumns = FieldColumns + 2;
inline constexpr int BoardRows = FieldRows + 2;
inline constexpr int BoardCells = BoardColumns * BoardRows;
inline constexpr Cell NoCell = 0xFFFF;

constexpr Cell cellAt(int column, int row) {
    return static_cast<Cell>(column * BoardRows + row);
}
constexpr int columnOf(Cell cell) {
    return cell / BoardRows;
}
constexpr int rowOf(Cell cell) {
    return cell % BoardRows;
}
constexpr bool onField(Cell cell) {
    return columnOf(cell) >= 1 && columnOf(cell) <= FieldColumns && rowOf(cell) >= 1 && rowOf(cell) <= FieldRows;
}
// The cell of a point on the board; nullopt for any other point.
std::optional<Cell> cellOfPoint(Point p);
Point pointOf(Cell cell);

// Directions by number, in the order of the direction words: right, left, up, down.
enum Heading : std::uint8_t { Right = 0, Left = 1, Up = 2, Down = 3 };
constexpr std::uint8_t opposite(std::uint8_t d) {
    return d ^ 1u;
}
inline constexpr std::array<int, 4> CellStep{BoardRows, -BoardRows, -1, 1};
// The key that turns the worm to each heading.
inline constexpr std::array<char, 4> HeadingKey{'6', '4', '8', '2'};
// The heading of the step from a cell to the one beside it.
constexpr std::uint8_t headingOfStep(Cell from, Cell to) {
    const int difference = static_cast<int>(to) - static_cast<int>(from);
    return difference == BoardRows ? Right : difference == -BoardRows ? Left : difference == -1 ? Up : Down;
}
namespace detail {
// By cell and direction, the cell one step on; NoCell off the board.
inline constexpr std::array<Cell, static_cast<std::size_t>(BoardCells) * 4> NextCells = [] {
    std::array<Cell, static_cast<std::size_t>(BoardCells) * 4> next{};
    for (int cell = 0; cell < BoardCells; ++cell) {
        const int column = cell / BoardRows, row = cell % BoardRows;
        const std::size_t at = static_cast<std::size_t>(cell) * 4;
        next[at + Right] = column + 1 < BoardColumns ? cellAt(column + 1, row) : NoCell;
        next[at + Left] = column > 0 ? cellAt(column - 1, row) : NoCell;
        next[at + Up] = row > 0 ? cellAt(column, row - 1) : NoCell;
        next[at + Down] = row + 1 < BoardRows ? cellAt(column, row + 1) : NoCell;
    }
    return next;
}();
}  // namespace detail

// One step from a cell; NoCell off the board.
inline Cell stepFrom(Cell cell, std::uint8_t direction) {
    return detail::NextCells[static_cast<std::size_t>(cell) * 4 + direction];
}

class Board;
// The shortest walks on the field round blocks from `goals` to every cell, into
// `distance` (BoardCells entries, each 0xFFFF at first: there it stays where no walk leads).
void walkFrom(const Board& board, const std::vector<Cell>& goals, std::uint16_t* distance);
// The same from goals that each cost something to start from: into `distance`
// (BoardCells entries), the least over the goals of the cost there plus the walk.
void walkFromCosts(const Board& board, const std::vector<std::pair<Cell, std::uint32_t>>& goals,
                   std::uint16_t* distance);

// Food and bricks, each with its number in its own list.
struct Food {
    std::int32_t kind = 0;    // apple, candy or man
    std::int32_t growth = 0;  // what eating it adds to the growth owed
    Cell cell = 0;
};

class Board {
public:
    // The field of a game, as a load leaves it: every object lies on a cell of
    // the field, at most one on each. nullopt when the field is not such (a
    // field set up by hand), or when its worm is not one that a new game lays.
    // `inPlay`: the field of a game under way, right after a movement tick; what
    // only play makes (fireballs, explosions, spent fireballs) is left to the
    // caller, and the worm may be any that lies side by side on the field.
    static std::optional<Board> of(const Game& game, bool inPlay = false);

    const std::vector<Food>& food() const { return food_; }
    std::size_t brickCount() const { return brickCells_.size(); }
    Cell brickCell(std::size_t brick) const { return brickCells_[brick]; }
    // The men's numbers among the food, newest first: the order in which the tick looks for an encircled one.
    const std::vector<std::uint16_t>& menNewestFirst() const { return menNewestFirst_; }
    const std::array<Cell, 8>& ringOf(std::size_t food) const { return rings_[food]; }

    bool block(Cell cell) const { return (cells_[cell] & BlockFlag) != 0; }
    // The number of the food or brick on a cell, or -1.
    int foodAt(Cell cell) const { return foodAt_[cell]; }
    int brickAt(Cell cell) const { return brickAt_[cell]; }

    // The worm at the start of play, head first.
    const std::vector<Cell>& startWorm() const { return startWorm_; }
    std::uint8_t startHeading() const { return startHeading_; }
    std::int32_t startGrowth() const { return startGrowth_; }
    std::int32_t winLength() const { return winLength_; }

private:
    static constexpr std::uint8_t BlockFlag = 1;
    std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(BoardCells, 0);
    std::vector<std::int16_t> foodAt_ = std::vector<std::int16_t>(BoardCells, -1);
    std::vector<std::int16_t> brickAt_ = std::vector<std::int16_t>(BoardCells, -1);
    std::vector<Food> food_;
    std::vector<Cell> brickCells_;
    std::vector<std::uint16_t> menNewestFirst_;
    std::vector<std::array<Cell, 8>> rings_;
    std::vector<Cell> startWorm_;
    std::uint8_t startHeading_ = Right;
    std::int32_t startGrowth_ = 0;
    std::int32_t winLength_ = 0;
};

}  // namespace kiemurala::fast
