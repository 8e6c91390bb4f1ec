// What the runner under the solver's and the coach's runs promises beside what
// their own tests show: a run lets go of its job and of its copy of the work
// before it counts as ended, so that whatever they hold may go once
// waitForRuns() says no run is left; and the answer carries the ticket of the
// start it answers, whatever the work put there.
#include <gtest/gtest.h>

#include <memory>
#include <stop_token>

#include "solve/BackgroundRunner.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

struct Counted {
    std::uint64_t ticket = 0;
    int value = 0;
};

TEST(BackgroundRunner, ARunLetsGoOfItsJobAndWorkBeforeItCountsAsEnded) {
    const auto job = std::make_shared<int>(7);
    const auto heldByTheWork = std::make_shared<int>(0);
    {
        using Runner = BackgroundRunner<std::shared_ptr<int>, Counted>;
        Runner runner(
            [heldByTheWork](std::shared_ptr<int>& given, std::stop_token) {
                return Counted{99, *given + *heldByTheWork};
            },
            Counted{});
        std::uint64_t last = 0;
        for (int i = 0; i < 3; ++i) last = runner.start(job);
        ASSERT_TRUE(runner.waitForRuns(10s));
        EXPECT_EQ(runner.runsAlive(), 0u);
        EXPECT_EQ(job.use_count(), 1) << "a run that has ended still holds its job";
        // This one and the runner's own.
        EXPECT_EQ(heldByTheWork.use_count(), 2) << "a run that has ended still holds its work";
        // The last run's answer is there by the time none is left.
        const auto answer = runner.takeAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ticket, last);
        EXPECT_EQ(answer->value, 7);
    }
    EXPECT_EQ(heldByTheWork.use_count(), 1);
}

}  // namespace
}  // namespace kiemurala
