#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "solve/Solver.h"

namespace kiemurala {

// The solver on threads of its own, for a window that must never wait for it.
//
// start() hands a field over as a value (the bytes a save writes) and returns
// at once; the search runs on a new thread with its own copy. A newer start()
// or cancel() asks the run under way to stop and forgets it without waiting:
// its answer, whenever it comes, is dropped. The caller takes the answer to its
// latest start() by polling takeAnswer(), which holds a mutex only for a move.
//
// Every member is called from one thread, the owner's; the runs share nothing
// with it but the mutex-guarded hand-over. Destroying the runner asks every run
// to stop and waits for them a short, bounded while (ExitWait).
class BackgroundSolver {
public:
    using SolveFunction = std::function<SolveResult(std::string fieldFileBytes, const SolveOptions& options)>;

    static constexpr std::chrono::milliseconds ExitWait{2000};

    // `options` for every run (their stop token is the runner's own);
    // `solve` is solveField unless a test gives another.
    explicit BackgroundSolver(SolveOptions options = {}, SolveFunction solve = {});
    ~BackgroundSolver();
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;

    // Starts a search of the field; the run before it is cancelled. Returns the
    // run's ticket, which its answer carries.
    std::uint64_t start(std::string fieldFileBytes);
    // Cancels the run under way, if any; no answer will come for it.
    void cancel();

    struct Answer {
        std::uint64_t ticket = 0;  // the start it answers
        SolveResult result;
    };
    // The answer to the latest start, once, when it has come.
    std::optional<Answer> takeAnswer();

    // A start is waiting for its answer (not cancelled, not yet taken).
    bool waiting() const { return waiting_; }
    // Runs whose threads are still searching, forgotten ones included.
    std::size_t runsAlive() const;
    // Waits until no run is searching, at most `limit`; true when none is.
    bool waitForRuns(std::chrono::milliseconds limit) const;

    const SolveOptions& options() const { return options_; }

private:
    struct Shared;

    SolveOptions options_;
    SolveFunction solve_;
    std::shared_ptr<Shared> shared_;
    std::stop_source current_;
    std::uint64_t lastTicket_ = 0;
    bool waiting_ = false;
};

}  // namespace kiemurala
