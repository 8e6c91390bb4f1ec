#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/BrickLines.h"
#include "solve/FastTick.h"
#include "solve/PackedState.h"
#include "solve/ShotBook.h"
#include "solve/Timers.h"

// One movement interval of the fast rules at every class of phase of the
// fireball timer at once: the keys, the fireball ticks that fall in the
// interval at each class, and the movement tick. The worm does the same at
// every phase; the fireballs and so the bricks may not, so a route wins at
// every phase exactly when the worm wins and no brick kills it at any of them.
namespace kiemurala::fast {

class PhaseStepper {
public:
    PhaseStepper(const Board& board, std::uint32_t intervalMilliseconds, ShotBook& book);

    // The moment whose moves are tried next.
    void set(const Moment& moment);
    // Fire keys worth typing before a turn: each more shatters at most one more
    // brick, and only bricks ahead of the tail can be. `capped` when there are
    // more than a move can name, which a search that must try every move cannot hold.
    int volley(bool& capped) const;

    enum class Result { Alive, Won, Died, Unheld };
    // `fires` fire keys and then the heading (the set moment's for no turn), up
    // to the next movement tick. Alive and Won fill `next`.
    Result step(int fires, std::uint8_t heading, Moment& next);

    // The same in parts, for a search that packs the moment reached without
    // laying it out: first the fire keys, which decide the shots whatever the
    // turn; then each heading's movement tick; then, where wanted, the moment.
    void fire(int fires);
    std::uint32_t shotsAfter() const { return shots_; }
    Result move(std::uint8_t heading, TickResult& tick) const {
        tick = movementTick(board_, marks_, moment_->worm, heading, moment_->food.data(), bricks_);
        switch (tick.end) {
            case TickResult::End::Died:
                return Result::Died;
            case TickResult::End::Unheld:
                return Result::Unheld;
            case TickResult::End::Won:
                return Result::Won;
            case TickResult::End::Alive:
                break;
        }
        return Result::Alive;
    }
    void fill(const TickResult& tick, std::uint8_t heading, std::uint32_t shots, Moment& next) const;

    static constexpr int MostFires = 63;

private:
    std::size_t standingAhead(const Fireball& ball, const std::vector<std::uint64_t>& bricks) const;
    std::uint32_t stepShots(std::uint32_t entry, int fires, std::int64_t ticks);

    const Board& board_;
    ShotBook& book_;
    TimerPattern pattern_;
    BrickLines lines_;
    // The set moment.
    const Moment* moment_ = nullptr;
    BodyMarks marks_;
    std::vector<std::uint32_t> entries_;
    std::vector<std::uint64_t> standing_;  // at any class
    bool flying_ = false;                  // some fireball in flight at some class
    Fireball launch_;
    // Scratch.
    struct Stepped {
        std::uint32_t entry;
        std::int64_t ticks;
        std::uint32_t result;
    };
    std::vector<Stepped> stepped_;
    std::vector<std::uint32_t> nextEntries_;
    std::vector<std::uint64_t> after_;
    Shots flown_;
    // What the last `fire` gave: the shots after the interval, and the bricks standing at any class.
    std::uint32_t shots_ = 0;
    const std::uint64_t* bricks_ = nullptr;
};

}  // namespace kiemurala::fast
