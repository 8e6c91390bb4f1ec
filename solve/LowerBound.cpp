#include "solve/LowerBound.h"

#include <algorithm>
#include <bit>

#include "model/Kind.h"

namespace kiemurala::fast {

namespace {

// Food beyond this many leaves no room in a mask for the food just eaten.
constexpr std::size_t MostExactFood = 58;
// Sets of food worked out exactly, at most; past them the looser count takes over.
constexpr std::size_t RestBudget = 250'000;
// Up to this much food, the rest of every set is kept in a table of two bytes
// each (at most 40 MB), and worked out exactly.
constexpr std::size_t DenseFood = 20;
constexpr std::uint16_t DenseUnknown = 0xFFFF, DenseNever = 0xFFFE;
// Food inside the head's region that the bound through gates lets be eaten first,
// in every choice, at most: 2^this choices.
constexpr int MostFreeFood = 12, MostFreeFoodLoose = 6;

std::uint64_t key(std::size_t from, std::uint64_t left) {
    return left | (std::uint64_t{from} << MostExactFood);
}

}  // namespace

LowerBound::LowerBound(const Board& board, std::uint32_t intervalMilliseconds, const ShotBook& book)
    : board_(board), winLength_(board.winLength()) {
    startGrowth_ = static_cast<std::int64_t>(board.startWorm().size()) + board.startGrowth();
    const std::vector<Food>& food = board.food();
    const std::size_t count = food.size();
    tooMuchFood_ = count > MostExactFood;
    growth_.resize(count);
    distances_.assign(count * BoardCells, Far);
    // Walks on the field from each food's goals: its cell, or a man's eight neighbours.
    for (std::size_t i = 0; i < count; ++i) {
        growth_[i] = food[i].growth;
        std::uint16_t* d = distances_.data() + i * BoardCells;
        std::vector<Cell> goals;
        if (food[i].kind == Kind::Man) {
            for (const Cell cell : board.ringOf(i)) {
                if (!onField(cell) || board.block(cell)) {
                    goals.clear();
                    break;
                }
                goals.push_back(cell);
            }
        } else {
            goals.push_back(food[i].cell);
        }
        if (goals.empty()) continue;
        if (i < 64) eatable_ |= Mask{1} << i;
        totalGrowth_ += growth_[i];
        walkFrom(board, goals, d);
        if (food[i].kind == Kind::Man && i < 64) {
            men_ |= Mask{1} << i;
            ringWalks_.resize(count);
            ringWalks_[i].assign(8 * static_cast<std::size_t>(BoardCells), Far);
            for (std::size_t k = 0; k < 8; ++k) walkFrom(board, {goals[k]}, ringWalks_[i].data() + k * BoardCells);
        }
    }
    between_.assign(count * count, Far);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < count; ++j) {
            std::uint16_t best = Far;
            if (food[i].kind == Kind::Man) {
                for (const Cell cell : board.ringOf(i))
                    if (onField(cell)) best = std::min(best, distance(j, cell));
            } else {
                best = distance(j, food[i].cell);
            }
            between_[i * count + j] = best;
        }
    addRingWalks();
    if (count <= DenseFood) dense_.assign((std::size_t{1} << count) * count, DenseUnknown);
    if (board.brickCount() != 0 && !tooMuchFood_) {
        gates_.emplace(board, intervalMilliseconds, book, distances_);
        shotOrder_.emplace(*this, *gates_);
    }
}

