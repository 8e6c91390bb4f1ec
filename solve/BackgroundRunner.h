#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

namespace kiemurala {

// Work on threads of its own, for a window that must never wait for it.
//
// start() hands a job over as a value and returns at once; the work runs on a
// new thread with its own copy of the job and of the work function. A newer
// start() or cancel() asks the run under way to stop and forgets it without
// waiting: its answer, whenever it comes, is dropped. The owner takes the
// answer to its latest start() by polling takeAnswer(), which holds a mutex
// only for a move.
//
// `Answer` is what a run hands back, with a member `ticket`: the work gives the
// rest, the runner the ticket of the start it answers. When no thread is to be
// had, the answer is `noThread` rather than none ever coming.
//
// Every member is called from one thread, the owner's; the runs share nothing
// with it but the mutex-guarded hand-over. Destroying the runner asks every run
// to stop and waits for them a short, bounded while (ExitWait).
template <typename Job, typename Answer>
class BackgroundRunner {
public:
    // Runs on the run's thread; `stop` is asked when the run is cancelled or
    // overtaken by a newer start.
    using Work = std::function<Answer(Job& job, std::stop_token stop)>;

    static constexpr std::chrono::milliseconds ExitWait{2000};

    BackgroundRunner(Work work, Answer noThread)
        : work_(std::move(work)), noThread_(std::move(noThread)), shared_(std::make_shared<Shared>()) {}
    ~BackgroundRunner() {
        cancel();
        // A run checks its stop token every so often, so this is short; a run
        // that outlives it still holds its own share of what it touches.
        waitForRuns(ExitWait);
    }
    BackgroundRunner(const BackgroundRunner&) = delete;
    BackgroundRunner& operator=(const BackgroundRunner&) = delete;

    // Starts the work on the job; the run before it is cancelled. Returns the
    // run's ticket, which its answer carries.
    std::uint64_t start(Job job) {
        current_.request_stop();
        current_ = std::stop_source();
        const std::uint64_t ticket = ++lastTicket_;
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->wanted = ticket;
            shared_->answer.reset();
            ++shared_->running;
        }
        waiting_ = true;

        // The run gets copies of all it needs, so nothing of the owner is
        // touched off its thread, and it is never joined: the owner does not wait.
        auto run = [shared = shared_, own = std::optional<Own>(Own{work_, std::move(job), current_.get_token()}),
                    ticket]() mutable {
            Answer answer = own->work(own->job, own->stop);
            // Once the run says it has ended, it touches nothing but the shared part.
            own.reset();
            answer.ticket = ticket;
            const std::lock_guard lock(shared->mutex);
            if (shared->wanted == ticket) shared->answer = std::move(answer);
            --shared->running;
            shared->runEnded.notify_all();
        };
        try {
            std::thread(std::move(run)).detach();
        } catch (const std::system_error&) {
            Answer answer = noThread_;
            answer.ticket = ticket;
            const std::lock_guard lock(shared_->mutex);
            --shared_->running;
            shared_->answer = std::move(answer);
        }
        return ticket;
    }

    // Cancels the run under way, if any; no answer will come for it.
    void cancel() {
        current_.request_stop();
        waiting_ = false;
        const std::lock_guard lock(shared_->mutex);
        shared_->wanted = 0;
        shared_->answer.reset();
    }

    // The answer to the latest start, once, when it has come.
    std::optional<Answer> takeAnswer() {
        if (!waiting_) return std::nullopt;
        std::optional<Answer> answer;
        {
            const std::lock_guard lock(shared_->mutex);
            if (!shared_->answer) return std::nullopt;
            answer = std::move(shared_->answer);
            shared_->answer.reset();
            shared_->wanted = 0;
        }
        waiting_ = false;
        return answer;
    }

    // A start is waiting for its answer (not cancelled, not yet taken).
    bool waiting() const { return waiting_; }

    // Runs whose threads are still working, forgotten ones included.
    std::size_t runsAlive() const {
        const std::lock_guard lock(shared_->mutex);
        return shared_->running;
    }

    // Waits until no run is working, at most `limit`; true when none is.
    bool waitForRuns(std::chrono::milliseconds limit) const {
        std::unique_lock lock(shared_->mutex);
        return shared_->runEnded.wait_for(lock, limit, [&] { return shared_->running == 0; });
    }

private:
    // What the owner and the runs share: everything in it under its mutex.
    struct Shared {
        mutable std::mutex mutex;
        mutable std::condition_variable runEnded;
        // The ticket whose answer is wanted; 0 when none is.
        std::uint64_t wanted = 0;
        std::optional<Answer> answer;
        std::size_t running = 0;
    };
    // What a run holds of its own.
    struct Own {
        Work work;
        Job job;
        std::stop_token stop;
    };

    Work work_;
    Answer noThread_;
    std::shared_ptr<Shared> shared_;
    std::stop_source current_;
    std::uint64_t lastTicket_ = 0;
    bool waiting_ = false;
};

}  // namespace kiemurala
