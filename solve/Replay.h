#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "solve/Route.h"
#include "solve/Timers.h"

namespace kiemurala {

// How a replayed game ended.
struct ReplayOutcome {
    enum class End { Won, Died, NotEnded, NotLoaded };
    End end = End::NotEnded;
    // Movement ticks done when it ended, or when the replay gave up.
    std::int64_t tick = 0;
    // The death's message; for NotLoaded the load command's message.
    std::string message;
    // Keys of the route typed before the end.
    std::size_t keysTyped = 0;
};

// Ticks a replay goes on after the route's last key before it gives up: a worm
// left to run straight meets the border long before.
inline constexpr std::int64_t ReplayTicksAfterLastKey = 200;

// Plays `route` on a new game on the field file `fieldFileBytes` through the
// game's own rules, as the window would: the new game's worm, "&Valmis!" at time
// 0 with the file's win length and interval, movement tick n at n intervals, the
// fireball tick every 300 ms from `phase` on (0 <= phase < 300 ms), and the keys
// "after tick N" typed right after movement tick N, before any fireball tick
// that comes before tick N + 1. Where both ticks fall on the same moment, the
// movement tick comes first. It stops when the game ends, or at `tickLimit`
// movement ticks (negative: the route's last tick plus ReplayTicksAfterLastKey).
ReplayOutcome replayRoute(std::string_view fieldFileBytes, const Route& route, Microseconds phase,
                          std::int64_t tickLimit = -1);

// The route replayed at one phase of every class of phases (distinctPhases):
// every order in which the two timers' events can come.
struct EveryPhaseReplay {
    bool wins = false;
    // When every phase wins: the latest tick at which one was won.
    std::int64_t wonAtTick = 0;
    // Otherwise the first phase that did not win, and how it ended.
    Microseconds failedPhase = 0;
    ReplayOutcome failure;
};
EveryPhaseReplay replayAtEveryPhase(std::string_view fieldFileBytes, const Route& route);

// Whether the route wins a new game on the field at every phase of the fireball timer.
bool winsAtEveryPhase(std::string_view fieldFileBytes, const Route& route);

}  // namespace kiemurala
