#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "solve/LiveSearch.h"

namespace kiemurala {

// The search from a live game on threads of its own, for a window that must
// never wait for it and whose pace must not suffer.
//
// start() hands a snapshot over as a value and returns at once; the search runs
// on a new thread, at a lower scheduling priority than the window's, on its own
// copy. A newer start() or cancel() asks the run under way to stop and forgets
// it without waiting: its answer, whenever it comes, is dropped. The owner takes
// the answer to its latest start() by polling takeAnswer(), which holds a mutex
// only for a move.
//
// Every member is called from one thread, the owner's; the runs share nothing
// with it but the mutex-guarded hand-over. Destroying the runner asks every run
// to stop and waits for them a short, bounded while (ExitWait).
class LiveSearchRunner {
public:
    using SearchFunction = std::function<LiveAnswer(const LiveSnapshot& snapshot, const LiveBudget& budget)>;

    static constexpr std::chrono::milliseconds ExitWait{2000};

    // `search` is searchLive unless a test gives another.
    explicit LiveSearchRunner(SearchFunction search = {});
    ~LiveSearchRunner();
    LiveSearchRunner(const LiveSearchRunner&) = delete;
    LiveSearchRunner& operator=(const LiveSearchRunner&) = delete;

    // Starts a search from the snapshot within `budget` (its stop token is the
    // runner's own); the run before it is cancelled. Returns the run's ticket.
    std::uint64_t start(LiveSnapshot snapshot, LiveBudget budget);
    // Cancels the run under way, if any; no answer will come for it.
    void cancel();

    struct Answer {
        std::uint64_t ticket = 0;
        LiveAnswer answer;
    };
    // The answer to the latest start, once, when it has come.
    std::optional<Answer> takeAnswer();

    bool waiting() const { return waiting_; }
    std::size_t runsAlive() const;
    bool waitForRuns(std::chrono::milliseconds limit) const;

private:
    struct Shared;

    SearchFunction search_;
    std::shared_ptr<Shared> shared_;
    std::stop_source current_;
    std::uint64_t lastTicket_ = 0;
    bool waiting_ = false;
};

}  // namespace kiemurala
