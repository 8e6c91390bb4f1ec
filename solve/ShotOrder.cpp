#include "solve/ShotOrder.h"

#include <algorithm>
#include <bit>

#include "solve/LowerBound.h"

namespace kiemurala::fast {

namespace {

// Food inside a region, at most, for which every set is worked out (2^this sets).
constexpr std::size_t MostFood = 12;
// Entries in a region's tables, at most; past them it is left out, which only loosens the bound.
constexpr std::size_t MostEntries = std::size_t{1} << 22;
constexpr std::uint16_t Far = 0xFFFF;
constexpr std::uint32_t Never = ShotOrder::Never;

std::uint32_t sum(std::uint64_t a, std::uint64_t b) {
    return a >= Never || b >= Never ? Never : static_cast<std::uint32_t>(std::min<std::uint64_t>(a + b, Never));
}

// A walk of the tables, Far where there is none, as a count of ticks.
std::uint32_t walkOf(std::uint32_t walk) {
    return walk >= Far ? Never : walk;
}

}  // namespace

ShotOrder::ShotOrder(LowerBound& bound, GateBound& gates) : bound_(bound), gates_(gates) {}

ShotOrder::Mask ShotOrder::maskOf(const Region& region, std::uint32_t set) const {
    Mask mask = region.outsideMask;
    for (std::uint32_t m = set; m != 0; m &= m - 1) mask |= Mask{1} << region.food[std::countr_zero(m)];
    return mask;
}

ShotOrder::Region& ShotOrder::regionFor(std::uint64_t key, Mask outside) {
    const std::pair<std::uint64_t, Mask> at{key, outside};
    if (last_ != nullptr && lastKey_ == at) return *last_;
    auto [found, isNew] = regions_.try_emplace(at);
    Region& region = found->second;
    if (isNew) {
        region.outsideMask = outside;
        workOut(region);
    }
    lastKey_ = at;
    last_ = &region;
    return region;
}

void ShotOrder::workOut(Region& region) {
    LowerBound& b = bound_;
    const std::size_t count = b.growth_.size();
    const Mask inside = b.eatable_ & ~gates_.lastOutsideAll();
    if (static_cast<std::size_t>(std::popcount(inside)) > MostFood) return;
    for (Mask m = inside; m != 0; m &= m - 1) region.food.push_back(static_cast<std::size_t>(std::countr_zero(m)));
    for (Mask m = region.outsideMask; m != 0; m &= m - 1)
        region.outside.push_back(static_cast<std::size_t>(std::countr_zero(m)));
    region.gates = gates_.lastEntries();
    const std::size_t n = region.food.size(), gates = region.gates.size(), outs = region.outside.size();
    for (std::size_t g = 0; g < gates; ++g) {
        const std::uint16_t brick = region.gates[g];
        const std::vector<std::uint16_t>& walk = gates_.brickWalk(brick);
        gates_.forEachShot(brick, [&](Cell t, Cell before, std::size_t k) {
            // The head is on both before it first enters a gate.
            if (gates_.inLastRegion(t) && gates_.inLastRegion(before) && walk[before] != Far)
                region.shots.push_back({static_cast<std::uint16_t>(g), t, before, gates_.flight(k)});
        });
    }
    const std::size_t shots = region.shots.size(), sets = std::size_t{1} << n;
    if (sets * (gates * (2 + n) + 2 * n + outs + shots) > MostEntries) return;
    region.usable = true;

    region.enter.assign(gates * outs, Never);
    for (std::size_t g = 0; g < gates; ++g)
        for (std::size_t o = 0; o < outs; ++o) {
            const std::size_t j = region.outside[o];
            region.enter[g * outs + o] =
                sum(walkOf(b.distance(j, b.board_.brickCell(region.gates[g]))), gates_.beyondGate(j));
        }
    region.shotCell.assign(BoardCells, false);
    region.fromBefore.assign(shots * n, Never);
    region.toTail.assign(n * shots, Never);
    for (std::size_t s = 0; s < shots; ++s) {
        region.shotCell[region.shots[s].tail] = true;
        for (std::size_t y = 0; y < n; ++y) {
            const std::size_t food = region.food[y];
            region.fromBefore[s * n + y] = sum(walkOf(b.distance(food, region.shots[s].before)), b.charges_[food]);
            region.toTail[y * shots + s] = walkOf(b.distance(food, region.shots[s].tail));
        }
    }

    region.enterGate.assign(sets * gates, Never);
    region.enterAfterSome.assign(sets * gates, Never);
    region.toGate.assign(sets * gates * n, Never);
    region.beforeShot.assign(sets * n, Never);
    std::vector<std::uint32_t> afterSome(sets * outs, Never), afterTails(shots);
    std::vector<std::uint32_t> charges(n);
    auto between = [&](std::size_t y, std::size_t z) {
        return sum(walkOf(b.between_[region.food[y] * count + region.food[z]]), charges[z]);
    };
    // Each set after all of its own subsets: a set less one food is a smaller number.
    for (std::uint32_t set = 0; set < sets; ++set) {
        const Mask left = maskOf(region, set);
        // A man eaten next is eaten with the growth of the set still needed.
        for (std::size_t z = 0; z < n; ++z)
            charges[z] = b.chargeFor(region.food[z], b.needWith(left)) - b.charges_[region.food[z]];
        // The first food outside, after entering through the gate with the set left.
        for (std::size_t o = 0; o < outs; ++o) {
            const std::uint32_t rest = b.restAfter(region.outside[o], left);
            std::uint32_t some = Never;  // after some of the set, not none
            for (std::uint32_t m = set; m != 0; m &= m - 1)
                some = std::min(some, afterSome[(set & ~(1u << std::countr_zero(m))) * outs + o]);
            afterSome[set * outs + o] = std::min(rest, some);
            for (std::size_t g = 0; g < gates; ++g) {
                const std::uint32_t enter = region.enter[g * outs + o];
                region.enterGate[set * gates + g] = std::min(region.enterGate[set * gates + g], sum(enter, rest));
                region.enterAfterSome[set * gates + g] =
                    std::min(region.enterAfterSome[set * gates + g], sum(enter, some));
            }
        }
        // After tau, food y just eaten: food of the set, then the gate.
        for (std::size_t g = 0; g < gates; ++g) {
            const Cell gate = b.board_.brickCell(region.gates[g]);
            for (std::size_t y = 0; y < n; ++y) {
                if ((set >> y) & 1u) continue;
                std::uint32_t best = sum(walkOf(b.distance(region.food[y], gate)), region.enterGate[set * gates + g]);
                for (std::uint32_t m = set; m != 0; m &= m - 1) {
                    const auto z = static_cast<std::size_t>(std::countr_zero(m));
                    best = std::min(best, sum(between(y, z), region.toGate[((set & ~(1u << z)) * gates + g) * n + z]));
                }
                region.toGate[(set * gates + g) * n + y] = best;
            }
        }
        // Before tau, food y just eaten: food of the set, or on to a tail cell now.
        for (std::size_t s = 0; s < shots; ++s) afterTails[s] = afterTail(region, s, set);
        for (std::size_t y = 0; y < n; ++y) {
            if ((set >> y) & 1u) continue;
            std::uint32_t best = Never;
            for (std::size_t s = 0; s < shots; ++s) best = std::min(best, sum(region.toTail[y * shots + s], afterTails[s]));
            for (std::uint32_t m = set; m != 0; m &= m - 1) {
                const auto z = static_cast<std::size_t>(std::countr_zero(m));
                best = std::min(best, sum(between(y, z), region.beforeShot[(set & ~(1u << z)) * n + z]));
            }
            region.beforeShot[set * n + y] = best;
        }
    }
    bytes_ += (region.enter.size() + region.fromBefore.size() + region.toTail.size() + region.enterGate.size() +
               region.enterAfterSome.size() + region.toGate.size() + region.beforeShot.size()) *
                  sizeof(std::uint32_t) +
              region.shots.size() * sizeof(Shot) + BoardCells / 8;
}

std::uint32_t ShotOrder::afterTail(const Region& region, std::size_t s, std::uint32_t set) const {
    // From tau, the head on the shot's tail cell with the set left: the larger of
    // the shot's wait and the walk on through food of the set to the gate.
    const LowerBound& b = bound_;
    const Shot& shot = region.shots[s];
    const std::size_t n = region.food.size(), gates = region.gates.size(), g = shot.gate;
    const std::int64_t need = b.needWith(maskOf(region, set)), grown = b.winLength_ - need;
    std::uint32_t walk = Never;
    for (std::uint32_t m = set; m != 0; m &= m - 1) {
        const auto y = static_cast<std::size_t>(std::countr_zero(m));
        const std::uint32_t charge = b.chargeFor(region.food[y], need) - b.charges_[region.food[y]];
        walk = std::min(walk, sum(sum(region.fromBefore[s * n + y], charge),
                                  region.toGate[((set & ~(1u << y)) * gates + g) * n + y]));
    }
    return entry(region, g, set, static_cast<std::uint64_t>(std::max<std::int64_t>(grown - 1, 0)) + shot.flight,
                 sum(1, walkOf(gates_.brickWalk(region.gates[g])[shot.before])), sum(1, walk));
}

std::uint32_t ShotOrder::entry(const Region& region, std::size_t g, std::uint32_t set, std::uint64_t wait,
                               std::uint32_t straight, std::uint32_t through) const {
    // Nothing eaten between: the wait and the walk to the gate, whichever is
    // longer, then the rest. Else the wait, then the rest after some of the
    // set eaten; or the whole walk through food of the set, whichever is longer.
    const std::size_t gates = region.gates.size();
    const std::uint32_t none = sum(std::max<std::uint64_t>(wait, straight), region.enterGate[set * gates + g]);
    const std::uint32_t some = std::max(sum(wait, region.enterAfterSome[set * gates + g]), through);
    return std::min(none, some);
}

const std::vector<std::uint16_t>& ShotOrder::field(Region& region, std::uint32_t set) {
    auto [at, isNew] = region.fields.try_emplace(set);
    if (!isNew) return at->second;
    std::vector<std::pair<Cell, std::uint32_t>> seeds;
    for (std::size_t s = 0; s < region.shots.size(); ++s) {
        const std::uint32_t after = afterTail(region, s, set);
        if (after < Far) seeds.emplace_back(region.shots[s].tail, after);
    }
    at->second.assign(BoardCells, Far);
    walkFromCosts(bound_.board_, seeds, at->second.data());
    bytes_ += BoardCells * sizeof(std::uint16_t) + 64;
    return at->second;
}

std::uint32_t ShotOrder::ticks(const Moment& moment, Mask left, Mask outside) {
    Region& region = regionFor(gates_.lastRegionKey(), outside);
    if (!region.usable) return 0;
    const LowerBound& b = bound_;
    const std::vector<Cell>& body = moment.worm.body;
    const std::int64_t length = static_cast<std::int64_t>(body.size());
    const std::int64_t grown = length + moment.worm.growth;
    // The length at tau follows from the food left then only if the length now does from the food left now.
    if (b.winLength_ - grown != b.needWith(left)) return 0;
    const std::size_t n = region.food.size(), gates = region.gates.size();
    std::uint32_t set = 0;
    for (std::size_t y = 0; y < n; ++y)
        if ((left >> region.food[y]) & 1u) set |= 1u << y;
    std::uint32_t best = Never;
    // Some food of the region first.
    for (std::uint32_t m = set; m != 0; m &= m - 1) {
        const auto y = static_cast<std::size_t>(std::countr_zero(m));
        best = std::min(best, sum(walkOf(b.walks_[region.food[y]]), region.beforeShot[(set & ~(1u << y)) * n + y]));
    }
    // The head on to a tail cell before any food, or on one now.
    const Cell head = body.front();
    const std::vector<std::uint16_t>& from = field(region, set);
    for (const Cell next : b.safe_) best = std::min(best, sum(1, walkOf(from[next])));
    if (region.shotCell[head]) best = std::min(best, walkOf(from[head]));
    // A tail cell the body lies on now: the shot comes once it is the tail.
    gates_.forEachShotFromBody(body, region.gates, [&](std::size_t i, std::size_t g, std::uint32_t flight) {
        const std::int64_t tail = i + 1 == body.size() ? 0 : grown - 1 - static_cast<std::int64_t>(i);
        std::uint32_t walk = Never;
        for (std::uint32_t m = set; m != 0; m &= m - 1) {
            const auto y = static_cast<std::size_t>(std::countr_zero(m));
            walk = std::min(walk, sum(walkOf(b.walks_[region.food[y]]),
                                      region.toGate[((set & ~(1u << y)) * gates + g) * n + y]));
        }
        best = std::min(best, entry(region, g, set, static_cast<std::uint64_t>(std::max<std::int64_t>(tail, 0)) + flight,
                                    walkOf(gates_.brickWalk(region.gates[g])[head]), walk));
    });
    return best;
}

std::size_t ShotOrder::memoryBytes() const {
    return bytes_ + regions_.size() * 256;
}

}  // namespace kiemurala::fast
