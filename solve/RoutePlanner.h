#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>

#include "solve/PackedState.h"
#include "solve/Route.h"
#include "solve/ShotBook.h"

// A route that wins, found fast on open fields with much food and many men,
// where the shortest-route search drowns in the many short ways across: the
// planner sets the worm one errand after another (which food or man next,
// and the bricks to shoot for it), each found by a short search over the fast
// rules at every class of phase at once (solve/GoalSearch), and keeps, for each
// length the worm will have grown to, the few plans that got there in the
// fewest ticks. Its route is not the shortest, and it proves nothing: whoever
// takes it replays it through the real game first.
//
// The same field and moment give the same route on every machine: the work
// is counted in moments looked at, never in time. It stops early when told to
// through the stop token or when the deadline passes, with the best route
// found by then, if any.
namespace kiemurala::fast {

struct PlannerBudget {
    // Moments looked at, in all the errands' searches.
    std::uint64_t work = 400'000;
    // Plans kept for each length grown to.
    std::size_t beam = 6;
    // The food and men tried next from each plan, the nearest first.
    std::size_t choices = 5;
    // Moments one errand's search may look at.
    std::uint32_t errandWork = 4000;
    std::stop_token stop;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct PlannedRoute {
    bool found = false;
    // The keys from the moment planned from ("after tick 0": before the first
    // movement tick), and the tick at which the fast rules win by them.
    Route route;
    std::int64_t ticks = 0;
    std::uint64_t work = 0;    // moments looked at
    bool interrupted = false;  // stopped by the token or the deadline
};

// `start` gives the moment to plan from, its shots numbered in the planner's
// book; without it, the start of play on the board.
PlannedRoute planRoute(const Board& board, std::uint32_t intervalMilliseconds, const PlannerBudget& budget,
                       const std::function<Moment(ShotBook& book)>& start = {});

}  // namespace kiemurala::fast
