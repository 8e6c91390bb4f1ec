/*
 * Gives a lower bound on when food shut off by standing bricks can be reached. Bricks that no
 * fireball in flight can hit act as gates and split the field into regions; outside() tells which
 * food is not in the head's region, and releases() then finds the earliest tick for each, as a
 * shot, a way through a gate and a walk beyond it. releases() uses the region that outside() left
 * behind, so it must follow it for the same moment. Walks, regions and shot costs are worked out
 * when first asked for and kept.
 */
#include "solve/GateBound.h"

#include <algorithm>
#include <deque>

#include "model/Kind.h"

namespace kiemurala::fast {

namespace {

// Sets of gates told apart at most; past them no gate is counted, which only loosens the bound.
constexpr std::size_t MostRegions = 1024;

// NoCell is tested first, so that a step over the border never reaches the board's tables.
bool open(const Board& board, Cell cell) {
    return cell != NoCell && onField(cell) && !board.block(cell);
}

}  // namespace

GateBound::GateBound(const Board& board, std::uint32_t intervalMilliseconds, const ShotBook& book,
                     const std::vector<std::uint16_t>& distances)
    : board_(board), book_(book), distances_(distances), lines_(board), foodCount_(board.food().size()) {
    // Without bricks there are no gates: the tables stay empty, and outside() returns before it
    // would read them.
    if (board.brickCount() == 0) return;
    // The fewest intervals in which k - 1 fireball ticks come, from the best class of phase.
    const TimerPattern pattern(intervalMilliseconds);
    // Entries 0 and 1 stay 0, for a brick at k = 1 needs no flight. If the classes give 1 and 2
    // ticks in turn, k = 3 needs 2 ticks: one interval from the better class, two from the other,
    // so 1 is kept. The cap on intervals ends the loop even when too few ticks ever come.
    const std::size_t longest = static_cast<std::size_t>(std::max(BoardColumns, BoardRows)) + 1;
    flight_.assign(longest + 1, 0);
    for (std::size_t k = 2; k <= longest; ++k) {
        std::uint32_t fewest = Never;
        for (std::size_t r = 0; r < pattern.classes(); ++r) {
            std::int64_t flown = 0;
            std::uint32_t intervals = 0;
            for (std::size_t c = r; flown < static_cast<std::int64_t>(k - 1) && intervals < 4 * longest;
                 c = pattern.next(c)) {
                flown += pattern.fireballTicksInWindow(c);
                ++intervals;
            }
            if (flown >= static_cast<std::int64_t>(k - 1)) fewest = std::min(fewest, intervals);
        }
        flight_[k] = fewest;
    }
    brickWalks_.resize(board.brickCount());
}

const std::vector<std::uint16_t>& GateBound::brickWalk(std::size_t brick) {
    std::vector<std::uint16_t>& walk = brickWalks_[brick];
    // An empty walk means not yet made.
    if (!walk.empty()) return walk;
    walk.assign(BoardCells, Far);
    walkFrom(board_, {board_.brickCell(brick)}, walk.data());
    return walk;
}

const std::vector<std::uint16_t>& GateBound::future(std::size_t brick, std::size_t length) {
    // The length takes the low 16 bits and must fit there, or keys of different bricks would mix.
    const std::uint64_t key = (std::uint64_t{brick} << 16) | length;
    if (const auto found = futures_.find(key); found != futures_.end()) return found->second;
    const std::vector<std::uint16_t>& walk = brickWalk(brick);
    // Every tail cell t that can shoot at the brick, with what it costs from the head's arrival there.
    std::vector<std::pair<Cell, std::uint32_t>> shots;
    // A cell the head reaches now is the tail's only length - 1 ticks later, and then the shot
    // must fly. The head must also step to `before` and walk to the brick; both run at once, so
    // the later one counts. Length 5, a flight of 2 and a walk of 3 give max(4 + 2, 1 + 3) = 6.
    forEachShot(brick, [&](Cell t, Cell before, std::size_t k) {
        shots.emplace_back(t, static_cast<std::uint32_t>(std::max<std::uint64_t>(length - 1 + flight_[k],
                                                                                  1 + std::uint64_t{walk[before]})));
    });
    std::vector<std::uint16_t> reach(BoardCells, Far);
    walkFromCosts(board_, shots, reach.data());
    return futures_.emplace(key, std::move(reach)).first->second;
}

// For each shots number the table holds -1 for not yet worked out, -2 for no gates or no room for
// more regions, and otherwise an index into regions_.
int GateBound::regionsOf(std::uint32_t shots) {
    if (shots < regionsByShots_.size() && regionsByShots_[shots] != -1) return regionsByShots_[shots];
    if (regionsByShots_.size() <= shots) regionsByShots_.resize(std::max<std::size_t>(shots + 1, 2 * regionsByShots_.size()), -1);
    // Gates: bricks standing at some class that no fireball in flight at any class can reach.
    const std::size_t words = wordsFor(board_.brickCount());
    std::vector<std::uint64_t> gates(words, 0), aimed(words, 0);
    for (const std::uint32_t entry : book_.entries(shots)) {
        const ShotsView at = book_.entry(entry);
        for (std::size_t w = 0; w < words; ++w) gates[w] |= at.bricks[w];
        for (const std::uint16_t packed : at.fireballs) {
            const Fireball ball = unpackFireball(packed);
            for (const std::uint16_t brick : lines_.ahead(ball.cell, ball.direction))
                aimed[brick / 64] |= std::uint64_t{1} << (brick % 64);
        }
    }
    bool any = false;
    for (std::size_t w = 0; w < words; ++w) {
        // A brick that a fireball may still hit could fall without a new shot, so holding it as a
        // gate would make the bound too high. Standing 1011 with 0010 aimed at leaves 1001.
        gates[w] &= ~aimed[w];
        any = any || gates[w] != 0;
    }
    std::int32_t number = -2;
    if (any) {
        // Different shots often leave the same gates, so the gate bits themselves are the key and
        // such shots share one set of regions.
        key_.assign(reinterpret_cast<const char*>(gates.data()), words * sizeof(std::uint64_t));
        if (const auto found = regionNumbers_.find(key_); found != regionNumbers_.end()) {
            number = found->second;
        } else if (regions_.size() < MostRegions) {
            Regions regions;
            regions.gates = gates;
            regions.label.assign(BoardCells, 0);
            std::uint16_t count = 0;
            for (int c = 0; c < BoardCells; ++c) {
                const auto start = static_cast<Cell>(c);
                const int brick = board_.brickAt(start);
                // Gates and blocks keep label 0, and regions count from 1. Bricks that are no
                // gates are walked through as if open, which can only join regions and so loosens
                // the bound.
                if (!open(board_, start) || regions.label[start] != 0 || (brick >= 0 && testBit(gates.data(), brick)))
                    continue;
                ++count;
                std::deque<Cell> front{start};
                regions.label[start] = count;
                while (!front.empty()) {
                    const Cell at = front.front();
                    front.pop_front();
                    for (std::uint8_t d = 0; d < 4; ++d) {
                        const Cell next = stepFrom(at, d);
                        if (!open(board_, next) || regions.label[next] != 0) continue;
                        const int b = board_.brickAt(next);
                        if (b >= 0 && testBit(gates.data(), static_cast<std::size_t>(b))) continue;
                        regions.label[next] = count;
                        front.push_back(next);
                    }
                }
            }
            // One place more than there are regions, as label 0 has its own unused place.
            regions.known.assign(count + 1u, false);
            regions.outside.assign(count + 1u, 0);
            regions.entries.resize(count + 1u);
            number = static_cast<std::int32_t>(regions_.size());
            regions_.push_back(std::move(regions));
            regionNumbers_.emplace(key_, number);
        }
    }
    regionsByShots_[shots] = number;
    return number;
}

void GateBound::learnRegion(Regions& regions, std::uint16_t region) {
    const std::vector<Food>& food = board_.food();
    Mask outside = 0;
    // The mask has 64 bits, so food past the first 64 is never reported as outside.
    for (std::size_t i = 0; i < foodCount_ && i < 64; ++i) {
        bool in = true;
        if (food[i].kind == Kind::Man) {
            // A man is inside only if his whole ring is; one ring cell beyond a gate is enough to
            // put him outside.
            for (const Cell cell : board_.ringOf(i)) in = in && regions.label[cell] == region;
        } else {
            in = regions.label[food[i].cell] == region;
        }
        if (!in) outside |= Mask{1} << i;
    }
    regions.outside[region] = outside;
    for (std::size_t b = 0; b < board_.brickCount(); ++b) {
        if (!testBit(regions.gates.data(), b)) continue;
        const Cell cell = board_.brickCell(b);
        for (std::uint8_t d = 0; d < 4; ++d) {
            const Cell next = stepFrom(cell, d);
            if (next != NoCell && regions.label[next] == region) {
                regions.entries[region].push_back(static_cast<std::uint16_t>(b));
                // A gate may touch the region on several sides but is listed once.
                break;
            }
        }
    }
    regions.known[region] = true;
}

GateBound::Mask GateBound::outside(const Moment& moment, Mask left) {
    // Cleared first, so that after any early return releases() finds no region and does not use
    // that of an earlier moment.
    lastRegions_ = nullptr;
    if (board_.brickCount() == 0) return 0;
    const int number = regionsOf(moment.shots);
    if (number < 0) return 0;
    Regions& regions = regions_[static_cast<std::size_t>(number)];
    const std::uint16_t region = regions.label[moment.worm.body.front()];
    // Label 0 is no region, so nothing can be said of a head standing there.
    if (region == 0) return 0;
    if (!regions.known[region]) learnRegion(regions, region);
    lastRegions_ = &regions;
    lastNumber_ = number;
    lastRegion_ = region;
    return regions.outside[region] & left;
}

void GateBound::releases(const Moment& moment, Mask outside, std::vector<std::uint32_t>& release) {
    // Food not in the mask keeps Never too, so the caller must read only the entries of the mask.
    release.assign(foodCount_, Never);
    if (lastRegions_ == nullptr || outside == 0) return;
    const Regions& regions = *lastRegions_;
    const std::vector<std::uint16_t>& entries = regions.entries[lastRegion_];
    const std::vector<Cell>& body = moment.worm.body;
    const Cell head = body.front();
    const std::size_t length = body.size();
    // The earliest tick at which the head can enter each gate beside its region.
    enter_.assign(entries.size(), Never);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::uint16_t reach = future(entries[e], length)[head];
        if (reach != Far) enter_[e] = reach;
    }
    // Shots from a tail cell the body lies on now.
    forEachShotFromBody(body, entries, [&](std::size_t i, std::size_t e, std::uint32_t flies) {
        const std::uint32_t walk = brickWalk(entries[e])[head];
        if (walk == Far) return;
        // The body's cell i becomes the tail after length - 1 - i ticks. With length 6, i = 3 and
        // a flight of 2 the brick can fall at 2 + 2 = 4, but a head 7 steps away enters only at 7.
        enter_[e] = std::min(enter_[e], std::max<std::uint32_t>(static_cast<std::uint32_t>(length - 1 - i) + flies, walk));
    });
    // Takes the set bits from the lowest up, clearing each: 1010 gives food 1, then 3. The loop
    // ends at 0, for which the builtin has no defined result.
    for (Mask m = outside; m != 0; m &= m - 1) {
        const auto j = static_cast<std::size_t>(__builtin_ctzll(m));
        const std::uint32_t extra = beyondGate(j);
        std::uint32_t best = Never;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const std::uint16_t walk = distances_[j * static_cast<std::size_t>(BoardCells) + board_.brickCell(entries[e])];
            if (enter_[e] == Never || walk == Far) continue;
            // The best gate is not always the one open first: entered at 7 with 10 to walk gives
            // 17, entered at 9 with 3 to walk gives 12.
            best = std::min(best, enter_[e] + walk + extra);
        }
        release[j] = best;
    }
}

std::uint32_t GateBound::beyondGate(std::size_t food) const {
    if (board_.food()[food].kind != Kind::Man) return 0;
    std::uint32_t beyond = 0;
    for (const Cell cell : board_.ringOf(food)) beyond += lastRegions_->label[cell] != lastRegion_ ? 1 : 0;
    // The walk already covers the first ring cell beyond the gates, and each other one takes at
    // least a tick more: 5 cells beyond add 4.
    return beyond > 0 ? beyond - 1 : 0;
}

// An estimate. Walks not yet made are empty and add nothing.
std::size_t GateBound::memoryBytes() const {
    std::size_t bytes = regionsByShots_.size() * sizeof(std::int32_t);
    for (const auto& walk : brickWalks_) bytes += walk.size() * sizeof(std::uint16_t);
    bytes += futures_.size() * (64 + BoardCells * sizeof(std::uint16_t));
    for (const Regions& regions : regions_)
        bytes += regions.label.size() * sizeof(std::uint16_t) + regions.outside.size() * (sizeof(Mask) + 32) + 64;
    return bytes;
}

}  // namespace kiemurala::fast
