/*
 * Works out what becomes of the bricks once the fireballs of a numbered set of shots have flown.
 * The three accessors share one calculation, workOut, which runs once for each number: it flies
 * copies of the shots through fireballTick, then turns fireball ticks into movement ticks with the
 * timer pattern. The classes of the pattern are joined cautiously: a brick stands if it does so at
 * one class, and is gone only when it is gone at all of them.
 */
#include "solve/BrickFate.h"

#include <algorithm>
#include <span>

namespace kiemurala::fast {

namespace {

// Stands in fireballTicks_ for a brick not shattered so far, since 0 there already means gone from
// the start.
constexpr std::uint32_t Never = 0xFFFFFFFF;

}  // namespace

BrickFate::BrickFate(const Board& board, const ShotBook& book, std::uint32_t intervalMilliseconds)
    : board_(board), book_(book), pattern_(intervalMilliseconds) {}

void BrickFate::workOut(std::uint32_t number) {
    if (number >= known_.size()) {
        known_.resize(number + 1, false);
        lasting_.resize(number + 1);
        standing_.resize(number + 1);
        goneAfter_.resize(number + 1);
    }
    if (known_[number]) return;
    known_[number] = true;
    const std::size_t bricks = board_.brickCount();
    std::vector<std::uint64_t>& lasting = lasting_[number];
    std::vector<std::uint64_t>& standing = standing_[number];
    std::vector<std::uint16_t>& goneAfter = goneAfter_[number];
    lasting.assign(wordsFor(bricks), 0);
    standing.assign(lasting.size(), 0);
    goneAfter.assign(bricks, 0);
    if (bricks == 0) return;
    const std::span<const std::uint32_t> entries = book_.entries(number);
    for (std::size_t r = 0; r < pattern_.classes(); ++r) {
        // One entry stands for every class alike, but the classes' windows differ.
        if (entries.size() > 1 || r == 0) {
            Shots shots = book_.entryCopy(entries.size() > 1 ? entries[r] : entries.front());
            for (std::size_t w = 0; w < standing.size(); ++w) standing[w] |= shots.bricks[w];
            fireballTicks_.assign(bricks, 0);
            for (std::size_t b = 0; b < bricks; ++b)
                if (testBit(shots.bricks.data(), b)) fireballTicks_[b] = Never;
            // A fireball leaves the field, bursts or is spent within a crossing of it.
            for (std::uint32_t tick = 1; !shots.fireballs.empty(); ++tick) {
                fireballTick(board_, shots.fireballs, shots.bricks.data());
                for (std::size_t b = 0; b < bricks; ++b)
                    if (fireballTicks_[b] == Never && !testBit(shots.bricks.data(), b)) fireballTicks_[b] = tick;
            }
            for (std::size_t w = 0; w < lasting.size(); ++w) lasting[w] |= shots.bricks[w];
        }
        // With a single entry the scratch still holds the flight worked out for the first class,
        // and only the conversion below is done anew.
        for (std::size_t b = 0; b < bricks; ++b) {
            if (fireballTicks_[b] == Never) {
                goneAfter[b] = Lasting;
                continue;
            }
            // The movement tick before which the class's windows hold that many fireball ticks.
            std::uint32_t ticks = 0;
            // If 3 fireball ticks are needed and the windows from class r on hold 2 and 1, seen
            // goes to 2, then 3, and ticks ends at 2.
            std::int64_t seen = 0;
            for (std::size_t at = r; seen < fireballTicks_[b]; at = pattern_.next(at)) {
                seen += pattern_.fireballTicksInWindow(at);
                ++ticks;
            }
            // The slowest class decides, and Lasting from one class is not undone by a later one.
            if (goneAfter[b] != Lasting) goneAfter[b] = static_cast<std::uint16_t>(std::max<std::uint32_t>(goneAfter[b], ticks));
        }
    }
}

const std::vector<std::uint64_t>& BrickFate::lasting(std::uint32_t number) {
    workOut(number);
    return lasting_[number];
}

const std::vector<std::uint64_t>& BrickFate::standing(std::uint32_t number) {
    workOut(number);
    return standing_[number];
}

const std::vector<std::uint16_t>& BrickFate::goneAfter(std::uint32_t number) {
    workOut(number);
    return goneAfter_[number];
}

}  // namespace kiemurala::fast
