/*
 * A worker thread makes the field and leaves it in result_; the mutex guards that slot and
 * running_. A job stays busy from start until take empties the slot, so at most one result exists.
 */
#include "solve/GenerationJob.h"

#include <utility>

namespace kiemurala {

GenerationJob::~GenerationJob() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

bool GenerationJob::start(std::uint64_t seed, Grade grade, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (running_ || result_) return false;
        running_ = true;
    }
    // The last job has ended (its result was taken), so this join does not wait.
    if (thread_.joinable()) thread_.join();
    thread_ = std::jthread([this, seed, grade, done = std::move(done)](std::stop_token stop) {
        GenerateResult result = generateField(seed, grade, stop);
        {
            std::lock_guard lock(mutex_);
            result_ = std::move(result);
            running_ = false;
        }
        // Called with the mutex released, so done may itself call take or busy without deadlock.
        if (done) done();
    });
    return true;
}

bool GenerationJob::busy() const {
    std::lock_guard lock(mutex_);
    return running_ || result_.has_value();
}

std::optional<GenerateResult> GenerationJob::take() {
    std::lock_guard lock(mutex_);
    std::optional<GenerateResult> taken = std::move(result_);
    // Moving from an optional leaves it engaged; without this reset busy would stay true.
    result_.reset();
    return taken;
}

}  // namespace kiemurala
