// A new field made on a thread of its own: the same field as made in place,
// handed back once, one at a time, and stopped when its owner goes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "solve/GenerationJob.h"

namespace kiemurala {
namespace {

// Waits for a job's callback.
struct Signal {
    std::mutex mutex;
    std::condition_variable changed;
    bool raised = false;
    std::thread::id raisedOn;

    void raise() {
        std::lock_guard lock(mutex);
        raised = true;
        raisedOn = std::this_thread::get_id();
        changed.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [this] { return raised; });
    }
};

TEST(GenerationJobTest, HandsBackTheFieldMadeInPlaceOnce) {
    GenerationJob job;
    Signal done;
    ASSERT_TRUE(job.start(11, Grade::Vaikea, [&] { done.raise(); }));
    EXPECT_TRUE(job.busy());
    // One at a time: a second start while the first works does nothing.
    EXPECT_FALSE(job.start(12, Grade::Helppo));
    ASSERT_TRUE(done.wait());
    EXPECT_NE(done.raisedOn, std::this_thread::get_id());
    // Made, not yet taken: still busy.
    EXPECT_TRUE(job.busy());
    EXPECT_FALSE(job.start(12, Grade::Helppo));

    std::optional<GenerateResult> result = job.take();
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->ok()) << result->error;
    const GenerateResult inPlace = generateField(11, Grade::Vaikea);
    EXPECT_EQ(result->field.bytes, inPlace.field.bytes);
    EXPECT_EQ(result->field.route, inPlace.field.route);
    EXPECT_FALSE(job.take().has_value());
    EXPECT_FALSE(job.busy());

    // The next one starts once the last was taken.
    Signal again;
    ASSERT_TRUE(job.start(12, Grade::Helppo, [&] { again.raise(); }));
    ASSERT_TRUE(again.wait());
    result = job.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->field.seed, 12u);
    EXPECT_EQ(result->field.grade, Grade::Helppo);
}

TEST(GenerationJobTest, AJobThatGoesWhileItWorksStopsAndWaits) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        auto job = std::make_unique<GenerationJob>();
        auto calls = std::make_shared<int>(0);
        ASSERT_TRUE(job->start(seed, Grade::Vaikea, [calls] { ++*calls; }));
        job.reset();
        // Gone: its thread has ended, after telling once at most.
        EXPECT_LE(*calls, 1);
    }
}

}  // namespace
}  // namespace kiemurala
