#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

#include "solve/Route.h"

namespace kiemurala {

// The solver: whether a field can be won, and a route that wins it.
//
//   SolveResult result = solveField(FieldFile::write(field, winLength, interval));
//
// It plays a new game on the field (the worm a new game lays: head at column
// 4, row 2, heading right) by the fast form of the game's rules (solve/FastTick)
// and searches the states the game can reach, move by move: each movement
// interval some fire keys and at most one turn (solve/ShortestSearch). It
// answers with exactly one of
//   - Won: a route that wins at every phase of the 300 ms fireball timer,
//     replayed through the game's own rules at every phase (replayAtEveryPhase)
//     before it is returned. `shortest` says that no route of fewer movement
//     ticks wins at every phase, proven by the search; otherwise the budget
//     ran out first, and the route is the shortest the search found;
//   - CannotBeWon, with its proof: the field check says so, or the search
//     visited every state the game can reach and none won;
//   - Undecided: a budget ran out (time, states, memory) or it was cancelled
//     before any route was found.
// (NotLoaded only when the bytes are not a field file that the load command reads.)
// The same bytes give the same answer and the same route on every run and
// every machine, unless the time limit or a cancellation cuts the search short.
//
// It needs no window and keeps no state between calls; it works on its own
// copy of the field, so a background thread may run it while the window goes
// on, and stop it through `SolveOptions::stop`.

enum class SolveVerdict { Won, CannotBeWon, Undecided, NotLoaded };
// How a verdict CannotBeWon was proven.
enum class SolveProof { None, FieldCheck, WholeSearch };
// Why a search stopped before its answer.
enum class SolveStop { None, TimeLimit, StateBudget, MemoryBudget, Cancelled, Unsure };

struct SolveOptions {
    // The work budget: distinct states the search may remember. The answer
    // within it does not depend on the machine. A state takes some 19 to 24
    // bytes of its own, and the books of what states differ by (the shots in
    // flight, the food eaten) a few more, so the memory budget below holds about this many.
    std::uint64_t stateBudget = 16'000'000;
    // The outer bound in time.
    std::chrono::milliseconds timeLimit{10'000};
    // What its tables may take.
    std::uint64_t memoryBudget = std::uint64_t{400} << 20;
    std::stop_token stop;
    // States of long worms are kept as steps from the state before: records of
    // more bytes than this. Fewer bytes a state, a little more time.
    std::size_t mostWholeRecordBytes = 9;
};

struct SolveResult {
    SolveVerdict verdict = SolveVerdict::Undecided;
    Route route;             // for Won
    std::int64_t ticks = 0;  // for Won: the movement tick that wins
    bool shortest = false;   // for Won: no route of fewer ticks wins at every phase, proven
    SolveProof proof = SolveProof::None;
    SolveStop stopped = SolveStop::None;
    // One line for a panel, Finnish: the proof's reason, the route's length, or why it stopped.
    std::string reason;
    std::uint64_t statesExplored = 0;  // states whose moves were tried
    std::uint64_t statesSeen = 0;      // distinct states met
    std::uint64_t searchBytes = 0;     // what the search's tables took at most
    std::uint64_t stateBytes = 0;      // of that, the tables that hold states
    std::uint64_t boundBytes = 0;      // and the bound's tables, which depend on the field
    std::uint64_t storedStates = 0;    // the most states the shortest search held at once
    // When the tables that hold states took the most: the states held then, and
    // what the books of shots and situations took of stateBytes.
    std::uint64_t statesAtPeak = 0;
    std::uint64_t bookBytes = 0;
    std::chrono::microseconds elapsed{0};
};

// `fieldFileBytes`: a field file as a save writes it (FieldFile::write), with
// its win length and interval.
SolveResult solveField(std::string fieldFileBytes, const SolveOptions& options = {});

// The verdict in a few Finnish words, e.g. "Kentän voi voittaa 57 tikissä (lyhin mahdollinen)."
std::string solveVerdictText(const SolveResult& result);

}  // namespace kiemurala