void LowerBound::addRingWalks() {
    // A man is eaten only once all eight of his neighbour cells hold the worm,
    // so the head walks round him: seven steps at least after it first reaches
    // them, on top of the walk there. Seven, unless the worm took some of those
    // cells earlier, eating other food between, and they were still under its
    // body when it came back. Each food eaten so between saves at most three
    // steps (the walk to it and back may cut across the man's cell, two steps
    // shorter, and the visits split once more, one step less), and the body
    // covers a cell for as many ticks as it is long: the walks out to the food
    // eaten between and back must fit in that time. It is at most as long as
    // the worm's length and growth before the man is eaten, the win length less
    // the growth still needed then (chargeFor): the less grown, the fewer such
    // walks fit. The cells the worm's body covers now are left to ticksToWin.
    const std::size_t count = growth_.size();
    charges_.assign(count, 0);
    tripSums_.resize(count);
    for (std::size_t m = 0; m < count && m < 64; ++m) {
        if (((men_ >> m) & 1u) == 0) continue;
        std::vector<std::uint32_t> trips;
        for (std::size_t x = 0; x < count && x < 64; ++x)
            if (x != m && ((eatable_ >> x) & 1u) != 0 && between_[x * count + m] != Far)
                trips.push_back(2u * between_[x * count + m]);
        std::sort(trips.begin(), trips.end());
        std::uint64_t total = 0;
        for (const std::uint32_t trip : trips) tripSums_[m].push_back(total += trip);
        // The most the body can be long, and so the least charge: one growth still needed.
        charges_[m] = chargeFor(m, 1);
    }
    for (std::size_t x = 0; x < count; ++x)
        for (std::size_t m = 0; m < count; ++m)
            if (x != m && charges_[m] != 0 && between_[x * count + m] != Far)
                between_[x * count + m] = static_cast<std::uint16_t>(between_[x * count + m] + charges_[m]);
}

std::uint16_t LowerBound::chargeFor(std::size_t man, std::int64_t need) const {
    if (man >= 64 || ((men_ >> man) & 1u) == 0) return 0;
    const std::vector<std::uint64_t>& sums = tripSums_[man];
    const std::int64_t window = winLength_ - need - 1;
    const auto between = window < 0 ? 0
                                    : std::upper_bound(sums.begin(), sums.end(), static_cast<std::uint64_t>(window)) -
                                          sums.begin();
    return static_cast<std::uint16_t>(std::max<std::int64_t>(0, 7 - 3 * static_cast<std::int64_t>(between)));
}

std::int64_t LowerBound::needWith(Mask left) const {
    // The length and growth of a worm are its start's and what it has eaten.
    std::int64_t eaten = 0;
    for (std::size_t i = 0; i < growth_.size() && i < 64; ++i)
        if (((eatable_ >> i) & 1u) != 0 && ((left >> i) & 1u) == 0) eaten += growth_[i];
    return winLength_ - startGrowth_ - eaten;
}

