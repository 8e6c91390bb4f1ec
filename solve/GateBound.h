#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "solve/BrickLines.h"
#include "solve/PackedState.h"
#include "solve/ShotBook.h"
#include "solve/Timers.h"

// When the head can first reach food that lies behind bricks (solve/LowerBound).
//
// A brick that stands at some class of phase, with no fireball flying at it at
// any class, is a gate: the head may enter its cell only once a fireball shot
// later has shattered it at every class. A fireball leaves the tail away from
// the segment before it, so to shoot at a brick k cells ahead (k >= 2: a brick
// on the cell where the fireball starts is never hit) the tail must lie on the
// brick's line, with the segment before it one cell further off. The body is
// the head's last cells, so the head was there: at tick tau on the tail's cell
// t, at tau + 1 one cell further from the brick; the shot comes when t is the
// tail, at tau + (length - 1) at the earliest, and the fireball needs at least
// m_k intervals to fly the k - 1 cells. So the head enters the brick no sooner
// than tau + max(length - 1 + m_k, 1 + walk(t - d, brick)), where tau is at
// least the walk from the head to t, or, for a t the body lies on now, is past.
//
// The cells the head reaches without entering a gate are its region; food
// outside it (a man with any neighbour cell outside it) is eaten only after the
// head has entered a gate, so not before the gate's earliest tick plus the
// walk from it.
namespace kiemurala::fast {

class GateBound {
public:
    using Mask = std::uint64_t;
    static constexpr std::uint32_t Never = 0xFFFFFFFF;

    // `distances`: by food, then cell, the walk from the food to the cell (for a
    // man, to the nearest of his neighbour cells), through bricks.
    GateBound(const Board& board, std::uint32_t intervalMilliseconds, const ShotBook& book,
              const std::vector<std::uint16_t>& distances);

    // The food among `left` that lies outside the head's region (0 when no gate
    // stands); only the first 64 food are told.
    Mask outside(const Moment& moment, Mask left);
    // For the food of the last `outside`: the earliest tick, from now, at which it
    // can be eaten, in `release` by food (Never when no gate leads to it).
    void releases(const Moment& moment, Mask outside, std::vector<std::uint32_t>& release);

    // The region of the last `outside`, by its shots' regions and its label, to key what is kept for it.
    std::uint64_t lastRegionKey() const { return (static_cast<std::uint64_t>(lastNumber_) << 16) | lastRegion_; }
    // The gates beside the region of the last `outside`.
    const std::vector<std::uint16_t>& lastEntries() const { return lastRegions_->entries[lastRegion_]; }
    bool inLastRegion(Cell cell) const { return lastRegions_->label[cell] == lastRegion_; }
    // All the food outside that region, eaten or not (only the first 64 are told).
    Mask lastOutsideAll() const { return lastRegions_->outside[lastRegion_]; }
    // The ticks at least, after the head first enters the region's gate beside
    // food j outside it, until it is eaten: a man's neighbour cells outside the
    // region but the first, one a tick.
    std::uint32_t beyondGate(std::size_t food) const;
    // The intervals a fireball needs at least to fly k - 1 cells; Never when it cannot.
    std::uint32_t flight(std::size_t k) const { return k < flight_.size() ? flight_[k] : Never; }
    const std::vector<std::uint16_t>& brickWalk(std::size_t brick);
    const BrickLines& lines() const { return lines_; }
    // Each tail cell t that can shoot at the brick, with the cell of the segment
    // before it and the cells k from t to the brick: f(t, before, k).
    template <class F>
    void forEachShot(std::size_t brick, F f);
    // Each shot from a tail cell the body lies on now, at link i from the head
    // (i >= 1), at a brick of `gates` that a fireball can reach from there:
    // f(i, the brick's place in `gates`, the fireball's flight in intervals).
    template <class F>
    void forEachShotFromBody(const std::vector<Cell>& body, const std::vector<std::uint16_t>& gates, F f) const;

