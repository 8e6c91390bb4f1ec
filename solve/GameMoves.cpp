/*
 * Steps one search state through one movement interval of the real game and joins what happens at
 * the classes of the fireball timer into one outcome. set() groups classes with equal shots and
 * keeps a pointer to the state; step() runs each distinct pair of shots and fireball ticks once
 * and lets the other classes share the result. set() must come first, and its state must stay
 * alive and unchanged until its last move is tried, so `next` has to be another object.
 */
#include "solve/GameMoves.h"

#include <algorithm>

namespace kiemurala::search {

std::size_t GameMoves::set(const SearchState& state, std::size_t mostFires) {
    state_ = &state;
    sameShot_.assign(state.shots.size(), 0);
    // Each class points at the first one with equal shots, or at itself: shots A, B, A give 0, 1,
    // 0.
    for (std::size_t r = 0; r < state.shots.size(); ++r) {
        sameShot_[r] = r;
        for (std::size_t s = 0; s < r; ++s)
            if (state.shots[s] == state.shots[r]) {
                sameShot_[r] = s;
                break;
            }
    }
    std::size_t volley = 0;
    Bits standing = state.shots.front().bricks;
    for (const ShotState& shots : state.shots) standing |= shots.bricks;
    // Bricks standing at any class count, so the volley is not cut short by a class where they
    // have already fallen. With none left it stays 0.
    if (standing.any()) {
        stepper_.load(state.worm, state.shots.front());
        if (const auto launched = stepper_.probeShot()) volley = stepper_.bricksAhead(*launched, standing);
        volley = std::min(volley, mostFires);
    }
    return volley;
}

GameMoves::Outcome GameMoves::step(int fires, char turn, SearchState& next) {
    const SearchState& state = *state_;
    const std::size_t classes = pattern_.classes();
    const bool uniform = state.shots.size() == 1;
    std::size_t used = 0;
    steppedOf_.assign(classes, 0);
    for (std::size_t r = 0; r < classes; ++r) {
        const std::size_t shot = uniform ? 0 : sameShot_[r];
        // With nothing in flight and nothing fired, the fireball ticks change nothing.
        const std::int64_t fireballTicks =
            fires == 0 && state.shots[shot].fireballs.empty() ? 0 : pattern_.fireballTicksInWindow(r);
        std::size_t found = 0;
        while (found < used && !(stepped_[found].shot == shot && stepped_[found].fireballTicks == fireballTicks))
            ++found;
        if (found == used) {
            // Entries are kept between calls to reuse their memory; only the first `used` belong
            // to this call. The list grows before the reference is taken, as growing may move it.
            if (stepped_.size() <= used) stepped_.emplace_back();
            Stepped& stepped = stepped_[used++];
            stepped.shot = shot;
            stepped.fireballTicks = fireballTicks;
            stepper_.load(state.worm, state.shots[shot]);
            stepped.result = stepper_.step(fires, turn, fireballTicks, stepped.worm, stepped.shots);
            if (stepped.result == Stepper::Result::Died) return Outcome::Died;
            if (stepped.result == Stepper::Result::Unheld) return Outcome::Unheld;
        }
        steppedOf_[r] = found;
    }

    // A win at some classes only, say 1 of 2, leaves `alike` false and ends as Unheld.
    std::size_t won = 0;
    for (std::size_t i = 0; i < used; ++i) won += stepped_[i].result == Stepper::Result::Won ? 1 : 0;
    if (won == used) return Outcome::Won;
    // The worm is the same at every phase; if the game ever says otherwise, the search cannot hold it.
    bool alike = won == 0;
    for (std::size_t i = 1; alike && i < used; ++i) alike = stepped_[i].worm == stepped_[0].worm;
    if (!alike) return Outcome::Unheld;

    next.worm = stepped_[0].worm;
    if (used == 1) {
        next.shots.resize(1);
        next.shots[0] = stepped_[0].shots;
        stepper_.dropSpentFireballs(next.shots[0]);
        return Outcome::Alive;
    }
    for (std::size_t i = 0; i < used; ++i) stepper_.dropSpentFireballs(stepped_[i].shots);
    next.shots.resize(classes);
    bool same = true;
    // The shots go under the class that the next interval starts in, not the one just stepped. If
    // they are equal everywhere, a single entry stands for all classes, which step() reads as
    // uniform.
    for (std::size_t r = 0; r < classes; ++r) {
        next.shots[pattern_.next(r)] = stepped_[steppedOf_[r]].shots;
        same = same && stepped_[steppedOf_[r]].shots == stepped_[steppedOf_[0]].shots;
    }
    if (same) next.shots.resize(1);
    return Outcome::Alive;
}

}  // namespace kiemurala::search