std::uint32_t LowerBound::ticksToWin(const Moment& moment, bool withGates) {
    const auto length = static_cast<std::int64_t>(moment.worm.body.size());
    const std::int64_t growth = moment.worm.growth;
    if (length > winLength_ || (length == winLength_ && growth > 0)) return Never;
    const std::int64_t segments = winLength_ - length;
    const std::int64_t need = segments - growth;
    if (need <= 0) return static_cast<std::uint32_t>(segments);
    const Cell head = moment.worm.body.front();
    if (tooMuchFood_) {
        // Too much food to choose among: one more food at least, a tick after it.
        std::uint16_t nearest = Far;
        for (std::size_t i = 0; i < growth_.size(); ++i)
            if (testBit(moment.food.data(), i)) nearest = std::min(nearest, distance(i, head));
        if (nearest == Far) return Never;
        return static_cast<std::uint32_t>(std::max<std::int64_t>(segments, std::max<std::uint16_t>(nearest, 1) + 1));
    }
    const Mask left = moment.food.empty() ? 0 : moment.food[0] & eatable_;
    if (lastFirsts_ == nullptr || left != lastLeft_) {
        lastFirsts_ = &afterFirst(left);
        lastLeft_ = left;
    }
    const std::vector<std::uint32_t>& rest = *lastFirsts_;
    // The head's next cell is one where it does not die: there need > 0 means no win, so collisions kill.
    marks_.mark(moment.worm.body);
    safe_.clear();
    const Cell tail = moment.worm.body.back();
    for (std::uint8_t d = 0; d < 4; ++d) {
        const Cell next = stepFrom(head, d);
        if (next == NoCell || !onField(next) || board_.block(next)) continue;
        if (marks_.covered(next) && (moment.worm.growth > 0 || next != tail)) continue;
        const int item = board_.foodAt(next);
        if (item >= 0 && board_.food()[static_cast<std::size_t>(item)].kind == Kind::Man &&
            testBit(moment.food.data(), static_cast<std::size_t>(item)))
            continue;
        safe_.push_back(next);
    }
    if (safe_.empty()) return Never;
    // A man some of whose neighbour cells the body covers now may need no walk
    // round him at all: the rest of the way does not count on one.
    std::uint64_t saved = 0;
    Mask covered = 0;
    savedCharges_.resize(growth_.size());
    if ((left & men_) != 0) {
        for (Mask m = left & men_; m != 0; m &= m - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(m));
            const auto& ring = board_.ringOf(i);
            // Later on the charge is at most what it would be now.
            savedCharges_[i] = chargeFor(i, need);
            if (savedCharges_[i] != 0 && std::any_of(ring.begin(), ring.end(), [&](Cell c) { return marks_.covered(c); })) {
                saved += savedCharges_[i];
                covered |= Mask{1} << i;
            }
        }
    }
    std::uint64_t best = Never;
    walks_.resize(growth_.size());
    for (Mask m = left; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        const std::uint32_t walk = ((men_ >> i) & 1u) != 0 ? firstManWalk(i) : firstWalk(i);
        walks_[i] = walk;
        if (walk >= Far || rest[i] == Never) continue;
        // The first food's own walk round is counted in `walk`, not in the rest.
        const std::uint64_t unsaved = saved - (((covered >> i) & 1u) != 0 ? savedCharges_[i] : 0);
        const std::uint64_t way = std::max<std::uint32_t>(walk, 1) + std::uint64_t{rest[i]};
        best = std::min<std::uint64_t>(best, way > unsaved ? way - unsaved : 1);
    }
    if (best >= Never) return Never;
    if (gates_ && withGates) best = std::max<std::uint64_t>(best, throughGates(moment, left, need, saved, covered));
    if (best >= Never) return Never;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(static_cast<std::uint64_t>(segments), best));
}

std::uint32_t LowerBound::throughGates(const Moment& moment, Mask left, std::int64_t need, std::uint64_t saved,
                                       Mask covered) {
    const Mask outside = gates_->outside(moment, left);
    if (outside == 0) return 0;
    const Mask inside = left & ~outside;
    std::int64_t available = 0;
    for (Mask m = inside; m != 0; m &= m - 1) available += growth_[static_cast<std::size_t>(std::countr_zero(m))];
    if (available >= need) return 0;
    // Some food outside is eaten, the first of it j no sooner than the head can
    // have come through a gate to it. Before it only food inside, some set S of
    // it; with S empty, the rest after j is that of all the food left; else j is
    // eaten no sooner than the walk to some food of S and on to j, and the rest
    // after j is at least the least over every S.
    const std::vector<std::uint32_t>& all = afterFirst(left);
    const std::vector<std::uint32_t>& some = restsAfterSome(left, inside);
    gates_->releases(moment, outside, release_);
    const std::size_t count = growth_.size();
    std::uint64_t best = Never;
    for (Mask m = outside; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(m));
        if (release_[j] == GateBound::Never) continue;
        const std::uint64_t release = std::max<std::uint32_t>(release_[j], 1);
        std::uint64_t way = all[j] == Never ? Never : release + all[j];
        if (some[j] != Never) {
            // The walk to food i and on to j's cell or his nearest neighbour cell, without the steps round him.
            std::uint64_t via = Never;
            for (Mask n = inside; n != 0; n &= n - 1) {
                const auto i = static_cast<std::size_t>(std::countr_zero(n));
                const std::uint16_t on = between_[i * count + j];
                if (walks_[i] >= Far || on == Far) continue;
                via = std::min<std::uint64_t>(via, std::uint64_t{walks_[i]} + on - (i != j ? charges_[j] : 0));
            }
            if (via != Never) way = std::min(way, std::max(release, via) + some[j]);
        }
        if (way >= Never) continue;
        const std::uint64_t unsaved = saved - (((covered >> j) & 1u) != 0 ? savedCharges_[j] : 0);
        best = std::min<std::uint64_t>(best, way > unsaved ? way - unsaved : 1);
    }
    // The same with the shot as a step of the food's order, the length at it known.
    const std::uint64_t ordered = shotOrder_->ticks(moment, left, outside);
    if (ordered >= Never) return Never;
    best = std::max<std::uint64_t>(best, ordered > saved ? ordered - saved : 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(best, Never));
}