    std::size_t memoryBytes() const;

private:
    static constexpr std::uint16_t Far = 0xFFFF;
    // The cells of the field cut into regions by blocks and the gates of one set of shots.
    struct Regions {
        std::vector<std::uint64_t> gates;  // by brick
        std::vector<std::uint16_t> label;  // by cell; 0 for a block, a gate or off the field
        // By region, as first asked for: the food outside it and the gates beside it.
        std::vector<bool> known;
        std::vector<Mask> outside;
        std::vector<std::vector<std::uint16_t>> entries;
    };
    int regionsOf(std::uint32_t shots);
    void learnRegion(Regions& regions, std::uint16_t region);
    const std::vector<std::uint16_t>& future(std::size_t brick, std::size_t length);

    const Board& board_;
    const ShotBook& book_;
    const std::vector<std::uint16_t>& distances_;
    BrickLines lines_;
    std::size_t foodCount_ = 0;
    // By cells between the shooting tail and the brick: intervals the fireball needs at least.
    std::vector<std::uint32_t> flight_;
    std::vector<std::vector<std::uint16_t>> brickWalks_;  // by brick: walks from it, round blocks
    std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> futures_;  // by brick and length
    std::vector<std::int32_t> regionsByShots_;  // -1 unknown, -2 none
    std::vector<Regions> regions_;
    std::unordered_map<std::string, std::int32_t> regionNumbers_;
    std::string key_;
    // The last `outside`.
    const Regions* lastRegions_ = nullptr;
    std::int32_t lastNumber_ = 0;
    std::uint16_t lastRegion_ = 0;
    std::vector<std::uint32_t> enter_;  // scratch: by entry, its earliest tick
};

template <class F>
void GateBound::forEachShot(std::size_t brick, F f) {
    const std::vector<std::uint16_t>& walk = brickWalk(brick);
    const Cell cell = board_.brickCell(brick);
    auto open = [&](Cell c) { return c != NoCell && onField(c) && !board_.block(c); };
    for (std::uint8_t d = 0; d < 4; ++d) {
        const std::uint8_t back = opposite(d);
        // Shooting from k cells off: the fireball starts k - 1 cells off (on a block, even:
        // it is tested only after it has moved) and flies over the cells between, which must hold no block.
        Cell launch = stepFrom(cell, back);
        for (std::size_t k = 2; launch != NoCell && onField(launch) && k < flight_.size(); ++k) {
            const Cell t = stepFrom(launch, back);
            if (t == NoCell || !onField(t)) break;
            const Cell before = stepFrom(t, back);
            if (open(t) && open(before) && walk[before] != Far && flight_[k] != Never) f(t, before, k);
            if (board_.block(launch)) break;
            launch = t;
        }
    }
}

template <class F>
void GateBound::forEachShotFromBody(const std::vector<Cell>& body, const std::vector<std::uint16_t>& gates,
                                   F f) const {
    for (std::size_t i = 1; i < body.size(); ++i) {
        const Cell t = body[i];
        // The fireball leaves the tail away from the segment before it.
        const std::uint8_t d = headingOfStep(body[i - 1], t);
        const Cell launch = stepFrom(t, d);
        if (launch == NoCell) continue;
        for (const std::uint16_t brick : lines_.ahead(launch, d)) {
            const auto at = std::find(gates.begin(), gates.end(), brick);
            if (at == gates.end()) continue;
            const Cell cell = board_.brickCell(brick);
            const auto k = static_cast<std::size_t>(std::abs(columnOf(t) - columnOf(cell)) +
                                                    std::abs(rowOf(t) - rowOf(cell)));
            const std::uint32_t flies = flight(k);
            if (flies == Never) continue;
            f(i, static_cast<std::size_t>(at - gates.begin()), flies);
        }
    }
}

}  // namespace kiemurala::fast
