// The search from a live game on threads of its own: the window's game is
// copied into a snapshot, which goes over as a value while the game goes on;
// the answer comes back by polling, and the next tick's start cancels the run
// under way, whose answer never arrives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/HeadlessGame.h"
#include "solve/LiveSearchRunner.h"
#include "solve/threads/RunnerMachinery.h"
#include "support/SmallFields.h"
#include "support/StartingGame.h"

namespace kiemurala::testing {

const std::vector<std::string> Apples{
    "..................................",
    ".SSH.....O.........O.........O....",
};

// The window's game: a headless one, stepped on this thread only.
struct WindowGame {
    HeadlessGame loaded{fieldBytes(Apples, 6, 200)};
    WindowGame() { loaded.startPlay(); }
    LiveSnapshot snapshot() { return captureLive(loaded.game(), 200, 200'000, 100'000); }
    void tick() {
        loaded.game().TuliPalloTimerTimer();
        loaded.game().Timer1Timer();
    }
};

// The shared cases of RunnerMachinery.h: a job is a snapshot of the window's
// game after its next tick, whose length tells the gate's answer which one it was.
struct CoachRunner {
    using Runner = LiveSearchRunner;
    WindowGame window;
    static std::unique_ptr<LiveSearchRunner> make(Gate& gate) {
        return std::make_unique<LiveSearchRunner>([&gate](const LiveSnapshot& snapshot, const LiveBudget& budget) {
            LiveAnswer answer;
            if (gate.pass(budget.stop)) {
                answer.verdict = LiveVerdict::Winnable;
                answer.ticks = snapshot.state.Pituus;
            }
            return answer;
        });
    }
    std::uint64_t start(LiveSearchRunner& runner, int label) {
        window.loaded.game().state().Pituus = label;
        return runner.start(window.snapshot(), {});
    }
    static int label(const LiveSearchRunner::Answer& answer) { return static_cast<int>(answer.answer.ticks); }
    static bool passed(const LiveSearchRunner::Answer& answer) {
        return answer.answer.verdict == LiveVerdict::Winnable;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(LiveSearchRunner, RunnerMachinery, CoachRunner);

// As in play: a search from each of `ticks` moments, each started right after
// the tick before and cancelling the search before it. The last start.
struct LastStart {
    LiveSnapshot snapshot;
    std::uint64_t ticket = 0;
};
LastStart startATick(LiveSearchRunner& runner, const LiveBudget& budget, int ticks,
                     const std::function<LiveSnapshot()>& snapshot, const std::function<void()>& tick,
                     std::chrono::milliseconds pause) {
    LastStart last;
    for (int i = 0; i < ticks; ++i) {
        last.snapshot = snapshot();
        last.ticket = runner.start(last.snapshot, budget);
        tick();
        std::this_thread::sleep_for(pause);
    }
    return last;
}

TEST(LiveSearchRunner, SearchesACopyWhileTheGameGoesOn) {
    WindowGame window;
    LiveSearchRunner runner;
    LiveBudget budget;
    budget.time = 20s;
    const LiveSnapshot snapshot = window.snapshot();
    const std::uint64_t ticket = runner.start(snapshot, budget);
    // The game goes on at once, on this thread, while the search reads its own copy.
    window.tick();
    window.loaded.game().FormKeyPress('2');
    window.tick();
    const auto answer = awaitRunnersAnswer(runner);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, ticket);
    ASSERT_EQ(answer->answer.verdict, LiveVerdict::Winnable);
    EXPECT_EQ(playFromSnapshot(snapshot, answer->answer.route).end, LivePlay::End::Won);
    EXPECT_FALSE(runner.takeAnswer().has_value()) << "an answer is taken once";
    EXPECT_TRUE(runner.waitForRuns(10s));
}

// Real searches, one a tick, each cancelled by the next, as in play: only the last answers.
TEST(LiveSearchRunner, OneSearchATickAndOnlyTheLastAnswers) {
    WindowGame window;
    LiveSearchRunner runner;
    LiveBudget budget;
    budget.time = 5s;
    const LastStart last = startATick(
        runner, budget, 5, [&] { return window.snapshot(); }, [&] { window.tick(); }, 1ms);
    const auto answer = awaitRunnersAnswer(runner);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, last.ticket);
    if (answer->answer.verdict == LiveVerdict::Winnable) {
        EXPECT_EQ(playFromSnapshot(last.snapshot, answer->answer.route).end, LivePlay::End::Won);
    }
    EXPECT_TRUE(runner.waitForRuns(10s));
}

// The starting field, where the route planner finds the route: one search a
// tick on the runner's threads, each cancelled by the next while it plans;
// the last answers with a route that the game wins from its moment.
TEST(LiveSearchRunner, PlansOnTheStartingFieldATickAtATime) {
    StartingGame game(45, 200);
    LiveSearchRunner runner;
    LiveBudget budget;
    budget.time = 60s;
    const LastStart last = startATick(
        runner, budget, 4, [&] { return game.snapshot(100'000); },
        [&] {
            game.game().TuliPalloTimerTimer();
            game.game().Timer1Timer();
        },
        5ms);
    const auto answer = awaitRunnersAnswer(runner, 60s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, last.ticket);
    ASSERT_EQ(answer->answer.verdict, LiveVerdict::Winnable);
    EXPECT_EQ(playFromSnapshot(last.snapshot, answer->answer.route).end, LivePlay::End::Won);
    EXPECT_TRUE(runner.waitForRuns(10s));
    EXPECT_EQ(runner.runsAlive(), 0u);
}

}  // namespace kiemurala::testing
