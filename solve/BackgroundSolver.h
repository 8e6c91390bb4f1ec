#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "solve/BackgroundRunner.h"
#include "solve/Solver.h"

namespace kiemurala {

// The solver on threads of its own, for a window that must never wait for it
// (solve/BackgroundRunner): start() hands a field over as a value (the bytes a
// save writes) and returns at once; the answer to the latest start() is taken
// by polling takeAnswer(). A newer start() or cancel() stops the run under way
// without waiting for it, and its answer never comes. Every member is called
// from one thread, the owner's.
class BackgroundSolver {
public:
    using SolveFunction = std::function<SolveResult(std::string fieldFileBytes, const SolveOptions& options)>;

    // How long destroying the runner waits for its runs, at most.
    static constexpr std::chrono::milliseconds ExitWait{2000};

    // `options` for every run (their stop token is the runner's own);
    // `solve` is solveField unless a test gives another.
    explicit BackgroundSolver(SolveOptions options = {}, SolveFunction solve = {});
    ~BackgroundSolver() = default;
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;

    // Starts a search of the field; the run before it is cancelled. Returns the
    // run's ticket, which its answer carries.
    std::uint64_t start(std::string fieldFileBytes) { return runner_.start(std::move(fieldFileBytes)); }
    // Cancels the run under way, if any; no answer will come for it.
    void cancel() { runner_.cancel(); }

    struct Answer {
        std::uint64_t ticket = 0;  // the start it answers
        SolveResult result;
    };
    // The answer to the latest start, once, when it has come.
    std::optional<Answer> takeAnswer() { return runner_.takeAnswer(); }

    // A start is waiting for its answer (not cancelled, not yet taken).
    bool waiting() const { return runner_.waiting(); }
    // Runs whose threads are still searching, forgotten ones included.
    std::size_t runsAlive() const { return runner_.runsAlive(); }
    // Waits until no run is searching, at most `limit`; true when none is.
    bool waitForRuns(std::chrono::milliseconds limit) const { return runner_.waitForRuns(limit); }

    const SolveOptions& options() const { return options_; }

private:
    using Runner = BackgroundRunner<std::string, Answer>;
    static_assert(ExitWait == Runner::ExitWait);

    SolveOptions options_;
    Runner runner_;
};

}  // namespace kiemurala
