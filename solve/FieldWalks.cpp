/*
 * Answers questions about walks over the field: the steps to the nearest goal, the size of a
 * region, and the cheapest ways when a standing brick costs extra. to() floods outward from the
 * goals and keeps each answer under a hash of goals and walls. costsFrom() spreads from one cell
 * and leaves its costs and back links in the object, where the next call overwrites them.
 * firstBrickOnWay() reads them, so it must follow the costsFrom() call it asks about, with the
 * same bricks.
 */
#include "solve/FieldWalks.h"

#include <algorithm>
#include <deque>

#include "solve/FastTick.h"
#include "solve/HashMix.h"

namespace kiemurala::fast {

namespace {

// The walks kept at most; past them the oldest are forgotten all at once,
// which changes only how soon an answer comes, never the answer.
constexpr std::size_t MostKept = 4096;

}  // namespace

FieldWalks::FieldWalks(const Board& board) : board_(board) {
    menMask_.assign(wordsFor(board.food().size()), 0);
    manAt_.assign(BoardCells, -1);
    for (const std::uint16_t man : board.menNewestFirst()) {
        menMask_[man / 64] |= std::uint64_t{1} << (man % 64);
        manAt_[board.food()[man].cell] = man;
    }
    fixed_.assign(BoardCells, 0);
    for (int cell = 0; cell < BoardCells; ++cell)
        fixed_[static_cast<std::size_t>(cell)] = !onField(static_cast<Cell>(cell)) || board.block(static_cast<Cell>(cell));
}

std::uint64_t FieldWalks::keyOf(const std::vector<Cell>& goals, const Walls& walls) const {
    std::uint64_t h = goals.size();
    for (const Cell goal : goals) h = mixInto(h, goal);
    h = mixInto(h, walls.bricks != nullptr ? 1 : 2);
    if (walls.bricks != nullptr)
        for (std::size_t w = 0; w < wordsFor(board_.brickCount()); ++w) h = mixInto(h, walls.bricks[w]);
    h = mixInto(h, walls.food != nullptr ? 3 : 4);
    // Only the men's flags enter the key, so a walk kept before an apple was eaten still serves
    // afterwards.
    if (walls.food != nullptr)
        for (std::size_t w = 0; w < menMask_.size(); ++w) h = mixInto(h, walls.food[w] & menMask_[w]);
    return h;
}

const std::vector<std::uint16_t>& FieldWalks::to(const std::vector<Cell>& goals, const Walls& walls) {
    const std::uint64_t key = keyOf(goals, walls);
    if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
    std::vector<std::uint16_t>& distance = kept_[key];
    distance.assign(BoardCells, Far);
    std::deque<Cell> front;
    for (const Cell goal : goals) {
        // A repeated goal is taken once and one off the field is dropped. Goals are not tested as
        // walls, so a walk may end on a brick.
        if (distance[goal] == 0 || !onField(goal)) continue;
        distance[goal] = 0;
        front.push_back(goal);
    }
    while (!front.empty()) {
        const Cell at = front.front();
        front.pop_front();
        // A cell the walk goes on from lies on the field, so its neighbours lie on the board.
        for (const int step : CellStep) {
            const auto next = static_cast<Cell>(at + step);
            if (distance[next] != Far || wall(next, walls)) continue;
            distance[next] = static_cast<std::uint16_t>(distance[at] + 1);
            front.push_back(next);
        }
    }
    return distance;
}

std::size_t FieldWalks::region(Cell from, const Walls& walls, std::size_t most, std::vector<std::uint32_t>& stamps,
                              std::uint32_t stamp) const {
    // The start is counted without a wall test and must lie on the field. The stamp must be one
    // not yet in stamps, or cells would pass for visited.
    std::vector<Cell> front{from};
    stamps[from] = stamp;
    for (std::size_t at = 0; at < front.size() && front.size() < most; ++at)
        for (const int step : CellStep) {
            const auto next = static_cast<Cell>(front[at] + step);
            if (stamps[next] == stamp || wall(next, walls)) continue;
            stamps[next] = stamp;
            front.push_back(next);
        }
    // The last cell looked at can push the front past the limit: with most 10, a front of 9 that
    // gains 3 still gives 10.
    return std::min(front.size(), most);
}

void FieldWalks::forgetIfMany() {
    // This frees the vectors that to() has handed out, so it must run only when none of them is in
    // use; to() does not call it.
    if (kept_.size() >= MostKept) kept_.clear();
}

const std::vector<std::uint32_t>& FieldWalks::costsFrom(Cell from, const Walls& walls, std::uint32_t brickCost) {
    cost_.assign(BoardCells, NoWay);
    cameFrom_.assign(BoardCells, NoCell);
    costsFrom_ = from;
    const Walls noBricks{nullptr, walls.food};
    // Costs go up by 1 or by 1 + brickCost a step: a ring of buckets by cost.
    const std::size_t ring = brickCost + 2;
    // No step adds more than 1 + brickCost, so no two waiting costs share a bucket. With brickCost
    // 3 there are 5 buckets: from cost 4 in bucket 4, a plain step goes to bucket 0 and one onto a
    // standing brick, at cost 8, to bucket 3.
    buckets_.resize(ring);
    for (auto& bucket : buckets_) bucket.clear();
    cost_[from] = 0;
    buckets_[0].push_back(from);
    std::size_t waiting = 1;
    for (std::uint32_t cost = 0; waiting > 0; ++cost) {
        std::vector<Cell>& bucket = buckets_[cost % ring];
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const Cell at = bucket[i];
            --waiting;
            // A cell found again at a lower cost has two entries; the dearer is passed over here,
            // though waiting had to count it.
            if (cost_[at] != cost || !onField(at)) continue;
            for (const int step : CellStep) {
                const auto next = static_cast<Cell>(at + step);
                if (wall(next, noBricks)) continue;
                const int brick = board_.brickAt(next);
                const bool shot = brick >= 0 && walls.bricks != nullptr &&
                                  testBit(walls.bricks, static_cast<std::size_t>(brick));
                const std::uint32_t through = cost + 1 + (shot ? brickCost : 0);
                if (through >= cost_[next]) continue;
                cost_[next] = through;
                cameFrom_[next] = at;
                buckets_[through % ring].push_back(next);
                ++waiting;
            }
        }
        bucket.clear();
    }
    return cost_;
}

std::optional<int> FieldWalks::firstBrickOnWay(const std::vector<Cell>& goals, const Walls& walls) const {
    Cell best = NoCell;
    for (const Cell goal : goals)
        if (cost_[goal] != NoWay && (best == NoCell || cost_[goal] < cost_[best])) best = goal;
    // No goal was reached, which differs from the -1 given for a way without standing bricks.
    if (best == NoCell) return std::nullopt;
    int first = -1;
    // The links run from the goal back to the start, so the last brick written is the one nearest
    // the start: a way over brick 7 and then 2 meets 2 first and returns 7.
    for (Cell at = best; at != costsFrom_ && at != NoCell; at = cameFrom_[at]) {
        const int brick = board_.brickAt(at);
        if (brick >= 0 && walls.bricks != nullptr && testBit(walls.bricks, static_cast<std::size_t>(brick)))
            first = brick;
    }
    return first;
}

}  // namespace kiemurala::fast
