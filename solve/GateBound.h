#pragma once

#include <cstddef>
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
    const std::vector<std::uint16_t>& brickWalk(std::size_t brick);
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
    std::uint16_t lastRegion_ = 0;
    std::vector<std::uint32_t> enter_;  // scratch: by entry, its earliest tick
};

}  // namespace kiemurala::fast
