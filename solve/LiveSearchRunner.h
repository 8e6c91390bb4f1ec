#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "solve/BackgroundRunner.h"
#include "solve/LiveSearch.h"

namespace kiemurala {

// The search from a live game on threads of its own, for a window that must
// never wait for it and whose pace must not suffer (solve/BackgroundRunner).
//
// start() hands a snapshot over as a value and returns at once; the search runs
// on a new thread, at a lower scheduling priority than the window's, on its own
// copy. A newer start() or cancel() stops the run under way without waiting for
// it, and its answer never comes. The owner takes the answer to its latest
// start() by polling takeAnswer(). Every member is called from one thread, the
// owner's.
class LiveSearchRunner {
public:
    using SearchFunction = std::function<LiveAnswer(const LiveSnapshot& snapshot, const LiveBudget& budget)>;

    // How long destroying the runner waits for its runs, at most.
    static constexpr std::chrono::milliseconds ExitWait{2000};

    // `search` is searchLive unless a test gives another.
    explicit LiveSearchRunner(SearchFunction search = {});
    ~LiveSearchRunner() = default;
    LiveSearchRunner(const LiveSearchRunner&) = delete;
    LiveSearchRunner& operator=(const LiveSearchRunner&) = delete;

    // Starts a search from the snapshot within `budget` (its stop token is the
    // runner's own); the run before it is cancelled. Returns the run's ticket.
    std::uint64_t start(LiveSnapshot snapshot, LiveBudget budget) {
        return runner_.start(Job{std::move(snapshot), std::move(budget)});
    }
    // Cancels the run under way, if any; no answer will come for it.
    void cancel() { runner_.cancel(); }

    struct Answer {
        std::uint64_t ticket = 0;
        LiveAnswer answer;
    };
    // The answer to the latest start, once, when it has come.
    std::optional<Answer> takeAnswer() { return runner_.takeAnswer(); }

    bool waiting() const { return runner_.waiting(); }
    std::size_t runsAlive() const { return runner_.runsAlive(); }
    bool waitForRuns(std::chrono::milliseconds limit) const { return runner_.waitForRuns(limit); }

private:
    struct Job {
        LiveSnapshot snapshot;
        LiveBudget budget;
    };
    using Runner = BackgroundRunner<Job, Answer>;
    static_assert(ExitWait == Runner::ExitWait);

    Runner runner_;
};

}  // namespace kiemurala
