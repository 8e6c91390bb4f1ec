/*
 * Turns a game into a board of numbered cells and measures walking distances over it. Board::of
 * reads the field's objects, then the worm's chain, and gives nothing as soon as something does
 * not fit the one-object-per-cell model. The two walks fill a distance table that the caller owns,
 * where 0xFFFF means not reached.
 */
#include "solve/Board.h"

#include <deque>

#include "model/Direction.h"
#include "model/Kind.h"

namespace kiemurala::fast {

std::optional<Cell> cellOfPoint(Point p) {
    // Division rounds toward zero, so without this check x = -5 would land in column 0 instead of
    // being refused.
    if (p.x % CellSize != 0 || p.y % CellSize != 0) return std::nullopt;
    const int column = p.x / CellSize, row = p.y / CellSize;
    if (column < 0 || column >= BoardColumns || row < 0 || row >= BoardRows) return std::nullopt;
    return cellAt(column, row);
}

Point pointOf(Cell cell) {
    return {columnOf(cell) * CellSize, rowOf(cell) * CellSize};
}

// Breadth first: cells leave the queue in order of distance, so the first arrival is the shortest.
// The table must come filled with 0xFFFF, since any other value counts as visited and is not
// walked through.
void walkFrom(const Board& board, const std::vector<Cell>& goals, std::uint16_t* distance) {
    std::deque<Cell> front;
    for (const Cell goal : goals) {
        distance[goal] = 0;
        front.push_back(goal);
    }
    while (!front.empty()) {
        const Cell at = front.front();
        front.pop_front();
        for (std::uint8_t dir = 0; dir < 4; ++dir) {
            const Cell next = stepFrom(at, dir);
            if (next == NoCell || !onField(next) || board.block(next) || distance[next] != 0xFFFF) continue;
            distance[next] = static_cast<std::uint16_t>(distance[at] + 1);
            front.push_back(next);
        }
    }
}

// Like walkFrom, but each goal starts at a cost of its own, and a cell gets the least of cost plus
// steps. With goals of cost 0 and 5 three open steps apart, the second cell gets 3, and its own 5
// is skipped when that bucket comes up.
void walkFromCosts(const Board& board, const std::vector<std::pair<Cell, std::uint32_t>>& goals,
                   std::uint16_t* distance) {
    // By cost, in buckets: the costs are small whole numbers.
    std::vector<std::vector<Cell>> buckets;
    auto seed = [&](Cell cell, std::uint32_t cost) {
        // Keeps 0xFFFF free to mean not reached, and lets every stored cost fit 16 bits.
        if (cost >= 0xFFFF) return;
        if (buckets.size() <= cost) buckets.resize(cost + 1);
        buckets[cost].push_back(cell);
    };
    for (const auto& [cell, cost] : goals) seed(cell, cost);
    for (std::size_t cost = 0; cost < buckets.size(); ++cost) {
        for (std::size_t i = 0; i < buckets[cost].size(); ++i) {
            // Copied, and the loops go by index, because seed() may resize the buckets and move
            // them in memory.
            const Cell at = buckets[cost][i];
            // A cell can be queued several times; the buckets come in rising cost, so the first
            // visit settles it.
            if (distance[at] <= cost) continue;
            distance[at] = static_cast<std::uint16_t>(cost);
            for (std::uint8_t dir = 0; dir < 4; ++dir) {
                const Cell next = stepFrom(at, dir);
                if (next == NoCell || !onField(next) || board.block(next) || distance[next] <= cost + 1) continue;
                seed(next, static_cast<std::uint32_t>(cost + 1));
            }
        }
    }
}

namespace {

std::optional<std::uint8_t> directionOfWord(std::string_view word) {
    if (word == kiemurala::Direction::Right) return Right;
    if (word == kiemurala::Direction::Left) return Left;
    if (word == kiemurala::Direction::Up) return Up;
    if (word == kiemurala::Direction::Down) return Down;
    return std::nullopt;
}

std::optional<std::uint8_t> stepBetween(Cell from, Cell to) {
    for (std::uint8_t d = 0; d < 4; ++d)
        if (stepFrom(from, d) == to) return d;
    return std::nullopt;
}

}  // namespace

std::optional<Board> Board::of(const Game& game, bool inPlay) {
    Board board;
    const Field& field = game.field();
    // Once false, the visits left return at once and the board is given up after the loop.
    bool held = true;
    std::vector<std::uint16_t> men;
    field.forEach([&](const ObjectView& object) {
        if (!held || object.Tag == Kind::None || object.Tag == Kind::Segment) return;
        // In play these are left out of the board; otherwise they reach the default case below and
        // the board is refused.
        if (inPlay && (object.Tag == Kind::Fireball || object.Tag == Kind::Explosion ||
                       object.Tag == Kind::SpentFireball))
            return;
        const auto cell = cellOfPoint({object.Left, object.Top});
        // Everything a load lays lies on a cell of the field, alone, and measures 10 x 10.
        if (!cell || !onField(*cell) || object.Width != CellSize || object.Height != CellSize ||
            board.cells_[*cell] != 0 || board.foodAt_[*cell] >= 0 || board.brickAt_[*cell] >= 0) {
            held = false;
            return;
        }
        switch (object.Tag) {
            case Kind::Block:
                board.cells_[*cell] = BlockFlag;
                break;
            case Kind::Brick:
                // The index is taken before the push, so it is the place the brick is about to
                // get. Food below works the same way, and a negative index means none.
                board.brickAt_[*cell] = static_cast<std::int16_t>(board.brickCells_.size());
                board.brickCells_.push_back(*cell);
                break;
            case Kind::Apple:
            case Kind::Candy:
            case Kind::Man: {
                const std::int32_t growth = object.Tag == Kind::Apple ? 1 : object.Tag == Kind::Candy ? 3 : 2;
                board.foodAt_[*cell] = static_cast<std::int16_t>(board.food_.size());
                if (object.Tag == Kind::Man) men.push_back(static_cast<std::uint16_t>(board.food_.size()));
                board.food_.push_back({object.Tag, growth, *cell});
                break;
            }
            default:
                // Fireballs, explosions and spent fireballs only come from play.
                held = false;
        }
    });
    if (!held) return std::nullopt;
    // The men were gathered in the order of the visit, as indexes into food_; reading them
    // backwards puts the last visited first.
    board.menNewestFirst_.assign(men.rbegin(), men.rend());
    board.rings_.resize(board.food_.size());
    for (std::size_t i = 0; i < board.food_.size(); ++i)
        for (std::size_t k = 0; k < NeighbourOffsets.size(); ++k) {
            // A cell of the field has all eight neighbours on the board.
            const Point p = pointOf(board.food_[i].cell) + NeighbourOffsets[k];
            board.rings_[i][k] = *cellOfPoint(p);
        }

    // The worm: segments side by side on the field, none twice, heading from the neck to the head.
    const GameState& state = game.state();
    const std::size_t length = field.chainLength();
    // At least two segments are needed, as the heading is checked from the first two. The count by
    // kind must equal the chain's length, so no segment lies outside the chain; the visit above
    // skipped segments and could not tell.
    if (length < 2 || static_cast<std::int64_t>(length) != state.Pituus || state.Kasvu < 0 ||
        field.countOfKind(Kind::Segment) != length)
        return std::nullopt;
    // The chain counts from 1 and startWorm_ from 0, so the head, chain position 1, becomes
    // startWorm_[0].
    for (std::size_t k = 1; k <= length; ++k) {
        const auto cell = cellOfPoint(field.chainPosition(k));
        if (!cell || !onField(*cell)) return std::nullopt;
        for (const Cell seen : board.startWorm_)
            if (seen == *cell) return std::nullopt;
        if (!board.startWorm_.empty() && !stepBetween(*cell, board.startWorm_.back())) return std::nullopt;
        board.startWorm_.push_back(*cell);
    }
    const auto heading = directionOfWord(state.Suunta);
    // The step from the neck to the head must be the state's heading: a neck just left of the head
    // fits only Right.
    if (!heading || stepBetween(board.startWorm_[1], board.startWorm_[0]) != heading) return std::nullopt;
    board.startHeading_ = *heading;
    board.startGrowth_ = state.Kasvu;
    board.winLength_ = state.VoittoPituus;
    return board;
}

}  // namespace kiemurala::fast
