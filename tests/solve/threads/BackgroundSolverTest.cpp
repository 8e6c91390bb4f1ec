// The solver on threads of its own: a field goes over as a value, the answer
// comes back by polling, a newer start or a cancel stops the run under way
// without waiting for it, and an answer for a forgotten run never arrives.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "solve/BackgroundSolver.h"
#include "solve/Replay.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

// Polls for the latest start's answer, as a window's timer would.
std::optional<BackgroundSolver::Answer> awaitAnswer(BackgroundSolver& solver, std::chrono::milliseconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (auto answer = solver.takeAnswer()) return answer;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// A search that holds until it is let go or told to stop, and tells which.
// It outlives every runner that uses it (declared before them).
class Gate {
public:
    BackgroundSolver::SolveFunction solve() {
        return [this](std::string bytes, const SolveOptions& options) {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, options.stop, [&] { return open_; });
            SolveResult result;
            result.verdict = options.stop.stop_requested() ? SolveVerdict::Undecided : SolveVerdict::Won;
            result.stopped = options.stop.stop_requested() ? SolveStop::Cancelled : SolveStop::None;
            result.reason = std::move(bytes);
            if (options.stop.stop_requested()) ++stopped_;
            return result;
        };
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until `runs` searches have begun.
    bool entered(int runs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return entered_ >= runs; });
    }
    int stopped() {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool open_ = false;
    int entered_ = 0;
    int stopped_ = 0;
};

TEST(BackgroundSolver, AFieldGoesOverAsBytesAndItsRouteComesBack) {
    const std::string bytes = testing::fieldBytes({"", ".SSH..O..O", "", "......O"}, 6, 200);
    BackgroundSolver solver;
    const std::uint64_t ticket = solver.start(bytes);
    EXPECT_TRUE(solver.waiting());
    const auto answer = awaitAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, ticket);
    ASSERT_EQ(answer->result.verdict, SolveVerdict::Won) << answer->result.reason;
    // The route found on the other thread wins the field through the rules here.
    const EveryPhaseReplay replay = replayAtEveryPhase(bytes, answer->result.route);
    EXPECT_TRUE(replay.wins) << replay.failure.message;
    // Taken once: nothing is waited for any more.
    EXPECT_FALSE(solver.waiting());
    EXPECT_FALSE(solver.takeAnswer());
    EXPECT_TRUE(solver.waitForRuns(10s));
    EXPECT_EQ(solver.runsAlive(), 0u);
}

TEST(BackgroundSolver, ANewerStartStopsTheRunUnderWayAndOnlyItsOwnAnswerComes) {
    Gate gate;
    BackgroundSolver solver({}, gate.solve());
    const std::uint64_t first = solver.start("first");
    ASSERT_TRUE(gate.entered(1));
    const std::uint64_t second = solver.start("second");
    EXPECT_NE(first, second);
    ASSERT_TRUE(gate.entered(2));
    // The first run was told to stop and has ended on its own; its answer is not handed out.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (gate.stopped() < 1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(gate.stopped(), 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(solver.takeAnswer());
    EXPECT_TRUE(solver.waiting());

    gate.open();
    const auto answer = awaitAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, second);
    EXPECT_EQ(answer->result.reason, "second");
    EXPECT_EQ(answer->result.verdict, SolveVerdict::Won);
    EXPECT_TRUE(solver.waitForRuns(10s));
}

TEST(BackgroundSolver, ACancelReturnsAtOnceAndNoAnswerComesForTheCancelledRun) {
    Gate gate;
    BackgroundSolver solver({}, gate.solve());
    solver.start("field");
    ASSERT_TRUE(gate.entered(1));
    solver.cancel();
    EXPECT_FALSE(solver.waiting());
    // The run ends by itself once it sees the stop; the owner never joined it.
    EXPECT_TRUE(solver.waitForRuns(10s));
    EXPECT_EQ(gate.stopped(), 1);
    EXPECT_FALSE(solver.takeAnswer());
}

TEST(BackgroundSolver, AnAnswerThatCameButWasNotTakenIsDroppedByTheNextStart) {
    Gate gate;
    gate.open();
    BackgroundSolver solver({}, gate.solve());
    solver.start("old");
    ASSERT_TRUE(solver.waitForRuns(10s));
    const std::uint64_t latest = solver.start("new");
    const auto answer = awaitAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, latest);
    EXPECT_EQ(answer->result.reason, "new");
}

TEST(BackgroundSolver, DestroyingTheRunnerStopsItsRunsWithinTheExitWait) {
    Gate gate;
    const auto began = std::chrono::steady_clock::now();
    {
        BackgroundSolver solver({}, gate.solve());
        solver.start("a");
        solver.start("b");
        ASSERT_TRUE(gate.entered(2));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, BackgroundSolver::ExitWait);
    EXPECT_EQ(gate.stopped(), 2);
}

TEST(BackgroundSolver, ManyQuickStartsOfRealSearchesEndInTheLastOnesAnswer) {
    // A closed room whose whole search takes a while, cut short again and again;
    // the last run ends at its state budget.
    const std::vector<std::string> room{".SSH...OPP", ".O....O..P", "....O...OP",
                                        ".O.....O.P", "PKPKPKPKPP", "PPPPPPPPPP"};
    SolveOptions options;
    options.stateBudget = 20'000;
    BackgroundSolver solver(options);
    std::uint64_t last = 0;
    std::optional<BackgroundSolver::Answer> answer;
    for (int i = 0; i < 12; ++i) {
        last = solver.start(testing::fieldBytes(room, 13, 200 + 10 * i));
        answer.reset();
        std::this_thread::sleep_for(3ms);
        // Answers of runs already forgotten never surface.
        answer = solver.takeAnswer();
        if (answer) {
            EXPECT_EQ(answer->ticket, last);
        }
    }
    if (!answer) answer = awaitAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, last);
    EXPECT_EQ(answer->result.verdict, SolveVerdict::Undecided);
    EXPECT_EQ(answer->result.stopped, SolveStop::StateBudget);
    EXPECT_TRUE(solver.waitForRuns(30s));
}

}  // namespace
}  // namespace kiemurala
