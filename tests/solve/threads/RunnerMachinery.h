// What every runner on solve/BackgroundRunner must do, whatever it runs: a
// newer start stops the run under way and only its own answer comes, a cancel
// returns at once and no answer comes for it, an answer not taken is dropped
// by the next start, and going away stops the runs within the exit wait.
//
// A test file instantiates the cases for its runner with a traits type:
//   Runner                  the runner;
//   make(Gate&)             a runner whose every run is the gate's;
//   start(runner, label)    a start on a job that carries the number `label`;
//   label(answer)           the number of the job the answer was worked out from;
//   passed(answer)          the gate let the run through (it was not stopped).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace kiemurala::testing {

using namespace std::chrono_literals;

// Polls for the latest start's answer, as a window's timer would.
template <typename Runner>
auto awaitRunnersAnswer(Runner& runner, std::chrono::milliseconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (auto answer = runner.takeAnswer()) return answer;
        std::this_thread::sleep_for(2ms);
    }
    return decltype(runner.takeAnswer()){};
}

// Work that holds until it is let go or told to stop, and tells which. It
// outlives every runner that uses it (declared before them).
class Gate {
public:
    // On a run's thread: true when let go, false when told to stop first.
    bool pass(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, stop, [&] { return open_; });
        if (!stop.stop_requested()) return true;
        ++stopped_;
        changed_.notify_all();
        return false;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until `runs` runs have begun.
    bool entered(int runs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return entered_ >= runs; });
    }
    // Waits until `runs` runs have been told to stop and seen it.
    bool stoppedAtLeast(int runs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return stopped_ >= runs; });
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

template <typename Traits>
class RunnerMachinery : public ::testing::Test {
protected:
    Gate gate;
    Traits traits;
};

TYPED_TEST_SUITE_P(RunnerMachinery);

TYPED_TEST_P(RunnerMachinery, ANewerStartStopsTheRunUnderWayAndOnlyItsOwnAnswerComes) {
    auto runner = this->traits.make(this->gate);
    const std::uint64_t first = this->traits.start(*runner, 1);
    ASSERT_TRUE(this->gate.entered(1));
    const std::uint64_t second = this->traits.start(*runner, 2);
    EXPECT_NE(first, second);
    ASSERT_TRUE(this->gate.entered(2));
    // The first run was told to stop and has ended on its own; its answer is not handed out.
    EXPECT_TRUE(this->gate.stoppedAtLeast(1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(this->gate.stopped(), 1);
    EXPECT_FALSE(runner->takeAnswer()) << "the second run is still held";
    EXPECT_TRUE(runner->waiting());

    this->gate.open();
    const auto answer = awaitRunnersAnswer(*runner);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, second);
    EXPECT_EQ(TypeParam::label(*answer), 2);
    EXPECT_TRUE(TypeParam::passed(*answer));
    EXPECT_FALSE(runner->takeAnswer()) << "an answer is taken once";
    EXPECT_FALSE(runner->waiting());
    EXPECT_TRUE(runner->waitForRuns(10s));
    EXPECT_EQ(runner->runsAlive(), 0u);
}

TYPED_TEST_P(RunnerMachinery, ACancelReturnsAtOnceAndNoAnswerComesForTheCancelledRun) {
    auto runner = this->traits.make(this->gate);
    this->traits.start(*runner, 1);
    ASSERT_TRUE(this->gate.entered(1));
    runner->cancel();
    EXPECT_FALSE(runner->waiting());
    // The run ends by itself once it sees the stop; the owner never joined it.
    EXPECT_TRUE(runner->waitForRuns(10s));
    EXPECT_EQ(this->gate.stopped(), 1);
    EXPECT_FALSE(runner->takeAnswer());
}

TYPED_TEST_P(RunnerMachinery, AnAnswerThatCameButWasNotTakenIsDroppedByTheNextStart) {
    this->gate.open();
    auto runner = this->traits.make(this->gate);
    this->traits.start(*runner, 1);
    ASSERT_TRUE(runner->waitForRuns(10s));
    const std::uint64_t latest = this->traits.start(*runner, 2);
    const auto answer = awaitRunnersAnswer(*runner);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, latest);
    EXPECT_EQ(TypeParam::label(*answer), 2);
}

TYPED_TEST_P(RunnerMachinery, DestroyingTheRunnerStopsItsRunsWithinTheExitWait) {
    using Runner = typename TypeParam::Runner;
    const auto began = std::chrono::steady_clock::now();
    {
        auto runner = this->traits.make(this->gate);
        this->traits.start(*runner, 1);
        ASSERT_TRUE(this->gate.entered(1));
        this->traits.start(*runner, 2);
        ASSERT_TRUE(this->gate.entered(2));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, Runner::ExitWait);
    EXPECT_EQ(this->gate.stopped(), 2);
}

REGISTER_TYPED_TEST_SUITE_P(RunnerMachinery, ANewerStartStopsTheRunUnderWayAndOnlyItsOwnAnswerComes,
                            ACancelReturnsAtOnceAndNoAnswerComesForTheCancelledRun,
                            AnAnswerThatCameButWasNotTakenIsDroppedByTheNextStart,
                            DestroyingTheRunnerStopsItsRunsWithinTheExitWait);

}  // namespace kiemurala::testing
