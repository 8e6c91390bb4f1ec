#include "records/RecordsWorker.h"

#include <algorithm>

namespace kiemurala {

RecordsWorker::RecordsWorker(QString databasePath, std::function<void()> wake)
    : path_(std::move(databasePath)), wake_(std::move(wake)), thread_([this] { run(); }) {}

RecordsWorker::~RecordsWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void RecordsWorker::record(GameRecord game) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::move(game));
    }
    work_.notify_one();
}

void RecordsWorker::lookUp(std::vector<std::string> fields) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(LookUp{std::move(fields)});
    }
    work_.notify_one();
}

RecordsNews RecordsWorker::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void RecordsWorker::tell(RecordsNews news) {
    if (news.empty()) return;
    {
        std::lock_guard lock(mutex_);
        news_.records.insert(news_.records.end(), std::make_move_iterator(news.records.begin()),
                             std::make_move_iterator(news.records.end()));
        news_.written += news.written;
        if (news.writeTrouble) news_.writeTrouble = std::move(news.writeTrouble);
        // A write that went through clears the trouble it follows.
        else if (news.written > 0)
            news_.writeTrouble.reset();
        news_.waiting = news.waiting;
        news_.movedAside.insert(news_.movedAside.end(), news.movedAside.begin(), news.movedAside.end());
        news_.lookUpsAnswered += news.lookUpsAnswered;
        news_.gamesTaken += news.gamesTaken;
    }
    if (wake_) wake_();
}

void RecordsWorker::writeWaiting(RecordsStore& store, std::int64_t taken) {
    RecordsNews news;
    news.gamesTaken = taken;
    const StoreResult result = store.write(waiting_);
    if (result.status == StoreStatus::Written) {
        news.written = static_cast<std::int64_t>(waiting_.size());
        // The written fields' records as they are now, each once.
        std::vector<std::string> fields;
        for (const GameRecord& game : waiting_)
            if (std::find(fields.begin(), fields.end(), game.field) == fields.end()) fields.push_back(game.field);
        waiting_.clear();
        if (auto records = store.lookUp(fields)) news.records = std::move(*records);
    } else {
        news.writeTrouble = result;
    }
    news.waiting = waiting_.size();
    news.movedAside = store.takeMovedAside();
    tell(std::move(news));
}

void RecordsWorker::run() {
    // The connection is made, used and closed on this thread only.
    RecordsStore store(path_);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) break;  // stopping, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (auto* game = std::get_if<GameRecord>(&job)) {
            waiting_.push_back(std::move(*game));
            writeWaiting(store, 1);
        } else {
            bool stopping = false;
            {
                std::lock_guard lock(mutex_);
                stopping = stopping_;
            }
            if (stopping) continue;  // nobody waits for the answer
            RecordsNews news;
            if (auto records = store.lookUp(std::get<LookUp>(job).fields)) news.records = std::move(*records);
            news.waiting = waiting_.size();
            news.movedAside = store.takeMovedAside();
            news.lookUpsAnswered = 1;
            tell(std::move(news));
        }
    }
    // A game kept from a lock gets one more try before the program ends.
    if (!waiting_.empty()) writeWaiting(store, 0);
}

}  // namespace kiemurala
