/*
 * Keeps played games and the solver's answers in one SQLite file, over a Qt connection that opens
 * on first use and then stays open. The public reads and writes hand a body to readTransaction or
 * writeTransaction, which open the file, have prepare check and migrate it, and run the body
 * between BEGIN and COMMIT. When SQLite reports damage, moveAside renames the file and closes the
 * connection, and the transaction is tried once more, so a body may run twice. open_ tells whether
 * the connection exists; movedAside_ gathers the new names until takeMovedAside collects them.
 */
#include "records/RecordsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>

#include "records/Schema.h"

namespace kiemurala {

namespace {

// SQLite's primary result codes, as the Qt driver gives them.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// The low byte of an extended code is its primary code: 517, a busy snapshot, gives 5, and 267
// gives 11. Text that is no number gives -1, which matches none of the constants above.
int sqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

std::string describe(const QSqlError& error) {
    return error.text().toStdString();
}

// Only a lock held by someone else counts as passing; everything else, damage included, becomes
// Unwritable.
StoreStatus statusOf(const QSqlError& error) {
    const int code = sqliteCode(error);
    return code == SqliteBusy || code == SqliteLocked ? StoreStatus::Locked : StoreStatus::Unwritable;
}

// Every SQLite database starts so; an empty file is a new one.
bool looksLikeADatabase(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly)) return true;
    // The length 16 takes in the terminating zero after the 15 visible characters, which is part
    // of SQLite's header. A file that cannot be opened for reading has already passed as a
    // database, so it is left for SQLite to report on rather than renamed.
    static const QByteArray header("SQLite format 3", 16);
    return file.read(header.size()) == header;
}

// Qt keeps connections by name for the whole process, so two stores must not share one. The atomic
// counter keeps the names apart even when stores are made on different threads.
QString newConnectionName() {
    static std::atomic<unsigned> next{0};
    return QStringLiteral("kiemurala-records-%1").arg(next.fetch_add(1) + 1);
}

QString asText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromText(const QVariant& value) {
    return value.toString().toStdString();
}

}  // namespace

RecordsStore::RecordsStore(QString path) : path_(std::move(path)), connection_(newConnectionName()) {}

RecordsStore::~RecordsStore() {
    close();
}

QString RecordsStore::defaultPath() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/kiemurala/kiemurala.sqlite"));
}

// Does nothing when no connection exists, so it may be called again after moveAside has already
// closed. The database is closed before its name is removed, and the false keeps Qt from opening
// it just for this.
void RecordsStore::close() {
    if (!open_) return;
    open_ = false;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

bool RecordsStore::damaged(const QSqlError& error) const {
    const int code = sqliteCode(error);
    return code == SqliteCorrupt || code == SqliteNotADatabase;
}

// Any result but Ready leaves no connection behind. With create false a missing file is Absent and
// nothing is made on disk; with create true the folder is made and SQLite creates the file. While
// the connection stays open the first line returns at once, so the checks in prepare are not
// repeated.
RecordsStore::Opened RecordsStore::open(bool create, std::string& error) {
    if (open_) return Opened::Ready;
    // A file that is not a database at all goes aside before SQLite opens it, or its journal.
    if (!looksLikeADatabase(path_)) {
        moveAside();
        // moveAside reports no failure itself; a file still at the old path means that the rename
        // did not succeed.
        if (QFileInfo::exists(path_)) {
            error = "not a database, and cannot be moved aside";
            return create ? Opened::Unwritable : Opened::Absent;
        }
    }
    const QFileInfo file(path_);
    if (!file.exists()) {
        if (!create) return Opened::Absent;
        if (!QDir().mkpath(file.absolutePath())) {
            error = "cannot make the folder " + file.absolutePath().toStdString();
            return Opened::Unwritable;
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitMs));
        // Set before the attempt, because close() returns early while open_ is false and would
        // leave the connection's name registered after a failed open.
        open_ = true;
        if (!db.open()) {
            error = describe(db.lastError());
            close();
            return create ? Opened::Unwritable : Opened::Absent;
        }
    }
    const Opened opened = prepare(error);
    if (opened != Opened::Ready) close();
    return opened;
}

