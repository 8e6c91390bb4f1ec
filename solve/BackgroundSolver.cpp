#include "solve/BackgroundSolver.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "model/RuleText.h"

namespace kiemurala {

// What the owner and the runs share: everything in it under its mutex.
struct BackgroundSolver::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable runEnded;
    // The ticket whose answer is wanted; 0 when none is.
    std::uint64_t wanted = 0;
    std::optional<Answer> answer;
    std::size_t running = 0;
};

BackgroundSolver::BackgroundSolver(SolveOptions options, SolveFunction solve)
    : options_(std::move(options)), solve_(std::move(solve)), shared_(std::make_shared<Shared>()) {
    if (!solve_) solve_ = [](std::string bytes, const SolveOptions& o) { return solveField(std::move(bytes), o); };
}

BackgroundSolver::~BackgroundSolver() {
    cancel();
    // A run checks its stop token every few dozen states, so this is short; a
    // run that outlives it still holds its own share of what it touches.
    waitForRuns(ExitWait);
}

std::uint64_t BackgroundSolver::start(std::string fieldFileBytes) {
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

    SolveOptions options = options_;
    options.stop = current_.get_token();
    // The run gets copies of all it needs, so nothing of the owner is touched
    // off its thread, and it is never joined: the owner does not wait.
    auto run = [shared = shared_, solve = solve_, options = std::move(options), bytes = std::move(fieldFileBytes),
                ticket]() mutable {
        SolveResult result = solve(std::move(bytes), options);
        // Once the run says it has ended, it touches nothing but the shared part.
        solve = nullptr;
        options = {};
        const std::lock_guard lock(shared->mutex);
        if (shared->wanted == ticket) shared->answer = Answer{ticket, std::move(result)};
        --shared->running;
        shared->runEnded.notify_all();
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the answer says so rather than never coming.
        SolveResult result;
        result.verdict = SolveVerdict::Undecided;
        result.stopped = SolveStop::Unsure;
        result.reason = KIEMURALA_TEXT("Rules", "Haku ei päässyt alkuun.");
        const std::lock_guard lock(shared_->mutex);
        --shared_->running;
        shared_->answer = Answer{ticket, std::move(result)};
    }
    return ticket;
}

void BackgroundSolver::cancel() {
    current_.request_stop();
    waiting_ = false;
    const std::lock_guard lock(shared_->mutex);
    shared_->wanted = 0;
    shared_->answer.reset();
}

std::optional<BackgroundSolver::Answer> BackgroundSolver::takeAnswer() {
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

std::size_t BackgroundSolver::runsAlive() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

bool BackgroundSolver::waitForRuns(std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->runEnded.wait_for(lock, limit, [&] { return shared_->running == 0; });
}

}  // namespace kiemurala
