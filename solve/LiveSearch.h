#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "model/Geometry.h"
#include "solve/LiveGame.h"
#include "solve/Route.h"

namespace kiemurala {

// Whether a game under way can still be won from where it stands, and how.
//
// The live game's fireball timer has one definite phase relative to its
// movement timer, so a route needs to win at that phase only. The keys that
// can still be typed before the next movement tick (some fire keys, a turn if
// none was used yet) are tried on a real game rebuilt from the snapshot; from
// the moment after that tick the route planner (solve/RoutePlanner) looks for
// a route first, for each turn that fires nothing, and then the fast rules
// search on (solve/ShortestSearch), each at the snapshot's phase alone. A
// route either finds is claimed only once the real game, played on from the
// snapshot, wins it.
//
// It answers exactly one of
//   - Winnable, with such a route;
//   - CannotBeWon, when every move of the next tick dies or every search from
//     after it visited every state the game can reach and none won;
//   - Undecided: the budget ran out, it was cancelled, or the snapshot holds
//     what the search cannot (then nothing is claimed).
enum class LiveVerdict { Winnable, CannotBeWon, Undecided };

struct LiveBudget {
    std::uint64_t states = 1'000'000;
    std::uint64_t memoryBytes = std::uint64_t{128} << 20;
    std::chrono::milliseconds time{800};
    std::stop_token stop;
};

struct LiveAnswer {
    LiveVerdict verdict = LiveVerdict::Undecided;
    // For Winnable: the keys from the snapshot on ("after tick 0" is at once),
    // the movement tick from the snapshot that wins, and the head's cell after
    // each movement tick up to it, in pixels.
    Route route;
    std::int64_t ticks = 0;
    std::vector<Point> heads;
    std::uint64_t statesSeen = 0;
};

// Fire keys worth typing at the snapshot: one for each brick ahead of the
// fireball the tail would launch, before a block or the border.
int bricksAheadOfTail(const LiveSnapshot& snapshot);

LiveAnswer searchLive(const LiveSnapshot& snapshot, const LiveBudget& budget);

}  // namespace kiemurala
