#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "records/FieldShortest.h"
#include "records/GameRecord.h"
#include "records/RecordsStore.h"

namespace kiemurala {

// What the worker hands back: values only, taken on the asking thread.
struct RecordsNews {
    // Answers to look-ups, and after a write the new records of each field
    // written, oldest first.
    std::vector<FieldRecords> records;
    // Answers to look-ups of the shortest wins (kind Unknown for a field with
    // nothing kept, or when the database cannot be read now), and after a keep
    // the field's shortest as it is kept now (or, when it could not be kept,
    // as it was given), oldest first.
    std::vector<FieldShortest> shortest;
    // Games written since the last news.
    std::int64_t written = 0;
    // The latest write that failed, and the games kept for the next try.
    std::optional<StoreResult> writeTrouble;
    std::size_t waiting = 0;
    // Damaged files renamed aside.
    std::vector<QString> movedAside;
    // Look-ups answered (of records or of the shortest), readable or not,
    // games taken in, written or kept, and shortest answers taken in, kept or not.
    std::int64_t lookUpsAnswered = 0;
    std::int64_t gamesTaken = 0;
    std::int64_t shortestTaken = 0;

    bool empty() const {
        return records.empty() && shortest.empty() && written == 0 && !writeTrouble && movedAside.empty() &&
               lookUpsAnswered == 0 && gamesTaken == 0 && shortestTaken == 0;
    }
};

// Writes games and reads records on a thread of its own, with its own
// connection, so that a database locked by another program (waited for up to
// a second) never holds up the window. It takes each game as a value and gives
// back values; nothing of the caller's is touched on its thread.
//
// A game that cannot be written is kept and written with the next one, and
// tried once more when the worker stops. A shortest answer that cannot be
// kept is not tried again: the solver can give it again.
class RecordsWorker {
public:
    // News is taken with takeNews(), from any one thread. `wake`, when given,
    // is called on the worker's thread each time news is waiting; it must only
    // pass the word on. (The window polls instead: a call posted through Qt's
    // event queue is ordered by locks that the thread sanitizer cannot see.)
    explicit RecordsWorker(QString databasePath, std::function<void()> wake = {});
    // Writes what it was given, then stops.
    ~RecordsWorker();
    RecordsWorker(const RecordsWorker&) = delete;
    RecordsWorker& operator=(const RecordsWorker&) = delete;

    void record(GameRecord game);
    void lookUp(std::vector<std::string> fields);
    // What the solver answered of a field's shortest win, to keep beside the records.
    void keepShortest(FieldShortest answer);
    void lookUpShortest(std::vector<std::string> fields);
    RecordsNews takeNews();

private:
    struct LookUp {
        std::vector<std::string> fields;
    };
    struct LookUpShortest {
        std::vector<std::string> fields;
    };
    using Job = std::variant<GameRecord, LookUp, FieldShortest, LookUpShortest>;

    void push(Job job);
    bool stopping();
    void keep(RecordsStore& store, const FieldShortest& answer);
    void run();
    // Writes the games kept so far; `taken` games came in with this try.
    void writeWaiting(RecordsStore& store, std::int64_t taken);
    void tell(RecordsNews news);

    const QString path_;
    const std::function<void()> wake_;

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    RecordsNews news_;

    // The worker's own: games not written yet.
    std::vector<GameRecord> waiting_;

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace kiemurala
