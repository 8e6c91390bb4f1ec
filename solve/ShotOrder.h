#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "solve/GateBound.h"
#include "solve/PackedState.h"

// The order of food with the shot that opens a gate as a step of its own
// (solve/LowerBound): how many ticks a moment still needs at least when the
// food in the head's region cannot give the growth owed.
//
// Then some food outside the region is eaten, and before the first of it the
// head enters a gate beside the region, at some tick E. The fireball that
// shattered that gate left the tail t, on the gate's line k cells off, after
// tick s; the head was on t at tau = s - l + 1 (l the length at s) and on the
// cell before the tail, t - d, at tau + 1. The growth owed shows a segment a
// tick, so l is at least A, the length and growth at tau: the worm's start
// and all the food eaten by then. So E >= tau + A - 1 + m_k (the fireball's
// flight), and E >= tau + 1 + the walk from t - d through the food eaten in
// between to the gate. The way is then: food of the region, one after another,
// to t; from there, the larger of A - 1 + m_k and the rest of the walk to the
// gate, then on to the first food outside, and the rest after it. Or the tail
// cell t is on the body now, and only the ticks until it is the tail count.
namespace kiemurala::fast {

class LowerBound;

class ShotOrder {
public:
    using Mask = std::uint64_t;
    static constexpr std::uint32_t Never = 0xFFFFFFFF;

    ShotOrder(LowerBound& bound, GateBound& gates);

    // For the moment whose `outside` food of `left` lies outside the head's
    // region (as `gates` told last), when the food inside cannot give the growth
    // owed: the ticks at least, before the steps round men that the body's
    // cells may save; 0 when there is too much to work out.
    std::uint32_t ticks(const Moment& moment, Mask left, Mask outside);

    std::size_t memoryBytes() const;

private:
    struct Shot {
        std::uint16_t gate;  // its place among the region's gates
        Cell tail;
        Cell before;
        std::uint32_t flight;  // intervals, at least
    };
    // What is kept for one region and its food outside; the tables are by set
    // of the region's own food left (a bit for each, in the order of `food`).
    struct Region {
        bool usable = false;
        std::vector<std::size_t> food;     // the food inside
        std::vector<std::size_t> outside;  // the food outside still left
        Mask outsideMask = 0;
        std::vector<std::uint16_t> gates;  // brick numbers
        std::vector<std::uint32_t> enter;  // by gate, then food outside: the ticks from the gate until it is eaten
        std::vector<Shot> shots;
        std::vector<bool> shotCell;                 // by cell: some shot's tail cell
        std::vector<std::uint32_t> fromBefore;      // by shot, then food inside: the walk from t - d
        std::vector<std::uint32_t> toTail;          // by food inside, then shot: the walk to t
        std::vector<std::uint32_t> enterGate;       // by set, then gate: H, entered with nothing more eaten
        std::vector<std::uint32_t> enterAfterSome;  // by set, then gate: entered after some of the set eaten
        std::vector<std::uint32_t> toGate;          // by set, gate, food just eaten: after tau, on to the gate
        std::vector<std::uint32_t> beforeShot;      // by set, then food just eaten: tau still ahead
        std::map<std::uint32_t, std::vector<std::uint16_t>> fields;  // by set: from each cell, with tau ahead
    };

    Region& regionFor(std::uint64_t key, Mask outside);
    void workOut(Region& region);
    std::uint32_t afterTail(const Region& region, std::size_t shot, std::uint32_t set) const;
    // From the moment the head is free to walk to the gate, with the set left:
    // `wait` the ticks at least until it may enter it; `straight` the walk to
    // it, `through` that via food of the set and on after it.
    std::uint32_t entry(const Region& region, std::size_t gate, std::uint32_t set, std::uint64_t wait,
                        std::uint32_t straight, std::uint32_t through) const;
    const std::vector<std::uint16_t>& field(Region& region, std::uint32_t set);
    Mask maskOf(const Region& region, std::uint32_t set) const;

    LowerBound& bound_;
    GateBound& gates_;
    std::map<std::pair<std::uint64_t, Mask>, Region> regions_;
    std::pair<std::uint64_t, Mask> lastKey_{~std::uint64_t{0}, 0};
    Region* last_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace kiemurala::fast
