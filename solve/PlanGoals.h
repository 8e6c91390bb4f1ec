#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/BrickFate.h"
#include "solve/FieldWalks.h"
#include "solve/GoalSearch.h"
#include "solve/PhaseStepper.h"
#include "solve/RoomToMove.h"

// The goals a route planner sets the worm one after another (solve/GoalSearch
// looks for the way to each): eat a food, encircle a man, line the tail up
// with a brick and wait for it to come into place, and live until the win.
// A goal is met only where the worm still has room to go on (solve/RoomToMove).
namespace kiemurala::fast {

// What the goals share: the field, the fate of its bricks, its walks.
class PlanContext {
public:
    PlanContext(const Board& board, const ShotBook& book, std::uint32_t intervalMilliseconds);

    const Board& board() const { return board_; }
    BrickFate& fate() { return fate_; }
    FieldWalks& walks() { return walks_; }
    // Bricks that will still stand, and men still there.
    Walls wallsOf(const Moment& moment) { return {fate_.lasting(moment.shots).data(), moment.food.data()}; }
    // Room for the worm as long as it will be, or, once it owes growth enough
    // to win, for the ticks until the win.
    bool roomy(const Moment& moment);

private:
    const Board& board_;
    BrickFate fate_;
    FieldWalks walks_;
    RoomToMove room_;
};

// How many ticks the head needs at least to reach the nearest of some cells,
// where the way may lead through a brick that a fireball on its way will
// shatter, but only once it is gone. Worked out from the moment a search
// begins, with the walls then.
class WayThere {
public:
    WayThere(PlanContext& context, const Moment& from, const std::vector<Cell>& goals);
    // From `head`, `ticks` after the search began; FieldWalks::Far when there is no way.
    std::uint32_t from(Cell head, std::uint32_t ticks) const;
    // The goal's walls are those once the fireballs in flight have flown.
    const std::vector<std::uint16_t>& open() const { return *open_; }

private:
    struct Doomed {
        Cell cell;
        std::uint32_t gone;                       // movement ticks after the search began
        const std::vector<std::uint16_t>* walk;  // to the brick's cell
    };
    const std::vector<std::uint16_t>* open_;    // round the bricks that last
    const std::vector<std::uint16_t>* closed_;  // round the bricks that stand now
    std::vector<Doomed> doomed_;
};

class FoodGoal : public Goal {
public:
    FoodGoal(PlanContext& context, std::size_t food, const WayThere& way)
        : context_(context), food_(food), way_(way) {}
    std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) override;
    bool met(const Moment& moment) override;

private:
    PlanContext& context_;
    std::size_t food_;
    const WayThere& way_;  // to the food's cell
};

// A man is eaten once the body covers all eight of his neighbour cells. The
// search leads the head to one of them; from there the head walks round him,
// one way or the other, until he is eaten (each walk tried by a stepper of its
// own), and the goal is met where the walk ends with room to go on.
class ManGoal : public Goal {
public:
    ManGoal(PlanContext& context, PhaseStepper& walker, WorkMeter& meter, std::size_t man, const Moment& from,
            const WayThere& way);
    std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) override;
    bool met(const Moment& moment) override;
    bool finish(std::vector<PlanMove>& moves, Moment& moment) override;

private:
    PlanContext& context_;
    PhaseStepper& walker_;
    WorkMeter& meter_;
    std::size_t man_;
    const WayThere& way_;         // to the nearest of his neighbour cells
    std::array<Cell, 8> round_{};  // his neighbour cells in turn round him
    // The tick after which the last brick on his neighbour cells is gone.
    std::uint32_t bricksGone_ = 0;
    // The walk round him that met the goal.
    std::vector<PlanMove> walked_;
    Moment end_;
    bool won_ = false;
    Moment step_;
};

// Where a tail can shoot a brick from: a cell on a line to it, with the
// direction of the shot; the head passes through the cell away from the
// brick, and the tail follows it there.
struct FiringLines {
    static constexpr std::uint8_t None = 0xFF;
    std::vector<std::uint8_t> direction = std::vector<std::uint8_t>(BoardCells, None);  // by cell
    std::vector<Cell> cells;
};
FiringLines firingLinesTo(PlanContext& context, const Walls& walls, int brick);

// The head steps off a firing cell, away from the brick.
class FiringGoal : public Goal {
public:
    FiringGoal(PlanContext& context, const FiringLines& lines, const std::vector<std::uint16_t>& walk)
        : context_(context), lines_(lines), walk_(walk) {}
    std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) override;
    bool met(const Moment& moment) override;

private:
    PlanContext& context_;
    const FiringLines& lines_;
    const std::vector<std::uint16_t>& walk_;  // to the nearest firing cell
};

// The tail on the firing cell, the segment before it on the side away from the brick.
class TailGoal : public Goal {
public:
    TailGoal(PlanContext& context, Cell firing, std::uint8_t direction, const std::vector<std::uint16_t>* lean)
        : context_(context), firing_(firing), before_(stepFrom(firing, opposite(direction))), lean_(lean) {}
    std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) override;
    bool met(const Moment& moment) override;
    std::uint32_t leaning(const Moment& moment) override;

private:
    PlanContext& context_;
    Cell firing_;
    Cell before_;
    const std::vector<std::uint16_t>* lean_;  // towards what the shot is for, while waiting
};

// Live until the length reaches the win length; the search ends at the win.
class WinGoal : public Goal {
public:
    explicit WinGoal(std::int32_t winLength) : winLength_(winLength) {}
    std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) override;
    bool met(const Moment&) override { return false; }

private:
    std::int32_t winLength_;
};

}  // namespace kiemurala::fast