const std::vector<std::uint32_t>& LowerBound::restsAfterSome(Mask left, Mask inside) {
    auto [at, isNew] = gateRests_.try_emplace({left, inside});
    std::vector<std::uint32_t>& rests = at->second;
    if (!isNew) return rests;
    rests.assign(growth_.size(), Never);
    const Mask outside = left & ~inside;
    if (std::popcount(inside) > (dense_.empty() ? MostFreeFoodLoose : MostFreeFood)) {
        // Too many sets to go through: after j at least one more tick.
        for (Mask m = outside; m != 0; m &= m - 1) rests[static_cast<std::size_t>(std::countr_zero(m))] = 1;
        return rests;
    }
    for (Mask m = outside; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(m));
        for (Mask eaten = inside; eaten != 0; eaten = (eaten - 1) & inside)
            rests[j] = std::min(rests[j], restAfter(j, left & ~eaten));
    }
    return rests;
}

std::uint32_t LowerBound::restAfter(std::size_t first, Mask left) {
    const std::int64_t need = needWith(left);
    return growth_[first] >= need ? static_cast<std::uint32_t>(std::max<std::int64_t>(need, 0))
                                  : exactRest(first, left & ~(Mask{1} << first), need - growth_[first]);
}

std::uint32_t LowerBound::firstWalk(std::size_t food) const {
    std::uint32_t nearest = Far;
    for (const Cell next : safe_) nearest = std::min<std::uint32_t>(nearest, distance(food, next));
    return nearest >= Far ? Far : nearest + 1;
}

std::uint32_t LowerBound::firstManWalk(std::size_t man) const {
    std::uint32_t uncovered = 0, nearest = Far;
    const auto& ring = board_.ringOf(man);
    for (std::size_t k = 0; k < ring.size(); ++k) {
        if (marks_.covered(ring[k])) continue;
        ++uncovered;
        for (const Cell next : safe_)
            nearest = std::min<std::uint32_t>(nearest, ringWalks_[man][k * BoardCells + next] + 1u);
    }
    if (uncovered == 0) return 1;
    return nearest >= Far ? Far : nearest + uncovered - 1;
}

const std::vector<std::uint32_t>& LowerBound::afterFirst(Mask left) {
    const auto found = firsts_.find(left);
    if (found != firsts_.end()) return found->second;
    std::vector<std::uint32_t> rest(growth_.size(), Never);
    const std::int64_t need = needWith(left);
    for (Mask m = left; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        rest[i] = growth_[i] >= need ? static_cast<std::uint32_t>(need)
                                     : exactRest(i, left & ~(Mask{1} << i), need - growth_[i]);
    }
    return firsts_.emplace(left, std::move(rest)).first->second;
}

std::uint32_t LowerBound::exactRest(std::size_t from, Mask left, std::int64_t need) {
    // The food still to eat after `from`, whose growth must reach `need`, the last of it giving what is missing.
    const std::uint64_t k = key(from, left);
    const std::size_t count = growth_.size();
    std::uint16_t* kept = dense_.empty() ? nullptr : &dense_[static_cast<std::size_t>(left) * count + from];
    if (kept != nullptr) {
        if (*kept != DenseUnknown) return *kept == DenseNever ? Never : *kept;
    } else if (const std::uint32_t* found = rests_.find(k)) {
        return *found;
    }
    std::int64_t available = 0;
    for (Mask m = left; m != 0; m &= m - 1) available += growth_[static_cast<std::size_t>(std::countr_zero(m))];
    std::uint64_t best = Never;
    if (available >= need) {
        if (kept == nullptr && rests_.size >= RestBudget) return looseRest(from, left, need);
        for (Mask m = left; m != 0; m &= m - 1) {
            const auto j = static_cast<std::size_t>(std::countr_zero(m));
            if (between_[from * count + j] == Far) continue;
            const std::uint32_t walk = between_[from * count + j] + chargeFor(j, need) - charges_[j];
            const std::uint64_t after = growth_[j] >= need ? static_cast<std::uint64_t>(need)
                                                           : exactRest(j, left & ~(Mask{1} << j), need - growth_[j]);
            if (after < Never) best = std::min(best, walk + after);
        }
    }
    const auto value = static_cast<std::uint32_t>(std::min<std::uint64_t>(best, Never));
    if (kept != nullptr) {
        // Still valid: the table never grows.
        *kept = value == Never ? DenseNever : static_cast<std::uint16_t>(std::min<std::uint32_t>(value, DenseNever - 1));
        return value >= DenseNever ? Never : value;
    }
    rests_.insert(k, value);
    return value;
}

