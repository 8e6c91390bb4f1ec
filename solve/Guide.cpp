#include "solve/Guide.h"

#include <algorithm>

#include "model/Kind.h"

namespace kiemurala::search {

namespace {

// What a brick adds to a walk through it: a detour to turn and shoot it.
constexpr std::uint16_t BrickPrice = 12;
constexpr std::uint16_t Unreached = 0xFFFF;
// The weight of the distance against the ticks already played.
constexpr std::uint64_t DistanceWeight = 2;
// Growth to find goes in the high bits, the rest below it.
constexpr std::uint64_t CostBits = 20;
constexpr std::uint64_t CostLimit = (std::uint64_t{1} << CostBits) - 1;
constexpr std::int64_t NeedLimit = (std::int64_t{1} << 12) - 1;
// Distance fields kept for this many brick sets at most, in at most this much memory,
// and made for this many in all.
constexpr std::size_t CachedBrickSets = 16;
constexpr std::size_t BrickSetsWalked = 48;
constexpr std::size_t CacheBytes = std::size_t{64} << 20;

bool inside(int column, int row) {
    return column >= 1 && column <= FieldColumns && row >= 1 && row <= FieldRows;
}

}  // namespace

Guide::Guide(const Stepper& stepper, std::int32_t winLength, std::uint32_t interval)
    : winLength_(winLength),
      interval_(interval),
      walls_(Cells, false),
      blocks_(Cells, false),
      brickAt_(Cells, -1),
      brickAhead_(Cells * 4, -1),
      cellsAhead_(Cells * 4, 0),
      covered_(Cells, 0) {
    const Field& field = stepper.game().field();
    field.forEach([&](const ObjectView& object) {
        const Point p{object.Left, object.Top};
        if (p.x % CellSize != 0 || p.y % CellSize != 0 || !inside(p.x / CellSize, p.y / CellSize)) return;
        if (object.Tag == Kind::Block || object.Tag == Kind::Man) walls_[static_cast<std::size_t>(cellOf(p))] = true;
        if (object.Tag == Kind::Block) blocks_[static_cast<std::size_t>(cellOf(p))] = true;
    });
    for (std::size_t b = 0; b < stepper.bricks().size(); ++b) {
        const Point p = stepper.bricks()[b].at;
        brickAt_[static_cast<std::size_t>(cellOf(p))] = static_cast<int>(b);
    }
    if (!stepper.bricks().empty()) {
        // The fireball starts on the cell past the tail and is tested from the next one on.
        for (int cell = 0; cell < Cells; ++cell) {
            const Point tail{(cell / FieldRows + 1) * CellSize, (cell % FieldRows + 1) * CellSize};
            for (std::uint8_t d = 0; d < 4; ++d) {
                const Point step = directionStep(d);
                std::uint16_t cells = 1;
                for (Point p = tail + step + step; inside(p.x / CellSize, p.y / CellSize); p = p + step, ++cells) {
                    const auto at = static_cast<std::size_t>(cellOf(p));
                    if (brickAt_[at] >= 0) {
                        brickAhead_[static_cast<std::size_t>(cell) * 4 + d] = brickAt_[at];
                        cellsAhead_[static_cast<std::size_t>(cell) * 4 + d] = cells;
                        break;
                    }
                    if (blocks_[at]) break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < stepper.food().size(); ++i) {
        const Item& item = stepper.food()[i];
        Target target;
        target.food = i;
        if (item.kind == Kind::Man) {
            // Only a man whose eight neighbours can all hold the worm can ever be eaten.
            target.man = true;
            target.growth = 2;
            bool free = true;
            for (const Point offset : NeighbourOffsets) {
                const Point n = item.at + offset;
                if (!inside(n.x / CellSize, n.y / CellSize) || walls_[static_cast<std::size_t>(cellOf(n))]) {
                    free = false;
                    break;
                }
                target.goals.push_back(cellOf(n));
            }
            if (!free) continue;
        } else {
            target.growth = item.kind == Kind::Candy ? 3 : 1;
            target.goals.push_back(cellOf(item.at));
        }
        targets_.push_back(std::move(target));
    }
}

Guide::Distances Guide::walk(const Target& target, const Bits& bricks, bool throughBricks) {
    // From the goals outwards; a step costs 1 and a step onto a standing brick more,
    // or cannot be taken.
    // Steps cost at most BrickPrice + 1, so that many buckets, used round, hold the front.
    Distances distance(Cells, Unreached);
    for (auto& bucket : buckets_) bucket.clear();
    for (const int goal : target.goals) {
        distance[static_cast<std::size_t>(goal)] = 0;
        buckets_[0].push_back(goal);
    }
    std::size_t waiting = target.goals.size();
    for (std::size_t d = 0; waiting > 0; ++d) {
        std::vector<int>& bucket = buckets_[d % buckets_.size()];
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const int cell = bucket[i];
            --waiting;
            if (distance[static_cast<std::size_t>(cell)] != d) continue;
            const int brick = brickAt_[static_cast<std::size_t>(cell)];
            const bool standing = brick >= 0 && bricks.test(static_cast<std::size_t>(brick));
            if (standing && !throughBricks) continue;
            const std::size_t through = d + 1 + (standing ? std::size_t{BrickPrice} : 0);
            if (through >= Unreached) continue;
            const int column = cell / FieldRows + 1, row = cell % FieldRows + 1;
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                if (!inside(column + dc, row + dr)) continue;
                const int next = cell + dc * FieldRows + dr;
                // The walk runs backwards: leaving `next` for `cell` means entering `cell`.
                if (walls_[static_cast<std::size_t>(next)] || through >= distance[static_cast<std::size_t>(next)])
                    continue;
                distance[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(through);
                buckets_[through % buckets_.size()].push_back(next);
                ++waiting;
            }
        }
        bucket.clear();
    }
    return distance;
}

const std::vector<Guide::Distances>& Guide::distancesFor(const Bits& bricks) {
    const auto found = cache_.find(bricks.words());
    if (found != cache_.end()) return found->second;
    // Each new set of bricks costs a walk for every target: after a few dozen the
    // search goes on with the walks it has, those of the field's own bricks first.
    if (brickSetsWalked_ >= BrickSetsWalked && !cache_.empty()) return base_;
    const std::size_t setBytes = std::max<std::size_t>(1, 2 * targets_.size() * Cells * sizeof(std::uint16_t));
    if (cache_.size() >= std::clamp<std::size_t>(CacheBytes / setBytes, 1, CachedBrickSets)) cache_.clear();
    ++brickSetsWalked_;
    std::vector<Distances> fields;
    fields.reserve(2 * targets_.size());
    for (const Target& target : targets_) {
        fields.push_back(walk(target, bricks, false));
        fields.push_back(walk(target, bricks, true));
    }
    if (base_.empty()) base_ = fields;
    return cache_.emplace(bricks.words(), std::move(fields)).first->second;
}

std::size_t Guide::memoryBytes() const {
    const std::size_t setBytes = 2 * targets_.size() * Cells * sizeof(std::uint16_t);
    return (cache_.size() + 1) * setBytes;
}

std::uint64_t Guide::flight(std::uint64_t cells) const {
    return interval_ == 0 ? cells : (cells * 300 + interval_ - 1) / interval_;
}

std::uint64_t Guide::nearest(const WormState& worm, const Bits& standing) {
    const std::vector<Distances>& fields = distancesFor(standing);
    const auto length = static_cast<std::uint64_t>(worm.body.size());
    const int head = cellOf(worm.body.front());
    const bool longEnoughForMen = worm.body.size() + static_cast<std::uint64_t>(std::max(0, worm.growth)) >= 8;
    std::uint64_t distance = Unreached;
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        const Target& target = targets_[t];
        if (!worm.food.test(target.food)) continue;
        // Through a brick the worm must first line its tail up with it, some way back.
        const std::uint64_t around = fields[2 * t][static_cast<std::size_t>(head)];
        const std::uint64_t through = fields[2 * t + 1][static_cast<std::size_t>(head)];
        if (through == Unreached) continue;
        std::uint64_t d = std::min(around, through + length);
        if (target.man) {
            if (!longEnoughForMen) continue;
            // Each neighbour still to cover costs a step, and a brick on it must be shot first.
            for (const int goal : target.goals) {
                if (covered_[static_cast<std::size_t>(goal)] == stamp_) continue;
                const int brick = brickAt_[static_cast<std::size_t>(goal)];
                d += brick >= 0 && standing.test(static_cast<std::size_t>(brick)) ? BrickPrice + length : 1;
            }
        }
        distance = std::min(distance, d);
    }
    return distance;
}

std::uint64_t Guide::priority(const SearchState& state, std::uint32_t ticks) {
    const WormState& worm = state.worm;
    const auto length = static_cast<std::int64_t>(worm.body.size());
    const std::int64_t need = std::clamp(std::int64_t{winLength_} - length - worm.growth, std::int64_t{0}, NeedLimit);

    std::uint64_t distance = 0;
    if (need == 0) {
        // Only the owed growth is left to show, a segment a tick.
        distance = static_cast<std::uint64_t>(std::max<std::int64_t>(0, winLength_ - length));
    } else {
        Bits standing = state.shots.front().bricks;
        for (const ShotState& shot : state.shots) standing |= shot.bricks;
        ++stamp_;
        for (const Point p : worm.body) covered_[static_cast<std::size_t>(cellOf(p))] = stamp_;
        distance = nearest(worm, standing);

        if (standing.any()) {
            // Bricks the tail will point at when it gets where a segment lies now (segment k,
            // counted from 0 at the head, in length - 1 - k ticks, and later while the worm
            // grows). (A fireball already in flight is left alone: counting it too made a
            // wait for a slow fireball look better than it is, so shots multiplied.)
            linedUp_.clear();
            const auto owed = static_cast<std::uint64_t>(std::max(0, worm.growth));
            for (std::size_t k = 1; k < worm.body.size(); ++k) {
                const Point from = worm.body[k - 1], at = worm.body[k];
                const std::uint8_t d = at.x > from.x ? 0 : at.x < from.x ? 1 : at.y < from.y ? 2 : 3;
                const std::size_t entry = static_cast<std::size_t>(cellOf(at)) * 4 + d;
                const int brick = brickAhead_[entry];
                if (brick < 0 || !standing.test(static_cast<std::size_t>(brick))) continue;
                linedUp_.emplace_back(brick, worm.body.size() - 1 - k + owed + flight(cellsAhead_[entry]));
            }
            std::sort(linedUp_.begin(), linedUp_.end(),
                      [](const auto& a, const auto& b) { return a.second < b.second; });
            // The two soonest bricks are enough to tell a lined-up worm from one that is not.
            int tried[2] = {-1, -1};
            std::size_t looked = 0;
            for (const auto& [brick, when] : linedUp_) {
                if (looked == 2) break;
                if (when >= distance || brick == tried[0]) continue;
                tried[looked++] = brick;
                Bits without = standing;
                without.set(static_cast<std::size_t>(brick), false);
                distance = std::min(distance, std::max(when, nearest(worm, without)));
            }
        }
    }
    const std::uint64_t cost = std::min(DistanceWeight * distance + ticks, CostLimit);
    return (static_cast<std::uint64_t>(need) << CostBits) | cost;
}

}  // namespace kiemurala::search
