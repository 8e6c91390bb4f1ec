#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "solve/Board.h"
#include "solve/PackedState.h"
#include "solve/ShotBook.h"
#include "solve/Route.h"

// The search for the shortest route that wins a field at every phase of the
// fireball timer, over the fast rules (solve/PhaseStepper).
//
// A state is the moment after a movement tick, with the shots at every class
// of phase; a move is some fire keys and at most one turn, and takes one tick.
// States are looked at by ticks played plus a bound that never overestimates
// the ticks still needed (solve/LowerBound), lowest first: then no state on a
// shorter way to a win is left behind one that is looked at, and once every
// state that could still lead to a win in fewer ticks than the best route
// found has been looked at, that route is the shortest. A quick search first,
// which weighs the bound more and stops at its first win, gives that best
// route early, so the proof looks only at states that could beat it.
namespace kiemurala::fast {

struct SearchBudget {
    std::uint64_t states = 16'000'000;
    std::uint64_t memoryBytes = std::uint64_t{400} << 20;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::stop_token stop;
    // States whose records are wider than this are kept as steps from the state
    // before (StateStore): a third of the bytes, for some of the speed.
    std::size_t mostWholeRecordBytes = 9;
};

struct SearchAnswer {
    enum class End { Won, CannotBeWon, Stopped };
    enum class Stop { None, Time, States, Memory, Cancelled, Unsure };
    End end = End::Stopped;
    Stop stopped = Stop::None;
    // For Won: the route and the tick at which it wins, and whether no
    // shorter route wins at every phase (else the budget ran out before that was
    // proven). A route is claimed only once the real game has won it at every phase.
    Route route;
    std::int64_t ticks = 0;
    bool shortest = false;
    std::uint64_t statesExplored = 0;
    std::uint64_t statesSeen = 0;
    std::uint64_t peakBytes = 0;  // what the search's tables took at most
    // Of that, what the tables that hold states took at most (the store, the open
    // list, the shots' and situations' books), and what the bound's took, which
    // depend on the field rather than on how many states were met.
    std::uint64_t peakStateBytes = 0;
    std::uint64_t peakBoundBytes = 0;
    // At the peak of the tables that hold states: the states the store held, and
    // what of those bytes the books of shots and situations took (the rest is
    // the states' own: their records, ways, index and the open list).
    std::uint64_t statesAtPeak = 0;
    std::uint64_t bookBytesAtPeak = 0;
};

// A route already known to win at every phase, and the tick at which it wins.
struct KnownRoute {
    Route route;
    std::int64_t ticks = 0;
};

// `bytes` the field file; `board` its field at the start of play. With a
// route known to win, the quick search is left out: the proof starts with it
// as the best, and the answer is never longer.
SearchAnswer searchShortest(const std::string& bytes, const Board& board, std::uint32_t intervalMilliseconds,
                            const SearchBudget& budget, const std::optional<KnownRoute>& known = std::nullopt);

// Where a search starts, other than at the start of play, and how a route it
// finds is held to the real game.
struct SearchStart {
    // The moment to search from, its shots numbered in the search's book.
    std::function<Moment(ShotBook& book)> moment;
    // Plays a route the search found through the game's own rules: the tick
    // it wins at, or nullopt when it does not win there.
    std::function<std::optional<std::int64_t>(const Route& route)> replay;
    // Stop at the first route that wins: it is not proven the shortest.
    bool firstRouteOnly = false;
    // Told every state whose moves are tried, its shots numbered in `book` (for the benchmark).
    std::function<void(const Moment& state, const ShotBook& book)> explored;
};
SearchAnswer searchFrom(const Board& board, std::uint32_t intervalMilliseconds, const SearchStart& start,
                        const SearchBudget& budget);

}  // namespace kiemurala::fast