// A file of ours, in WAL mode, at the schema's version; damaged files go aside.
RecordsStore::Opened RecordsStore::prepare(std::string& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    // The whole file is read once a run; a damaged page shows here rather than in the middle of a game's write.
    bool sound = query.exec(QStringLiteral("PRAGMA quick_check"));
    // A check that could not run for another reason, such as a lock, says nothing about the file's
    // state, so the file stays where it is.
    if (!sound && !damaged(query.lastError())) {
        error = describe(query.lastError());
        return statusOf(query.lastError()) == StoreStatus::Locked ? Opened::Locked : Opened::Unwritable;
    }
    // quick_check answers a sound file with the single row "ok"; otherwise its rows describe the
    // problems, so the first row decides.
    sound = sound && query.next() && query.value(0).toString() == QStringLiteral("ok");
    query.finish();
    if (!sound) {
        // Both handles are emptied first because moveAside removes the connection, and Qt requires
        // that no query or database object still uses it then.
        query = QSqlQuery();
        db = QSqlDatabase();
        moveAside();
        const bool aside = !QFileInfo::exists(path_);
        error = aside ? "damaged; moved aside" : "damaged, and cannot be moved aside";
        // A new file is started by the next write.
        return aside ? Opened::Absent : Opened::Unwritable;
    }

    // Readers and one writer at a time, across processes; a commit needs no sync of its own.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.finish();
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));

    auto version = [&]() -> std::optional<int> {
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return std::nullopt;
        const int found = query.value(0).toInt();
        query.finish();
        return found;
    };
    const std::optional<int> before = version();
    if (!before) {
        error = describe(query.lastError());
        return statusOf(query.lastError()) == StoreStatus::Locked ? Opened::Locked : Opened::Unwritable;
    }
    // A file at a higher version than this program knows is used as it is, without migration. In
    // the usual case, equal versions, no write lock is taken.
    if (*before >= schemaVersion()) return Opened::Ready;

    // Another game may be making the same file: one of them migrates, the other then sees it done.
    auto fail = [&](const QSqlError& why) {
        // The reason is a copy taken before ROLLBACK, whose own result would replace the query's
        // last error. ROLLBACK also runs when BEGIN itself failed; its error is then ignored.
        error = describe(why);
        query.exec(QStringLiteral("ROLLBACK"));
        return statusOf(why) == StoreStatus::Locked ? Opened::Locked : Opened::Unwritable;
    };
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return fail(query.lastError());
    // Read again under the write lock, since the first reading may be out of date. If it was 1 and
    // another process brought the file to 3 while this one waited, now is 3, migrations up to 3
    // are skipped and COMMIT ends an empty transaction.
    const std::optional<int> now = version();
    if (!now) return fail(query.lastError());
    for (const Migration& migration : schemaMigrations()) {
        if (migration.version <= *now) continue;
        for (const char* statement : migration.statements)
            if (!query.exec(QString::fromUtf8(statement))) return fail(query.lastError());
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(migration.version)))
            return fail(query.lastError());
    }
    if (!query.exec(QStringLiteral("COMMIT"))) return fail(query.lastError());
    return Opened::Ready;
}

// Callers must have let go of their own query and database objects, because this closes and
// removes the connection. When it is called before any connection exists, close() does nothing.
void RecordsStore::moveAside() {
    const QFileInfo file(path_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString stem =
        file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("-vioittunut-") + stamp;
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString target = stem + suffix;
    // For kiemurala.sqlite the names tried are kiemurala-vioittunut-STAMP.sqlite, then the same
    // with -2, -3 and so on before the suffix. A leftover -wal also rules a name out, since the
    // journal is to be renamed to match.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal")); ++n)
        target = stem + QStringLiteral("-%1").arg(n) + suffix;
    // Renamed while a connection may still be open: closing it then finds no
    // journal under the old name to fold into the file or to delete. The
    // journal belongs to the damaged file; beside a new one SQLite would take
    // it for its own.
    const bool moved = QFile::rename(path_, target);
    // The companions follow only a file that did move; otherwise a damaged file still in place
    // would lose its journal.
    if (moved)
        for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(path_ + companion)) QFile::rename(path_ + companion, target + companion);
    close();
    if (moved) movedAside_.push_back(target);
}