const std::uint32_t* LowerBound::Rests::find(std::uint64_t key) const {
    const std::size_t mask = keys.size() - 1;
    for (std::size_t slot = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; slot = (slot + 1) & mask) {
        if (keys[slot] == 0) return nullptr;
        if (keys[slot] == key + 1) return &values[slot];
    }
}

void LowerBound::Rests::insert(std::uint64_t key, std::uint32_t value) {
    if (2 * (size + 1) > keys.size()) {
        Rests bigger;
        bigger.keys.assign(keys.size() * 2, 0);
        bigger.values.assign(keys.size() * 2, 0);
        for (std::size_t slot = 0; slot < keys.size(); ++slot)
            if (keys[slot] != 0) bigger.insert(keys[slot] - 1, values[slot]);
        *this = std::move(bigger);
    }
    const std::size_t mask = keys.size() - 1;
    std::size_t slot = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;
    while (keys[slot] != 0) slot = (slot + 1) & mask;
    keys[slot] = key + 1;
    values[slot] = value;
    ++size;
}

std::uint32_t LowerBound::looseRest(std::size_t from, Mask left, std::int64_t need) const {
    // Every food still to eat is walked to from `from` or another food of the
    // set: at least from the nearest of them. So the walks are at least the
    // smallest such distances, as many as the fewest food that can give the
    // growth; and the last food still gives a segment a tick.
    const std::size_t count = growth_.size();
    std::vector<std::uint16_t> nearest;
    std::vector<std::int32_t> growths;
    for (Mask m = left; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(m));
        std::uint16_t best = between_[from * count + j];
        for (Mask o = left; o != 0; o &= o - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(o));
            if (i != j) best = std::min(best, between_[i * count + j]);
        }
        nearest.push_back(best);
        growths.push_back(growth_[j]);
    }
    std::sort(growths.rbegin(), growths.rend());
    std::size_t fewest = 0;
    for (std::int64_t got = 0; got < need && fewest < growths.size(); ++fewest) got += growths[fewest];
    std::sort(nearest.begin(), nearest.end());
    std::uint64_t walks = 0;
    for (std::size_t k = 0; k < fewest; ++k) {
        if (nearest[k] == Far) return Never;
        walks += nearest[k];
    }
    return static_cast<std::uint32_t>(walks + 1);
}

std::size_t LowerBound::memoryBytes() const {
    // The maps' nodes: key, value, link and bucket.
    std::size_t rings = 0;
    for (const auto& walks : ringWalks_) rings += walks.size() * sizeof(std::uint16_t);
    std::size_t gates = gates_ ? gates_->memoryBytes() + shotOrder_->memoryBytes() : 0;
    gates += gateRests_.size() * (80 + growth_.size() * sizeof(std::uint32_t));
    return rings + gates + dense_.size() * sizeof(std::uint16_t) + distances_.size() * sizeof(std::uint16_t) +
           between_.size() * sizeof(std::uint16_t) +
           rests_.keys.size() * (sizeof(std::uint64_t) + sizeof(std::uint32_t)) +
           firsts_.size() * (48 + growth_.size() * sizeof(std::uint32_t));
}

}  // namespace kiemurala::fast
