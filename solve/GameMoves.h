#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/SearchState.h"
#include "solve/Stepper.h"
#include "solve/Timers.h"

// The moves of one state stepped the old way: the real game (solve/Stepper)
// set by hand to the state at one phase of each class of the fireball timer
// and stepped through one movement interval by its own handlers. Classes with
// the same shots step alike, so each is stepped once. The old search
// (solveFieldByGame) steps its states so, and the solver's benchmark times it
// against the fast rules on the same states.
namespace kiemurala::search {

class GameMoves {
public:
    GameMoves(Stepper& stepper, const TimerPattern& pattern) : stepper_(stepper), pattern_(pattern) {}

    // Sets the state whose moves are tried next. Gives the fire keys worth
    // typing before a turn: more than the bricks ahead of the tail add only
    // fireballs that can never matter.
    std::size_t set(const SearchState& state, std::size_t mostFires);

    // Died: at some class. Unheld: the game reached what the search cannot
    // hold, or the worm did not do the same at every class. Won: at every class.
    enum class Outcome { Alive, Won, Died, Unheld };
    // `fires` fire keys, then `turn` (0 for none); Alive fills `next`.
    Outcome step(int fires, char turn, SearchState& next);

private:
    // One interval at one class.
    struct Stepped {
        std::size_t shot = 0;  // which of the state's shots it started from
        std::int64_t fireballTicks = 0;
        Stepper::Result result = Stepper::Result::Alive;
        WormState worm;
        ShotState shots;
    };

    Stepper& stepper_;
    const TimerPattern& pattern_;
    const SearchState* state_ = nullptr;
    std::vector<std::size_t> sameShot_;
    std::vector<Stepped> stepped_;
    std::vector<std::size_t> steppedOf_;
};

}  // namespace kiemurala::search
