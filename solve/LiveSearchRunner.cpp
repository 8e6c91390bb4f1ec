#include "solve/LiveSearchRunner.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kiemurala {

namespace {

// The window's ticks come first: the search takes what time is left over.
void yieldToTheWindow() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

struct LiveSearchRunner::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable runEnded;
    // The ticket whose answer is wanted; 0 when none is.
    std::uint64_t wanted = 0;
    std::optional<Answer> answer;
    std::size_t running = 0;
};

LiveSearchRunner::LiveSearchRunner(SearchFunction search)
    : search_(std::move(search)), shared_(std::make_shared<Shared>()) {
    if (!search_) search_ = [](const LiveSnapshot& s, const LiveBudget& b) { return searchLive(s, b); };
}

LiveSearchRunner::~LiveSearchRunner() {
    cancel();
    waitForRuns(ExitWait);
}

std::uint64_t LiveSearchRunner::start(LiveSnapshot snapshot, LiveBudget budget) {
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
    budget.stop = current_.get_token();
    auto run = [shared = shared_, search = search_, budget = std::move(budget), snapshot = std::move(snapshot),
                ticket]() mutable {
        yieldToTheWindow();
        LiveAnswer answer = search(snapshot, budget);
        // Once the run says it has ended, it touches nothing but the shared part.
        search = nullptr;
        snapshot = {};
        budget = {};
        const std::lock_guard lock(shared->mutex);
        if (shared->wanted == ticket) shared->answer = Answer{ticket, std::move(answer)};
        --shared->running;
        shared->runEnded.notify_all();
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the answer is undecided rather than never coming.
        const std::lock_guard lock(shared_->mutex);
        --shared_->running;
        shared_->answer = Answer{ticket, LiveAnswer{}};
    }
    return ticket;
}

void LiveSearchRunner::cancel() {
    current_.request_stop();
    waiting_ = false;
    const std::lock_guard lock(shared_->mutex);
    shared_->wanted = 0;
    shared_->answer.reset();
}

std::optional<LiveSearchRunner::Answer> LiveSearchRunner::takeAnswer() {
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

std::size_t LiveSearchRunner::runsAlive() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

bool LiveSearchRunner::waitForRuns(std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->runEnded.wait_for(lock, limit, [&] { return shared_->running == 0; });
}

}  // namespace kiemurala