// The list is emptied as it is handed over, so each renamed file is reported once.
std::vector<QString> RecordsStore::takeMovedAside() {
    return std::exchange(movedAside_, {});
}

// At most two attempts are made. The first one's rows were rolled back or left in the damaged
// file, so the body must write everything again and keep no progress of its own.
StoreResult RecordsStore::writeTransaction(const WriteBody& body) {
    bool wasDamaged = false;
    StoreResult result = writeOnce(body, wasDamaged);
    // The damaged file is aside now; the rows go into a new one.
    if (wasDamaged) result = writeOnce(body, wasDamaged);
    return result;
}

StoreResult RecordsStore::writeOnce(const WriteBody& body, bool& wasDamaged) {
    wasDamaged = false;
    std::string error;
    Opened opened = open(true, error);
    // A damaged file found on opening is aside now: a new one is made.
    if (opened == Opened::Absent) opened = open(true, error);
    switch (opened) {
        case Opened::Ready:
            break;
        case Opened::Locked:
            return {StoreStatus::Locked, error};
        case Opened::Absent:
        case Opened::Unwritable:
            return {StoreStatus::Unwritable, error};
    }

    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    // The error comes in as a copy and outlives both the ROLLBACK and the emptied query. Only
    // damage sets wasDamaged and so leads to a second attempt; a lock or a full disk goes straight
    // back to the caller, with the connection still open.
    auto fail = [&](const QSqlError& why) -> StoreResult {
        query.exec(QStringLiteral("ROLLBACK"));
        if (damaged(why)) {
            query = QSqlQuery();
            db = QSqlDatabase();
            moveAside();
            wasDamaged = true;
        }
        return {statusOf(why), describe(why)};
    };
    // IMMEDIATE takes the write lock at the start, waiting up to LockWaitMs. keepShortest reads
    // before it writes, and no other process can change its row in between.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return fail(query.lastError());
    // A body that returns false must leave its failure as this query's last error, because that
    // alone decides between locked, damaged and unwritable.
    if (!body(query)) return fail(query.lastError());
    if (!query.exec(QStringLiteral("COMMIT"))) return fail(query.lastError());
    return {};
}

RecordsStore::Read RecordsStore::readTransaction(const ReadBody& body) {
    bool wasDamaged = false;
    Read read = readOnce(body, wasDamaged);
    // Once the damaged file has moved, this attempt finds none and gives Absent, so the lookups
    // answer with empty records instead of failing.
    if (wasDamaged) read = readOnce(body, wasDamaged);
    return read;
}

