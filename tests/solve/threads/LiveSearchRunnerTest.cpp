// The search from a live game on threads of its own: the window's game is
// copied into a snapshot, which goes over as a value while the game goes on;
// the answer comes back by polling, and the next tick's start cancels the run
// under way, whose answer never arrives.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "editor/HeadlessGame.h"
#include "solve/LiveSearchRunner.h"
#include "support/SmallFields.h"
#include "support/StartingGame.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

std::optional<LiveSearchRunner::Answer> awaitAnswer(LiveSearchRunner& runner, std::chrono::milliseconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (auto answer = runner.takeAnswer()) return answer;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// A search that holds until it is let go or told to stop, and tells which.
class Gate {
public:
    LiveSearchRunner::SearchFunction search() {
        return [this](const LiveSnapshot& snapshot, const LiveBudget& budget) {
            std::unique_lock lock(mutex_);
            ++entered_;
            changed_.notify_all();
            changed_.wait(lock, budget.stop, [&] { return open_; });
            LiveAnswer answer;
            if (budget.stop.stop_requested()) {
                ++stopped_;
            } else {
                answer.verdict = LiveVerdict::Winnable;
                answer.ticks = snapshot.state.Pituus;  // tells which snapshot it searched from
            }
            return answer;
        };
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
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

const std::vector<std::string> Apples{
    "..................................",
    ".SSH.....O.........O.........O....",
};

// The window's game: a headless one, stepped on this thread only.
struct WindowGame {
    HeadlessGame loaded{testing::fieldBytes(Apples, 6, 200)};
    WindowGame() { loaded.startPlay(); }
    LiveSnapshot snapshot() { return captureLive(loaded.game(), 200, 200'000, 100'000); }
    void tick() {
        loaded.game().TuliPalloTimerTimer();
        loaded.game().Timer1Timer();
    }
};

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
    const auto answer = awaitAnswer(runner);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, ticket);
    ASSERT_EQ(answer->answer.verdict, LiveVerdict::Winnable);
    EXPECT_EQ(playFromSnapshot(snapshot, answer->answer.route).end, LivePlay::End::Won);
    EXPECT_FALSE(runner.takeAnswer().has_value()) << "an answer is taken once";
    EXPECT_TRUE(runner.waitForRuns(10s));
}

TEST(LiveSearchRunner, TheNextTickCancelsTheSearchUnderWay) {
    Gate gate;
    WindowGame window;
    LiveSearchRunner runner(gate.search());
    runner.start(window.snapshot(), {});
    ASSERT_TRUE(gate.entered(1));
    window.loaded.game().state().Pituus = 42;  // the game after its next tick, as the snapshot tells it
    const std::uint64_t second = runner.start(window.snapshot(), {});
    ASSERT_TRUE(gate.entered(2));
    EXPECT_TRUE(runner.waiting());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(gate.stopped(), 1);
    EXPECT_FALSE(runner.takeAnswer().has_value()) << "the second run is still held";
    gate.open();
    const auto answer = awaitAnswer(runner);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, second);
    EXPECT_EQ(answer->answer.ticks, 42);
    EXPECT_TRUE(runner.waitForRuns(10s));
    EXPECT_EQ(runner.runsAlive(), 0u);
}

TEST(LiveSearchRunner, ACancelledSearchNeverAnswers) {
    Gate gate;
    WindowGame window;
    LiveSearchRunner runner(gate.search());
    runner.start(window.snapshot(), {});
    ASSERT_TRUE(gate.entered(1));
    runner.cancel();
    EXPECT_FALSE(runner.waiting());
    EXPECT_TRUE(runner.waitForRuns(10s));
    EXPECT_EQ(gate.stopped(), 1);
    EXPECT_FALSE(runner.takeAnswer().has_value());
}

// Real searches, one a tick, each cancelled by the next, as in play: only the last answers.
TEST(LiveSearchRunner, OneSearchATickAndOnlyTheLastAnswers) {
    WindowGame window;
    LiveSearchRunner runner;
    LiveBudget budget;
    budget.time = 5s;
    std::uint64_t last = 0;
    LiveSnapshot lastSnapshot;
    for (int tick = 0; tick < 5; ++tick) {
        lastSnapshot = window.snapshot();
        last = runner.start(lastSnapshot, budget);
        window.tick();
        std::this_thread::sleep_for(1ms);
    }
    const auto answer = awaitAnswer(runner);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, last);
    if (answer->answer.verdict == LiveVerdict::Winnable) {
        EXPECT_EQ(playFromSnapshot(lastSnapshot, answer->answer.route).end, LivePlay::End::Won);
    }
    EXPECT_TRUE(runner.waitForRuns(10s));
}

// The starting field, where the route planner finds the route: one search a
// tick on the runner's threads, each cancelled by the next while it plans;
// the last answers with a route that the game wins from its moment.
TEST(LiveSearchRunner, PlansOnTheStartingFieldATickAtATime) {
    testing::StartingGame game(45, 200);
    LiveSearchRunner runner;
    LiveBudget budget;
    budget.time = 60s;
    std::uint64_t last = 0;
    LiveSnapshot lastSnapshot;
    for (int tick = 0; tick < 4; ++tick) {
        lastSnapshot = game.snapshot(100'000);
        last = runner.start(lastSnapshot, budget);
        game.game().TuliPalloTimerTimer();
        game.game().Timer1Timer();
        std::this_thread::sleep_for(5ms);
    }
    const auto answer = awaitAnswer(runner, 60s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->ticket, last);
    ASSERT_EQ(answer->answer.verdict, LiveVerdict::Winnable);
    EXPECT_EQ(playFromSnapshot(lastSnapshot, answer->answer.route).end, LivePlay::End::Won);
    EXPECT_TRUE(runner.waitForRuns(10s));
    EXPECT_EQ(runner.runsAlive(), 0u);
}

TEST(LiveSearchRunner, GoingAwayStopsTheSearchUnderWay) {
    Gate gate;
    WindowGame window;
    {
        LiveSearchRunner runner(gate.search());
        runner.start(window.snapshot(), {});
        ASSERT_TRUE(gate.entered(1));
    }
    EXPECT_EQ(gate.stopped(), 1);
}

}  // namespace
}  // namespace kiemurala
