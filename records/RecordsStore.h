#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/FieldShortest.h"
#include "records/GameRecord.h"

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace kiemurala {

// How a write went.
enum class StoreStatus {
    Written,
    // Another program held the database longer than the wait: the games were
    // not written and may be tried again.
    Locked,
    // The database cannot be written here: a read-only folder, file or disk, a
    // full disk, a folder that cannot be made.
    Unwritable,
};

struct StoreResult {
    StoreStatus status = StoreStatus::Written;
    std::string error;  // SQLite's or the file system's words, for a log
};

// Every game played, in one SQLite file, through one connection of its own.
// The connection belongs to the thread that first uses the store; use the
// store from that thread only (RecordsWorker runs one on a thread of its own).
//
// Nothing here gives up the game: a file that is not a database, or is
// damaged, is renamed aside with the date and a new one is started; a lock
// held by another program is waited for about a second.
class RecordsStore {
public:
    // How long a lock of another program is waited for.
    static constexpr int LockWaitMs = 1000;

    explicit RecordsStore(QString path);
    ~RecordsStore();
    RecordsStore(const RecordsStore&) = delete;
    RecordsStore& operator=(const RecordsStore&) = delete;

    // $XDG_DATA_HOME/kiemurala/kiemurala.sqlite
    static QString defaultPath();
    const QString& path() const { return path_; }

    // Writes the games in one transaction: all of them, or none. The file and
    // its folder are made when they do not exist yet.
    StoreResult write(const std::vector<GameRecord>& games);

    // The records of each field, in the order asked; a field never played has
    // none. Nothing when the database cannot be read now. Reading never makes
    // the file.
    std::optional<std::vector<FieldRecords>> lookUp(const std::vector<std::string>& fields);

    // Keeps what the solver answered of a field's shortest win, merged with
    // what was kept of it before (mergeShortest): a final answer is never
    // replaced. The file is made when it does not exist yet.
    StoreResult keepShortest(const FieldShortest& answer);
    // What is kept of each field's shortest, in the order asked; a field
    // never solved has kind Unknown. Nothing when the database cannot be read
    // now. Reading never makes the file.
    std::optional<std::vector<FieldShortest>> lookUpShortest(const std::vector<std::string>& fields);

    // Where damaged files were moved since the last call.
    std::vector<QString> takeMovedAside();

private:
    enum class Opened { Ready, Absent, Locked, Unwritable };

    Opened open(bool create, std::string& error);
    Opened prepare(std::string& error);
    void close();
    // Renames the file and its journal aside and forgets the connection.
    void moveAside();
    bool damaged(const QSqlError& error) const;
    // The statements of one write transaction: false when one failed, its error in `query`.
    using WriteBody = std::function<bool(QSqlQuery& query)>;
    // The statements of one read transaction: the error of the one that failed, if any did.
    using ReadBody = std::function<std::optional<QSqlError>(const QSqlDatabase& db)>;
    enum class Read { Done, Absent, Failed };
    // Runs the body in a transaction of its own; a damaged file goes aside and
    // the body runs once more, in a new file when it writes.
    StoreResult writeTransaction(const WriteBody& body);
    StoreResult writeOnce(const WriteBody& body, bool& wasDamaged);
    Read readTransaction(const ReadBody& body);
    Read readOnce(const ReadBody& body, bool& wasDamaged);

    QString path_;
    QString connection_;
    bool open_ = false;
    std::vector<QString> movedAside_;
};

}  // namespace kiemurala