RecordsStore::Read RecordsStore::readOnce(const ReadBody& body, bool& wasDamaged) {
    wasDamaged = false;
    std::string error;
    switch (open(false, error)) {
        case Opened::Ready:
            break;
        case Opened::Absent:
            return Read::Absent;  // nothing written yet
        case Opened::Locked:
        case Opened::Unwritable:
            return Read::Failed;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // One read transaction, so that what is read agrees.
    {
        QSqlQuery begin(db);
        // A plain BEGIN takes no write lock. In WAL mode the reads that follow see one snapshot,
        // and a writer can commit meanwhile without changing the answers.
        if (!begin.exec(QStringLiteral("BEGIN"))) {
            const QSqlError why = begin.lastError();
            // begin is still in scope here, so it is emptied by hand before moveAside removes the
            // connection.
            begin = QSqlQuery();
            if (damaged(why)) {
                db = QSqlDatabase();
                moveAside();
                wasDamaged = true;
            }
            return Read::Failed;
        }
    }
    // The body's queries are gone once it returns, so the file may go aside.
    const std::optional<QSqlError> why = body(db);
    if (why) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        if (damaged(*why)) {
            db = QSqlDatabase();
            moveAside();
            wasDamaged = true;
        }
        return Read::Failed;
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    return Read::Done;
}

// One prepared insert serves all the games, and a failure at any of them rolls back the whole
// batch, so the caller can offer the same list again without making duplicates.
StoreResult RecordsStore::write(const std::vector<GameRecord>& games) {
    return writeTransaction([&](QSqlQuery& query) {
        if (!query.prepare(QStringLiteral(
                "INSERT INTO games (field, started, outcome, ticks, length, win_length, interval_ms, route,"
                " hinted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            return false;
        for (const GameRecord& game : games) {
            query.bindValue(0, asText(game.field));
            query.bindValue(1, asText(game.started));
            query.bindValue(2, asText(game.outcome));
            query.bindValue(3, QVariant::fromValue<qlonglong>(game.ticks));
            query.bindValue(4, game.length);
            query.bindValue(5, game.winLength);
            query.bindValue(6, game.intervalMs);
            query.bindValue(7, asText(game.route));
            query.bindValue(8, game.hinted ? 1 : 0);
            if (!query.exec()) return false;
        }
        return true;
    });
}

std::optional<std::vector<FieldRecords>> RecordsStore::lookUp(const std::vector<std::string>& fields) {
    std::vector<FieldRecords> found;
    auto body = [&](const QSqlDatabase& db) -> std::optional<QSqlError> {
        // Starts afresh because a second attempt runs this body again; without it the first
        // attempt's entries would stay in the answer. Results keep the order of fields, one entry
        // for each, with zero counts where no game matches.
        found.clear();
        for (const std::string& field : fields) found.push_back({field, 0, 0, std::nullopt});
        QSqlQuery counts(db);
        QSqlQuery best(db);
        // The comparison yields 1 or 0, so SUM counts the wins: two won games and one lost give 3
        // and 2. Over no rows SUM is NULL, which COALESCE turns into 0.
        if (!counts.prepare(
                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(outcome = 'won'), 0) FROM games WHERE field = ?")))
            return counts.lastError();
        // Fewest ticks come first, and among equals the earliest start, as the stamps sort in time
        // order as text.
        if (!best.prepare(QStringLiteral("SELECT ticks, interval_ms, started, route FROM games"
                                         " WHERE field = ? AND outcome = 'won' ORDER BY ticks, started LIMIT 1")))
            return best.lastError();
        for (FieldRecords& records : found) {
            counts.bindValue(0, asText(records.field));
            best.bindValue(0, asText(records.field));
            if (!counts.exec() || !counts.next()) return counts.lastError();
            records.played = counts.value(0).toLongLong();
            records.won = counts.value(1).toLongLong();
            counts.finish();
            // Without a win there is no best game to look for, and best stays empty.
            if (records.won == 0) continue;
            if (!best.exec()) return best.lastError();
            if (best.next())
                records.best = BestWin{best.value(0).toLongLong(), best.value(1).toInt(), fromText(best.value(2)),
                                       fromText(best.value(3))};
            best.finish();
        }
        return std::nullopt;
    };
    switch (readTransaction(body)) {
        case Read::Done:
            return found;
        case Read::Absent:
            // No game recorded yet.
            found.clear();
            for (const std::string& field : fields) found.push_back({field, 0, 0, std::nullopt});
            return found;
        case Read::Failed:
            break;
    }
    return std::nullopt;
}

// --- The shortest wins -------------------------------------------------------

namespace {

// The order matters: shortestRow reads these as columns 0 to 6, and keepShortest binds them as 1
// to 7 after the field. A change here must be made in both.
constexpr auto ShortestColumns = "answer, ticks, route, state_budget, memory_budget, time_limit_ms, solved";

// A row of `shortest` from the columns above; nothing for an answer this game does not know.
std::optional<FieldShortest> shortestRow(const std::string& field, const QSqlQuery& query) {
    const std::optional<ShortestKind> kind = shortestKindFromWord(fromText(query.value(0)));
    if (!kind) return std::nullopt;
    FieldShortest row;
    row.field = field;
    row.kind = *kind;
    row.ticks = query.value(1).toLongLong();
    row.route = fromText(query.value(2));
    row.budget = {query.value(3).toULongLong(), query.value(4).toULongLong(), query.value(5).toLongLong()};
    row.solved = fromText(query.value(6));
    return row;
}

}  // namespace

// Reads the kept row, merges and writes back within one write transaction, so two processes with
// answers for the same field cannot overwrite each other's.
StoreResult RecordsStore::keepShortest(const FieldShortest& answer) {
    return writeTransaction([&](QSqlQuery& query) {
        if (!query.prepare(
                QStringLiteral("SELECT %1 FROM shortest WHERE field = ?").arg(QLatin1String(ShortestColumns))))
            return false;
        query.bindValue(0, asText(answer.field));
        if (!query.exec()) return false;
        // With no row, kept stays Unknown, and mergeShortest then returns the new answer as it is.
        FieldShortest kept;
        kept.field = answer.field;
        if (query.next()) {
            const std::optional<FieldShortest> row = shortestRow(answer.field, query);
            // An answer of a newer game's own kind is left as it is.
            if (!row) return true;
            kept = *row;
        }
        query.finish();
        const FieldShortest merged = mergeShortest(kept, answer);
        // A final answer already kept comes back unchanged and costs no write. Comparison covers
        // solved too, so a later search that finds nothing better still renews the time of an
        // answer that is not final.
        if (merged == kept) return true;
        if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO shortest (field, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(QLatin1String(ShortestColumns))))
            return false;
        query.bindValue(0, asText(merged.field));
        query.bindValue(1, QString::fromLatin1(shortestWord(merged.kind).data(),
                                               static_cast<qsizetype>(shortestWord(merged.kind).size())));
        // Answers without a route store NULL for ticks and route. Read back, these become 0 and an
        // empty string, the defaults of FieldShortest, so a stored row compares equal to the
        // answer it came from.
        query.bindValue(2, merged.hasRoute() ? QVariant::fromValue<qlonglong>(merged.ticks) : QVariant());
        query.bindValue(3, merged.hasRoute() ? QVariant(asText(merged.route)) : QVariant());
        query.bindValue(4, QVariant::fromValue<qulonglong>(merged.budget.states));
        query.bindValue(5, QVariant::fromValue<qulonglong>(merged.budget.memoryBytes));
        query.bindValue(6, QVariant::fromValue<qlonglong>(merged.budget.timeLimitMs));
        query.bindValue(7, asText(merged.solved));
        return query.exec();
    });
}

std::optional<std::vector<FieldShortest>> RecordsStore::lookUpShortest(const std::vector<std::string>& fields) {
    std::vector<FieldShortest> found;
    // Gives every field an Unknown entry, both at the start of each attempt and when there is no
    // file to read.
    auto unknown = [&] {
        found.clear();
        for (const std::string& field : fields) found.push_back(unknownShortest(field));
    };
    auto body = [&](const QSqlDatabase& db) -> std::optional<QSqlError> {
        unknown();
        QSqlQuery query(db);
        if (!query.prepare(
                QStringLiteral("SELECT %1 FROM shortest WHERE field = ?").arg(QLatin1String(ShortestColumns))))
            return query.lastError();
        for (FieldShortest& shortest : found) {
            query.bindValue(0, asText(shortest.field));
            if (!query.exec()) return query.lastError();
            // A missing row, or one whose answer word is not recognised, leaves the Unknown entry
            // in place, so one such row does not fail the whole lookup.
            if (query.next())
                if (std::optional<FieldShortest> row = shortestRow(shortest.field, query)) shortest = std::move(*row);
            query.finish();
        }
        return std::nullopt;
    };
    switch (readTransaction(body)) {
        case Read::Done:
            return found;
        case Read::Absent:
            unknown();
            return found;
        case Read::Failed:
            break;
    }
    return std::nullopt;
}

}  // namespace kiemurala
