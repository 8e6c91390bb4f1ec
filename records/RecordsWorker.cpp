/*
 * Runs a queue of database jobs on one thread that owns the store. The public calls push jobs
 * under the mutex; the thread's loop takes them in order, runs each against the store with the
 * mutex released, and merges what came of it into one pending news value, which takeNews()
 * empties. The list of unwritten games is touched on that thread only, so it needs no lock.
 */
#include "records/RecordsWorker.h"

#include <algorithm>

namespace kiemurala {

RecordsWorker::RecordsWorker(QString databasePath, std::function<void()> wake)
    : path_(std::move(databasePath)), wake_(std::move(wake)), thread_([this] { run(); }) {}

// The loop leaves only when the queue is empty, so games and shortest answers already pushed still
// reach the store before the join returns; look-ups still queued are dropped.
RecordsWorker::~RecordsWorker() {
    {
        // Without the lock the flag could change between the loop's check and its sleep: the
        // notification would be lost and the join would never return.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void RecordsWorker::push(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

void RecordsWorker::record(GameRecord game) {
    push(std::move(game));
}

void RecordsWorker::lookUp(std::vector<std::string> fields) {
    push(LookUp{std::move(fields)});
}

void RecordsWorker::keepShortest(FieldShortest answer) {
    push(std::move(answer));
}

void RecordsWorker::lookUpShortest(std::vector<std::string> fields) {
    push(LookUpShortest{std::move(fields)});
}

bool RecordsWorker::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

RecordsNews RecordsWorker::takeNews() {
    std::lock_guard lock(mutex_);
    // Leaves empty news behind, so each piece is handed out once and the counters start again from
    // zero.
    return std::exchange(news_, {});
}

void RecordsWorker::tell(RecordsNews news) {
    if (news.empty()) return;
    {
        std::lock_guard lock(mutex_);
        news_.records.insert(news_.records.end(), std::make_move_iterator(news.records.begin()),
                             std::make_move_iterator(news.records.end()));
        news_.shortest.insert(news_.shortest.end(), std::make_move_iterator(news.shortest.begin()),
                              std::make_move_iterator(news.shortest.end()));
        news_.written += news.written;
        // News of a look-up has no trouble and written 0, so it leaves an earlier trouble
        // standing.
        if (news.writeTrouble) news_.writeTrouble = std::move(news.writeTrouble);
        // A write that went through clears the trouble it follows.
        else if (news.written > 0)
            news_.writeTrouble.reset();
        // Replaced, not added: waiting games are counted afresh in each news, so a sum would count
        // them twice.
        news_.waiting = news.waiting;
        news_.movedAside.insert(news_.movedAside.end(), news.movedAside.begin(), news.movedAside.end());
        news_.lookUpsAnswered += news.lookUpsAnswered;
        news_.gamesTaken += news.gamesTaken;
        news_.shortestTaken += news.shortestTaken;
    }
    // Called with the mutex released, so a wake that calls takeNews() does not deadlock.
    if (wake_) wake_();
}

// The store writes all the games or none, so the whole list is cleared or the whole list stays.
// With two games kept from a lock and a third just in, a success gives written 3 but gamesTaken 1.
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
        // Cleared only once the fields are copied out. When the reading below fails, the games
        // still count as written and the news just carries no records.
        waiting_.clear();
        if (auto records = store.lookUp(fields)) news.records = std::move(*records);
    } else {
        news.writeTrouble = result;
    }
    news.waiting = waiting_.size();
    news.movedAside = store.takeMovedAside();
    tell(std::move(news));
}

void RecordsWorker::keep(RecordsStore& store, const FieldShortest& answer) {
    RecordsNews news;
    news.shortestTaken = 1;
    // The store merges the answer with what it kept before, so the result is read back rather than
    // assumed equal to what was given.
    const StoreResult result = store.keepShortest(answer);
    std::optional<std::vector<FieldShortest>> kept;
    if (result.status == StoreStatus::Written) kept = store.lookUpShortest({answer.field});
    news.shortest.push_back(kept && kept->size() == 1 && kept->front().known() ? std::move(kept->front()) : answer);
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
            // The wait ends with an empty queue only when stopping, so this one check is enough.
            if (jobs_.empty()) break;  // stopping, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (auto* game = std::get_if<GameRecord>(&job)) {
            // Added before the write, so a failed write leaves the game in the list for the next
            // try.
            waiting_.push_back(std::move(*game));
            writeWaiting(store, 1);
        } else if (auto* answer = std::get_if<FieldShortest>(&job)) {
            keep(store, *answer);
        } else {
            if (stopping()) continue;  // nobody waits for the answer
            RecordsNews news;
            if (auto* asked = std::get_if<LookUp>(&job)) {
                if (auto records = store.lookUp(asked->fields)) news.records = std::move(*records);
            } else {
                // A database that cannot be read now keeps nothing the asker could use.
                const std::vector<std::string>& fields = std::get<LookUpShortest>(job).fields;
                if (auto shortest = store.lookUpShortest(fields))
                    news.shortest = std::move(*shortest);
                else
                    for (const std::string& field : fields) news.shortest.push_back(unknownShortest(field));
            }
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
