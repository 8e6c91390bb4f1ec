// The records store on real files: the schema and its migrations, the records
// of a field, and everything a disk or another program can do to the file.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "RecordsTestSupport.h"
#include "records/RecordsStore.h"
#include "records/Schema.h"

namespace kiemurala {
namespace {

using testing::bytesOf;
using testing::fieldKey;
using testing::gameOn;
using testing::RawDatabase;
using testing::routeOf;
using testing::shortestOf;
using testing::ReadOnlyFolder;
using testing::SmallDisk;
using testing::writeBytes;

// The outcome of a lost game. Such a game counts as played but not as won, and its ticks are not
// considered for the best win; the outcome that counts as a win is "won".
const std::string Death = "KUOLEMA: Osuit pelialueen reunaan";

// Every test built on this has a temporary folder of its own, so no database is carried from one
// test to the next. Tests open a store on path() and, where they need to see or change what is
// really in the file, a raw connection beside it.
class RecordsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // In a folder that does not exist yet, as in a new player's data folder.
    QString path() const { return folder.filePath(QStringLiteral("kiemurala/kiemurala.sqlite")); }

    // Looks up a single field. A failed lookup fails the test but still returns an empty value, so
    // that the caller's own comparison runs instead of reading an optional that holds nothing.
    static FieldRecords recordsOf(RecordsStore& store, const std::string& field) {
        const auto found = store.lookUp({field});
        EXPECT_TRUE(found.has_value());
        return found && found->size() == 1 ? found->front() : FieldRecords{};
    }
    // The counterpart of recordsOf for the shortest answer, with the same fallback: the default
    // value has no field key, so it does not equal unknownShortest of the key asked for.
    static FieldShortest shortestKept(RecordsStore& store, const std::string& field) {
        const auto found = store.lookUpShortest({field});
        EXPECT_TRUE(found.has_value());
        return found && found->size() == 1 ? found->front() : FieldShortest{};
    }
};

using K = ShortestKind;

TEST(RecordsStorePath, IsInThePlayersDataFolder) {
    // The expected path is built from the environment, so XDG_DATA_HOME has to be set where the
    // tests run; without it the expectation would start at the root of the file system.
    EXPECT_EQ(RecordsStore::defaultPath(),
              QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/kiemurala/kiemurala.sqlite"));
}

TEST_F(RecordsStoreTest, ReadingNeverMakesTheFileTheFirstGameDoes) {
    RecordsStore store(path());
    EXPECT_EQ(recordsOf(store, fieldKey(1)), (FieldRecords{fieldKey(1), 0, 0, std::nullopt}));
    // The folder is checked, not just the file: a lookup must not even create the directory that
    // the database would go into.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).absolutePath()));

    GameRecord game = gameOn(fieldKey(1), Death, 63, "2026-12-17T12:27:53.123Z");
    game.route = "0: 2\n26: 0\n39: 40\n";
    ASSERT_EQ(store.write({game}).status, StoreStatus::Written);
    ASSERT_TRUE(QFileInfo::exists(path()));

    RawDatabase raw(path());
    ASSERT_TRUE(raw.opened());
    EXPECT_EQ(raw.number(QStringLiteral("PRAGMA user_version")), schemaVersion());
    // WAL mode is recorded in the database file itself, so this separate connection sees what the
    // store chose. The tests with a held lock depend on it, since in WAL mode readers go on while
    // a writer is busy.
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(
        raw.column(QStringLiteral("SELECT name FROM pragma_table_info('games') ORDER BY cid")),
        (QStringList{"id", "field", "started", "outcome", "ticks", "length", "win_length", "interval_ms", "route",
                     "hinted"}));
    // In SQLite joining with || gives NULL as soon as one part is NULL, so this one string also
    // shows that no column was left unset. The route keeps its line breaks exactly as they were
    // given.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT field || '|' || started || '|' || outcome || '|' || ticks || '|' ||"
                                        " length || '|' || win_length || '|' || interval_ms || '|' || route"
                                        " FROM games")),
              QStringList{QString::fromStdString(fieldKey(1) +
                                                 "|2026-12-17T12:27:53.123Z|KUOLEMA: Osuit pelialueen reunaan|63|5|19|"
                                                 "200|0: 2\n26: 0\n39: 40\n")});
}

TEST_F(RecordsStoreTest, TellsEachFieldsGamesWinsAndFastestWin) {
    RecordsStore store(path());
    ASSERT_EQ(store.write({gameOn(fieldKey(1), Death, 40)}).status, StoreStatus::Written);
    ASSERT_EQ(store.write({gameOn(fieldKey(1), "won", 120, "2026-12-17T10:00:00.000Z")}).status, StoreStatus::Written);
    // Several in one go; two wins of the same ticks: the earlier is the best.
    ASSERT_EQ(store
                  .write({gameOn(fieldKey(1), "won", 90, "2026-12-18T09:00:00.000Z"),
                          gameOn(fieldKey(1), "won", 90, "2026-12-17T11:00:00.000Z"),
                          gameOn(fieldKey(1), "KUOLEMA: Osuit ukkoon", 10), gameOn(fieldKey(2), Death, 7),
                          gameOn(fieldKey(3), "won", 30, "2026-12-19T08:00:00.000Z", 150)})
                  .status,
              StoreStatus::Written);

    const auto found = store.lookUp({fieldKey(1), fieldKey(2), fieldKey(3), fieldKey(4)});
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 4u);
    // Field 1 has 5 games from the three calls, 3 of them won, in 120, 90 and 90 ticks. Of the two
    // 90s the one started on the 17th is the best, although it was handed over after the one of
    // the 18th. The loss at 10 ticks is faster but is no win.
    EXPECT_EQ((*found)[0], (FieldRecords{fieldKey(1), 5, 3, BestWin{90, 200, "2026-12-17T11:00:00.000Z", routeOf(90)}}));
    EXPECT_EQ((*found)[1], (FieldRecords{fieldKey(2), 1, 0, std::nullopt}));
    EXPECT_EQ((*found)[2], (FieldRecords{fieldKey(3), 1, 1, BestWin{30, 150, "2026-12-19T08:00:00.000Z", routeOf(30)}}));
    // 30 ticks at this game's own interval of 150 ms: 30 * 150 = 4500. The other fields' games run
    // at 200 ms, so a fixed interval would give 6000.
    EXPECT_EQ((*found)[2].best->milliseconds(), 4500);
    // A field without games still gets an entry, and the entries come in the order of the keys
    // asked for, so callers can match them by position.
    EXPECT_EQ((*found)[3], (FieldRecords{fieldKey(4), 0, 0, std::nullopt}));
}

TEST_F(RecordsStoreTest, WritesTheGamesOfOneCallAllOrNone) {
    RecordsStore store(path());
    ASSERT_EQ(store.write({gameOn(fieldKey(1), Death, 1)}).status, StoreStatus::Written);
    {
        RawDatabase raw(path());
        // The trigger makes SQLite itself refuse one particular game, the one of 666 ticks, which
        // gives a failure in the middle of a call without any fault of the disk.
        ASSERT_EQ(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON games WHEN NEW.ticks = 666"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                  "");
    }
    // The game of 2 ticks comes first and passes the trigger; the second is refused. Only undoing
    // the whole transaction keeps the count at 1. The reason SQLite gave must come through in the
    // error text.
    const StoreResult refused = store.write({gameOn(fieldKey(1), Death, 2), gameOn(fieldKey(1), Death, 666)});
    EXPECT_NE(refused.status, StoreStatus::Written);
    EXPECT_NE(refused.error.find("refused"), std::string::npos) << refused.error;
    EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 1) << "the first game of the refused call stayed";
    // The same store goes on working after the refusal, which also shows that the failed call left
    // no transaction open behind it.
    EXPECT_EQ(store.write({gameOn(fieldKey(1), Death, 2)}).status, StoreStatus::Written);
    EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 2);
}

// A database as each earlier version left it, with a game when it has a table for one.
class MigrationTest : public RecordsStoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(MigrationTest, TakesTheDatabaseToTheNewestVersionKeepingItsGames) {
    const int from = GetParam();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        RawDatabase raw(path());
        // Builds the old database from the store's own migrations, stopping at the first one newer
        // than wanted, so the list has to be in ascending order of version. With 0 no statement
        // runs and the file has no tables.
        for (const Migration& migration : schemaMigrations()) {
            if (migration.version > from) break;
            for (const char* statement : migration.statements) ASSERT_EQ(raw.exec(QString::fromUtf8(statement)), "");
        }
        // The version is set by hand because the statements are run here directly and not by the
        // store, which reads this number to know where to go on.
        ASSERT_EQ(raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(from)), "");
        if (from >= 1) {
            // The insert names its columns and leaves out hinted, which the first version does not
            // have. Where the column exists already, its default fills it, so one statement serves
            // every starting version from 1 on.
            ASSERT_EQ(raw.exec(QStringLiteral("INSERT INTO games (field, started, outcome, ticks, length, win_length,"
                                              " interval_ms, route) VALUES ('%1', '2026-01-02T03:04:05.006Z', 'won',"
                                              " 77, 19, 19, 200, '')")
                                   .arg(QString::fromStdString(fieldKey(1)))),
                      "");
        }
    }
    RecordsStore store(path());
    ASSERT_EQ(store.write({gameOn(fieldKey(1), Death, 5)}).status, StoreStatus::Written);
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("PRAGMA user_version")), schemaVersion());
    const FieldRecords records = recordsOf(store, fieldKey(1));
    // The game put in by hand plus the one just written, or only the latter when version 0 had no
    // table to hold one.
    EXPECT_EQ(records.played, from >= 1 ? 2 : 1);
    if (from >= 1) {
        EXPECT_EQ(records.best, (BestWin{77, 200, "2026-01-02T03:04:05.006Z", ""}));
    }
    // Games kept before the coach could hint were shown no hint.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT hinted FROM games ORDER BY id")),
              from >= 1 ? (QStringList{"0", "0"}) : (QStringList{"0"}));
}

TEST_F(RecordsStoreTest, KeepsWhetherTheCoachShowedAHint) {
    RecordsStore store(path());
    GameRecord hinted = gameOn(fieldKey(1), "won", 40);
    hinted.hinted = true;
    ASSERT_EQ(store.write({gameOn(fieldKey(1), "won", 50), hinted, gameOn(fieldKey(2), Death, 7)}).status,
              StoreStatus::Written);
    RawDatabase raw(path());
    // Ordered by id, the rows come in the order they were handed over, so the middle "1" belongs
    // to the hinted game and the flag has not spread to the others of the same call.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT hinted FROM games ORDER BY id")), (QStringList{"0", "1", "0"}));
}

TEST_F(RecordsStoreTest, AVersion2DatabaseGainsTheShortestTableAndKeepsItsGames) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        // As the game of version 2 left it: a hinted win.
        RawDatabase raw(path());
        for (const Migration& migration : schemaMigrations()) {
            if (migration.version > 2) break;
            for (const char* statement : migration.statements) ASSERT_EQ(raw.exec(QString::fromUtf8(statement)), "");
        }
        ASSERT_EQ(raw.exec(QStringLiteral("PRAGMA user_version = 2")), "");
        ASSERT_EQ(raw.exec(QStringLiteral("INSERT INTO games (field, started, outcome, ticks, length, win_length,"
                                          " interval_ms, route, hinted) VALUES ('%1', '2026-01-02T03:04:05.006Z',"
                                          " 'won', 77, 19, 19, 200, '5: 2\n', 1)")
                               .arg(QString::fromStdString(fieldKey(1)))),
                  "");
        // Makes sure the starting point is right: if version 2 already had the table, the rest of
        // the test would prove nothing about adding it.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'shortest'")), "0");
    }
    {
        // Reading migrates too, and the table starts empty.
        RecordsStore store(path());
        EXPECT_EQ(shortestKept(store, fieldKey(1)), unknownShortest(fieldKey(1)));
        EXPECT_EQ(recordsOf(store, fieldKey(1)),
                  (FieldRecords{fieldKey(1), 1, 1, BestWin{77, 200, "2026-01-02T03:04:05.006Z", "5: 2\n"}}));
        ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 68)).status, StoreStatus::Written);
    }
    RawDatabase raw(path());
    // A plain 3 and not schemaVersion(), unlike the tests above. A later migration takes the file
    // further, so this number has to be raised together with it.
    EXPECT_EQ(raw.number(QStringLiteral("PRAGMA user_version")), 3);
    EXPECT_EQ(
        raw.column(QStringLiteral("SELECT name FROM pragma_table_info('shortest') ORDER BY cid")),
        (QStringList{"field", "answer", "ticks", "route", "state_budget", "memory_budget", "time_limit_ms", "solved"}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT field || '|' || outcome || '|' || ticks || '|' || hinted FROM games")),
              QStringList{QString::fromStdString(fieldKey(1)) + QStringLiteral("|won|77|1")});
    // The route for 68 ticks has its second line at half of that, 34. The budget columns show the
    // defaults of the answer made above: 16000000 states, 400 * 2^20 = 419430400 bytes and 30 s in
    // milliseconds.
    EXPECT_EQ(
        raw.column(QStringLiteral("SELECT answer || '|' || ticks || '|' || route || '|' || state_budget || '|'"
                                  " || memory_budget || '|' || time_limit_ms || '|' || solved FROM shortest")),
        QStringList{QStringLiteral("shortest|68|0: 2\n34: 46\n|16000000|419430400|30000|2026-12-17T12:00:00.000Z")});
}

TEST_F(RecordsStoreTest, KeepsEachFieldsShortestAndReadsItBack) {
    RecordsStore store(path());
    // Nothing kept yet, and looking makes no file.
    EXPECT_EQ(store.lookUpShortest({fieldKey(1), fieldKey(2)}),
              (std::vector<FieldShortest>{unknownShortest(fieldKey(1)), unknownShortest(fieldKey(2))}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).absolutePath()));

    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Found, 80, 100, 5)).status, StoreStatus::Written);
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(2), K::CannotBeWon, 0, 100, 5)).status, StoreStatus::Written);
    EXPECT_EQ(shortestKept(store, fieldKey(1)), shortestOf(fieldKey(1), K::Found, 80, 100, 5));
    EXPECT_EQ(shortestKept(store, fieldKey(2)), shortestOf(fieldKey(2), K::CannotBeWon, 0, 100, 5));
    // Games and shortest answers share the file but not a table, so keeping an answer must not
    // count as having played the field.
    EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 0) << "no game is made of it";

    // Each answer meets the one kept as mergeShortest says.
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Undecided, 0, 200, 30, "2026-12-18T00:00:00.000Z")).status,
              StoreStatus::Written);
    // The undecided answer brings no route, so the 80 ticks stay, but its larger budget of 200
    // states and 30 s and its date are taken over. Without that the field would look worth
    // searching again under a budget already tried.
    EXPECT_EQ(shortestKept(store, fieldKey(1)),
              shortestOf(fieldKey(1), K::Found, 80, 200, 30, "2026-12-18T00:00:00.000Z"));
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 78)).status, StoreStatus::Written);
    EXPECT_EQ(shortestKept(store, fieldKey(1)), shortestOf(fieldKey(1), K::Shortest, 78));
    // Fewer ticks and a far larger budget do not move a proof. The status is Written all the same:
    // it tells that the store dealt with the answer, not that the row changed.
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Found, 70, 999'000'000, 999)).status, StoreStatus::Written);
    EXPECT_EQ(shortestKept(store, fieldKey(1)), shortestOf(fieldKey(1), K::Shortest, 78)) << "a proof stays";
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(2), K::Found, 10)).status, StoreStatus::Written);
    EXPECT_EQ(shortestKept(store, fieldKey(2)).kind, K::CannotBeWon);

    RawDatabase raw(path());
    // COALESCE is needed because one NULL would turn the whole joined string into NULL. It shows
    // that an answer without a win stores NULL for ticks and route, although reading it back gives
    // 0 ticks.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT answer || '|' || COALESCE(ticks, 'null') || '|' ||"
                                        " COALESCE(route, 'null') FROM shortest ORDER BY field")),
              (QStringList{QStringLiteral("shortest|78|0: 2\n39: 46\n"), QStringLiteral("cannot|null|null")}));
}

TEST_F(RecordsStoreTest, AnAnswerOfANewerGamesOwnKindIsLeftAsItIs) {
    RecordsStore store(path());
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Found, 80)).status, StoreStatus::Written);
    {
        RawDatabase raw(path());
        // Puts in a word that this version has no kind for, as a newer game might have written it.
        ASSERT_EQ(raw.exec(QStringLiteral("UPDATE shortest SET answer = 'approximate'")), "");
    }
    EXPECT_EQ(shortestKept(store, fieldKey(1)), unknownShortest(fieldKey(1)));
    // To a reader the field looks unknown, yet keeping an answer must not write over the row: the
    // newer game may still understand it. The call reports Written, and the check below finds the
    // old word and the old 80 ticks.
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 70)).status, StoreStatus::Written);
    RawDatabase raw(path());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT answer || '|' || ticks FROM shortest")),
              QStringList{QStringLiteral("approximate|80")});
}

// Range leaves out its end, so the + 1 brings in the newest version as well. With version 3 the
// cases are 0, 1, 2 and 3, the last being a database that needs no migration.
INSTANTIATE_TEST_SUITE_P(EachVersion, MigrationTest, ::testing::Range(0, schemaVersion() + 1),
                         [](const auto& info) { return "from_version_" + std::to_string(info.param); });

TEST_F(RecordsStoreTest, ADatabaseOfANewerGameIsUsedAsItIs) {
    {
        RecordsStore first(path());
        ASSERT_EQ(first.write({gameOn(fieldKey(1), "won", 50)}).status, StoreStatus::Written);
    }
    {
        // What a later version might add: a column with a default.
        RawDatabase raw(path());
        ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE games ADD COLUMN rating INTEGER NOT NULL DEFAULT 3")), "");
        // A version above the newest one known here. The store has to leave both the number and
        // the extra column alone, since lowering the number would make the newer game migrate a
        // second time.
        ASSERT_EQ(raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion() + 1)), "");
    }
    RecordsStore store(path());
    ASSERT_EQ(store.write({gameOn(fieldKey(1), "won", 40)}).status, StoreStatus::Written);
    EXPECT_EQ(recordsOf(store, fieldKey(1)).best->ticks, 40);
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("PRAGMA user_version")), schemaVersion() + 1);
    // The first 3 was filled in by ALTER TABLE, the second by the column's default when the store
    // inserted its game. That works only as long as the store's insert names its columns instead
    // of relying on their number.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT rating FROM games")), (QStringList{"3", "3"}));
}

// --- Damaged files ----------------------------------------------------------

QByteArray randomBytes(int size, unsigned seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so the same damage is made on
    // every run and platform, and a failure can be repeated.
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A database of many games, whole in its main file.
QByteArray databaseOfManyGames(const QString& scratch) {
    {
        RecordsStore store(scratch);
        std::vector<GameRecord> games;
        // 3000 games spread over 50 fields, every third one won, written in a single call. This
        // makes the file large enough for damage to reach pages well behind the schema.
        for (int i = 0; i < 3000; ++i) games.push_back(gameOn(fieldKey(i % 50), i % 3 == 0 ? "won" : Death, i));
        EXPECT_EQ(store.write(games).status, StoreStatus::Written);
    }  // the last connection closing puts everything into the main file
    // While a -wal file exists, part of the data may be in it alone, and the bytes returned here
    // would not be the whole database. The store's scope has to end before this for SQLite to fold
    // the journal in and remove it.
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("-wal")));
    return bytesOf(scratch);
}

// One way to spoil a file. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores. The function gets a scratch path where it can build a real database
// first, and returns the bytes to plant.
struct Damage {
    const char* name;
    std::function<QByteArray(const QString& scratch)> make;
};

class DamagedFileTest : public RecordsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideWithTheDateAndANewOneStarted) {
    // The scratch database lies in the temporary folder itself, not in the subfolder of path(), so
    // it cannot be mistaken for a file that the store moved aside.
    const QByteArray damaged = GetParam().make(folder.filePath(QStringLiteral("scratch.sqlite")));
    ASSERT_FALSE(damaged.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    ASSERT_TRUE(writeBytes(path(), damaged));
    // A journal left beside it belongs to it, and goes with it.
    const QByteArray journal = randomBytes(5000, 7);
    ASSERT_TRUE(writeBytes(path() + QStringLiteral("-wal"), journal));

    std::vector<QString> aside;
    {
        RecordsStore store(path());
        EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 0) << "reading a damaged file finds no games";
        // Taking the list empties it, as the second call below shows. Reading alone moves the
        // damaged file away but starts no new one; that is left to the write that follows.
        aside = store.takeMovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(path()));
        ASSERT_EQ(store.write({gameOn(fieldKey(1), "won", 12)}).status, StoreStatus::Written);
        EXPECT_TRUE(store.takeMovedAside().empty());
        EXPECT_EQ(recordsOf(store, fieldKey(1)),
                  (FieldRecords{fieldKey(1), 1, 1, BestWin{12, 200, "2026-12-17T12:00:00.000Z", routeOf(12)}}));
    }
    const QFileInfo moved(aside.front());
    EXPECT_EQ(moved.absolutePath(), QFileInfo(path()).absolutePath());
    // The name carries a date and six more digits, as in
    // kiemurala-vioittunut-2026-01-02-030405.sqlite. Only this first name is held to the pattern;
    // the second one below need only differ from it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kiemurala-vioittunut-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.sqlite$"))
                    .match(moved.fileName())
                    .hasMatch())
        << moved.fileName().toStdString();
    // Compared inside EXPECT_TRUE so that a failure prints the short message instead of thousands
    // of bytes. The moved file must be byte for byte the damaged one, which means that nothing may
    // be repaired or written in it beforehand.
    EXPECT_TRUE(bytesOf(aside.front()) == damaged) << "the damaged file was changed";
    EXPECT_TRUE(bytesOf(aside.front() + QStringLiteral("-wal")) == journal)
        << "its journal was not kept with it: " << bytesOf(aside.front() + QStringLiteral("-wal")).size() << " "
        << QDir(moved.absolutePath()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();

    // Damaged again within the same second, found by a write this time: another
    // name, and the first file stays.
    ASSERT_TRUE(writeBytes(path(), damaged));
    // A new store on the same path, whose first call is a write. The damage is found on the way,
    // the file is moved, and the game still ends up in a fresh database within that one call.
    RecordsStore again(path());
    ASSERT_EQ(again.write({gameOn(fieldKey(1), Death, 3)}).status, StoreStatus::Written);
    const std::vector<QString> secondAside = again.takeMovedAside();
    ASSERT_EQ(secondAside.size(), 1u);
    EXPECT_NE(secondAside.front(), aside.front());
    EXPECT_TRUE(bytesOf(secondAside.front()) == damaged);
    EXPECT_TRUE(bytesOf(aside.front()) == damaged);
    // Just the new game is there: the 12-tick win was in the file that the damaged bytes replaced.
    EXPECT_EQ(recordsOf(again, fieldKey(1)), (FieldRecords{fieldKey(1), 1, 0, std::nullopt}));
}

TEST_P(DamagedFileTest, IsMovedAsideWhenTheShortestIsLookedUpOrKeptToo) {
    const QByteArray damaged = GetParam().make(folder.filePath(QStringLiteral("scratch.sqlite")));
    ASSERT_FALSE(damaged.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    ASSERT_TRUE(writeBytes(path(), damaged));
    {
        RecordsStore store(path());
        // Here the shortest lookup is the first thing to touch the file, so it has to find the
        // damage itself; no game lookup has cleared the way for it.
        EXPECT_EQ(shortestKept(store, fieldKey(1)), unknownShortest(fieldKey(1)));
        ASSERT_EQ(store.takeMovedAside().size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(path()));
        ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 50)).status, StoreStatus::Written);
        EXPECT_EQ(shortestKept(store, fieldKey(1)), shortestOf(fieldKey(1), K::Shortest, 50));
    }
    // Found by a keep this time: the answer goes into a new file.
    ASSERT_TRUE(writeBytes(path(), damaged));
    RecordsStore again(path());
    ASSERT_EQ(again.keepShortest(shortestOf(fieldKey(2), K::Found, 60)).status, StoreStatus::Written);
    const std::vector<QString> aside = again.takeMovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(bytesOf(aside.front()) == damaged);
    EXPECT_EQ(shortestKept(again, fieldKey(2)), shortestOf(fieldKey(2), K::Found, 60));
    // The answer for the first field was in the file overwritten above, so it is gone; only what
    // was kept after the move can be found.
    EXPECT_EQ(shortestKept(again, fieldKey(1)), unknownShortest(fieldKey(1)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest,
                         ::testing::Values(Damage{"text",
                                                  [](const QString&) {
                                                      // Plain text without the header that an SQLite file
                                                      // begins with, so it is no database from its very
                                                      // first bytes.
                                                      return QByteArray("Tämä ei ole tietokanta.\n").repeated(100);
                                                  }},
                                           Damage{"random_bytes", [](const QString&) { return randomBytes(8192, 1); }},
                                           Damage{"pages_overwritten",
                                                  [](const QString& scratch) {
                                                      // The header and the first three 4096-byte stretches
                                                      // stay whole, and bytes 12288 to 20479 are
                                                      // overwritten. Such a file still looks like a
                                                      // database when it is opened; the damage lies
                                                      // further in, so looking at the header is not enough
                                                      // to find it.
                                                      QByteArray bytes = databaseOfManyGames(scratch);
                                                      // Past the schema's first pages, into the games' pages.
                                                      for (int i = 3 * 4096; i < 5 * 4096 && i < bytes.size(); ++i)
                                                          bytes[i] = '\x55';
                                                      return bytes;
                                                  }},
                                           Damage{"cut_short",
                                                  [](const QString& scratch) {
                                                      const QByteArray bytes = databaseOfManyGames(scratch);
                                                      // The header of the first half is intact but speaks
                                                      // of more pages than the file still has.
                                                      return bytes.left(bytes.size() / 2);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Another program ---------------------------------------------------------

// Holds the database's write lock from a thread of its own, as another game
// would while it writes, until told to let go.
class LockHolder {
public:
    // Returns only when the other thread has tried to take the lock, so a test that finds holds()
    // true can rely on the lock being there. The connection is opened, used and closed in that one
    // thread.
    explicit LockHolder(const QString& path) {
        std::promise<bool> locked;
        // The future is taken before the promise moves into the thread. A promise cannot be
        // copied, which is why it is moved in, and the lambda is mutable because setting the value
        // changes the captured promise.
        std::future<bool> isLocked = locked.get_future();
        thread_ = std::thread([this, path, locked = std::move(locked)]() mutable {
            RawDatabase other(path);
            // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
            // write. The row inserted after it is never committed, which lets a test check that
            // readers do not see it.
            const bool holds = other.exec(QStringLiteral("BEGIN IMMEDIATE")).empty() &&
                               other
                                   .exec(QStringLiteral("INSERT INTO games (field, started, outcome, ticks, length,"
                                                        " win_length, interval_ms, route) VALUES ('uncommitted', '',"
                                                        " 'won', 1, 1, 1, 1, '')"))
                                   .empty();
            // Set whether or not the lock was taken. If a failure skipped this, the constructor
            // would not get its answer from here.
            locked.set_value(holds);
            letGo_.get_future().wait();
            other.exec(QStringLiteral("ROLLBACK"));
        });
        holds_ = isLocked.get();
    }
    // Destroying a thread that is still joinable ends the program, so the lock is let go here too,
    // for instance when a failed ASSERT leaves the test early.
    ~LockHolder() { letGo(); }
    bool holds() const { return holds_; }
    void letGo() {
        // Makes a second call do nothing, as when the destructor runs after a test has let go by
        // itself. Setting the promise twice would throw. Two threads must not call this at the
        // same time.
        if (!thread_.joinable()) return;
        letGo_.set_value();
        thread_.join();
    }

private:
    std::promise<void> letGo_;
    std::thread thread_;
    bool holds_ = false;
};

TEST_F(RecordsStoreTest, ALockOfAnotherProgramIsWaitedFor) {
    RecordsStore store(path());
    // The first write creates the file and its tables; the lock holder needs them, since it
    // inserts a row into games.
    ASSERT_EQ(store.write({gameOn(fieldKey(1), Death, 1)}).status, StoreStatus::Written);
    LockHolder other(path());
    ASSERT_TRUE(other.holds());
    // The release has to come from another thread, because the write below blocks this one until
    // the lock is free.
    std::thread letGoSoon([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.letGo();
    });
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(store.write({gameOn(fieldKey(1), Death, 2)}).status, StoreStatus::Written);
    // It cannot have written before the lock was let go.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250));
    // Joined before the holder goes out of scope: otherwise its destructor could call letGo at the
    // same time as this thread.
    letGoSoon.join();
    EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 2);
}

TEST_F(RecordsStoreTest, ALockHeldLongerIsGivenUpAndTheGamesCanBeWrittenLater) {
    RecordsStore store(path());
    ASSERT_EQ(store.write({gameOn(fieldKey(1), Death, 1)}).status, StoreStatus::Written);
    LockHolder other(path());
    ASSERT_TRUE(other.holds());
    const auto before = std::chrono::steady_clock::now();
    const StoreResult locked = store.write({gameOn(fieldKey(1), "won", 2)});
    EXPECT_EQ(locked.status, StoreStatus::Locked) << locked.error;
    // The store must have waited out nearly its whole LockWaitMs. A tenth is allowed for timers
    // that are not exact.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(RecordsStore::LockWaitMs * 9 / 10))
        << "gave up without waiting";
    // Readers are not held up by a writer, and do not see what it has not committed.
    EXPECT_EQ(recordsOf(store, fieldKey(1)), (FieldRecords{fieldKey(1), 1, 0, std::nullopt}));
    EXPECT_EQ(recordsOf(store, "uncommitted").played, 0);

    other.letGo();
    // The game that met the lock is handed over again together with another: 1 + 2 = 3. A fourth
    // would mean that the refused call had left its game behind to be written later.
    EXPECT_EQ(store.write({gameOn(fieldKey(1), "won", 2), gameOn(fieldKey(1), Death, 3)}).status, StoreStatus::Written);
    EXPECT_EQ(recordsOf(store, fieldKey(1)).played, 3);
}

TEST_F(RecordsStoreTest, AShortestAnswerWaitsForALockAsAGameDoesAndIsReadMeanwhile) {
    RecordsStore store(path());
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Found, 80)).status, StoreStatus::Written);
    LockHolder other(path());
    ASSERT_TRUE(other.holds());
    const auto before = std::chrono::steady_clock::now();
    const StoreResult locked = store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 70));
    EXPECT_EQ(locked.status, StoreStatus::Locked) << locked.error;
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(RecordsStore::LockWaitMs * 9 / 10));
    // While the lock is held, the lookup still gives the last committed answer, the route of 80
    // ticks. The proof of 70 is not there until it is kept again after the release.
    EXPECT_EQ(shortestKept(store, fieldKey(1)), shortestOf(fieldKey(1), K::Found, 80));
    other.letGo();
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 70)).status, StoreStatus::Written);
    EXPECT_EQ(shortestKept(store, fieldKey(1)).kind, K::Shortest);
}

TEST_F(RecordsStoreTest, TwoWritersAtOnceLoseNoGame) {
    // Both start before the file exists, as two games ending their first game together.
    constexpr int GamesEach = 150;
    // Each thread opens a store of its own, so the two meet only in the file, as separate programs
    // would. The count is returned and checked by the main thread.
    auto writer = [this](int which) {
        RecordsStore store(path());
        int written = 0;
        for (int i = 0; i < GamesEach; ++i)
            if (store.write({gameOn(fieldKey(which), Death, i)}).status == StoreStatus::Written) ++written;
        return written;
    };
    // The async policy forces real threads. Without it the library may put off a writer until
    // get() is called, and the two would run one after the other.
    auto first = std::async(std::launch::async, writer, 1);
    auto second = std::async(std::launch::async, writer, 2);
    EXPECT_EQ(first.get(), GamesEach);
    EXPECT_EQ(second.get(), GamesEach);
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games")), 2 * GamesEach);
    // Each writer uses the ticks 0 to 149 once. 150 different values among 300 rows in all show
    // that no game was lost and none was written twice in place of another.
    for (int which : {1, 2})
        EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(DISTINCT ticks) FROM games WHERE field = '%1'")
                                 .arg(QString::fromStdString(fieldKey(which)))),
                  GamesEach);
}

// --- The disk ---------------------------------------------------------------

TEST(RecordsStoreDisk, AReadOnlyFolderCannotBeWrittenAndFindsNoGames) {
    ReadOnlyFolder readOnly;
    // Not being able to mount here is a reason to skip; any other trouble in preparing the folder
    // fails the test at the next line.
    if (readOnly.unmountable()) GTEST_SKIP() << readOnly.error();
    ASSERT_TRUE(readOnly.ready()) << readOnly.error();
    const QString folder = readOnly.path();
    // In the first path the database itself cannot be created; in the second its folder cannot be
    // made either. Both have to end in the same status.
    for (const QString& path :
         {folder + QStringLiteral("/kiemurala.sqlite"), folder + QStringLiteral("/kiemurala/kiemurala.sqlite")}) {
        RecordsStore store(path);
        const StoreResult result = store.write({gameOn(fieldKey(1), Death, 1)});
        EXPECT_EQ(result.status, StoreStatus::Unwritable) << result.error;
        EXPECT_FALSE(QFileInfo::exists(path));
        // The lookup succeeds and tells of no games. A missing file that cannot be created is not
        // an error for a reader.
        EXPECT_EQ(store.lookUp({fieldKey(1)}), (std::vector<FieldRecords>{{fieldKey(1), 0, 0, std::nullopt}}));
    }
}

TEST(RecordsStoreDisk, AReadOnlyFolderKeepsNoShortestAndFindsNone) {
    ReadOnlyFolder readOnly;
    if (readOnly.unmountable()) GTEST_SKIP() << readOnly.error();
    ASSERT_TRUE(readOnly.ready()) << readOnly.error();
    const QString path = readOnly.path() + QStringLiteral("/kiemurala/kiemurala.sqlite");
    RecordsStore store(path);
    const StoreResult result = store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 40));
    EXPECT_EQ(result.status, StoreStatus::Unwritable) << result.error;
    EXPECT_FALSE(QFileInfo::exists(path));
    // Although the answer could not be kept, the lookup still returns an entry for the field, with
    // nothing known, and not an empty optional.
    EXPECT_EQ(store.lookUpShortest({fieldKey(1)}), (std::vector<FieldShortest>{unknownShortest(fieldKey(1))}));
}

TEST(RecordsStoreDisk, ADiskThatTurnsReadOnlyKeepsItsShortestReadable) {
    if (::geteuid() != 0) GTEST_SKIP() << "turning a disk read-only needs root (CI runs the tests as root)";
    SmallDisk disk("size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const QString path = disk.path(QStringLiteral("kiemurala.sqlite"));
    {
        // The store is closed at the end of this scope, before the remount: Linux refuses to turn
        // a file system read-only while a file on it is open for writing.
        RecordsStore first(path);
        ASSERT_EQ(first.keepShortest(shortestOf(fieldKey(1), K::Found, 90)).status, StoreStatus::Written);
    }
    ASSERT_TRUE(disk.remount(true));
    {
        RecordsStore store(path);
        const StoreResult result = store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 80));
        EXPECT_EQ(result.status, StoreStatus::Unwritable) << result.error;
        // The lookup may come back without a value here, because SQLite needs extra files beside a
        // WAL database and cannot create them on a read-only disk. What must not happen is a wrong
        // answer, so the content is checked when there is one.
        if (const auto found = store.lookUpShortest({fieldKey(1)})) {
            EXPECT_EQ(found->front(), shortestOf(fieldKey(1), K::Found, 90));
        }
    }
    ASSERT_TRUE(disk.remount(false));
    RecordsStore store(path);
    // Once the disk can be written again, the answer refused before is taken and replaces the
    // route of 90 ticks.
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Shortest, 80)).status, StoreStatus::Written);
    EXPECT_EQ(store.lookUpShortest({fieldKey(1)})->front(), shortestOf(fieldKey(1), K::Shortest, 80));
}

TEST(RecordsStoreDisk, ADiskThatTurnsReadOnlyKeepsItsGamesReadable) {
    if (::geteuid() != 0) GTEST_SKIP() << "turning a disk read-only needs root (CI runs the tests as root)";
    SmallDisk disk("size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const QString path = disk.path(QStringLiteral("kiemurala.sqlite"));
    {
        RecordsStore first(path);
        ASSERT_EQ(first.write({gameOn(fieldKey(1), "won", 9)}).status, StoreStatus::Written);
    }
    ASSERT_TRUE(disk.remount(true));
    {
        RecordsStore store(path);
        const StoreResult result = store.write({gameOn(fieldKey(1), Death, 2)});
        EXPECT_EQ(result.status, StoreStatus::Unwritable) << result.error;
        const auto found = store.lookUp({fieldKey(1)});
        // As with the shortest answer, no value at all is accepted from a read-only disk; if there
        // is one, it must count the single game from before and not the refused one.
        if (found) {
            EXPECT_EQ(found->front().played, 1);
        }
    }
    ASSERT_TRUE(disk.remount(false));
    RecordsStore store(path);
    EXPECT_EQ(store.write({gameOn(fieldKey(1), Death, 2)}).status, StoreStatus::Written);
    EXPECT_EQ(store.lookUp({fieldKey(1)})->front().played, 2);
}

TEST(RecordsStoreDisk, AFullDiskCannotBeWrittenAndLosesNoGame) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small full disk needs root (CI runs the tests as root)";
    SmallDisk disk("size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const QString path = disk.path(QStringLiteral("kiemurala.sqlite"));
    RecordsStore store(path);
    // Written while there is still room, so that the file and its tables exist before the disk
    // fills up, and there is a game that could be lost.
    ASSERT_EQ(store.write({gameOn(fieldKey(1), "won", 30)}).status, StoreStatus::Written);
    ASSERT_TRUE(disk.fill());

    // A long game's route needs new pages.
    GameRecord longGame = gameOn(fieldKey(1), "won", 20);
    // 20000 lines come to about 169 kB: 88890 digits and four more characters a line. That cannot
    // fit into the space left inside the existing pages, yet it fits on the 256k disk once it is
    // emptied.
    for (int tick = 0; tick < 20000; ++tick) longGame.route += std::to_string(tick) + ": 2\n";
    const StoreResult full = store.write({longGame});
    EXPECT_EQ(full.status, StoreStatus::Unwritable) << full.error;
    // The earlier win of 30 ticks is still the best, and the refused one of 20 is not counted. Its
    // start time can be taken from the long game because both were made with the same default.
    EXPECT_EQ(store.lookUp({fieldKey(1)})->front(),
              (FieldRecords{fieldKey(1), 1, 1, BestWin{30, 200, longGame.started, routeOf(30)}}));

    disk.empty();
    ASSERT_EQ(store.write({longGame}).status, StoreStatus::Written);
    // The same store recovers without being opened again. The win of 20 ticks now beats the one of
    // 30, and its long route comes back whole.
    EXPECT_EQ(store.lookUp({fieldKey(1)})->front(),
              (FieldRecords{fieldKey(1), 2, 2, BestWin{20, 200, longGame.started, longGame.route}}));
}

TEST(RecordsStoreDisk, AFullDiskKeepsNoShortestAndLosesNothingKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small full disk needs root (CI runs the tests as root)";
    SmallDisk disk("size=256k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const QString path = disk.path(QStringLiteral("kiemurala.sqlite"));
    RecordsStore store(path);
    ASSERT_EQ(store.keepShortest(shortestOf(fieldKey(1), K::Found, 30)).status, StoreStatus::Written);
    ASSERT_TRUE(disk.fill());

    // A long route needs new pages.
    FieldShortest longRoute = shortestOf(fieldKey(2), K::Shortest, 20);
    for (int tick = 0; tick < 20000; ++tick) longRoute.route += std::to_string(tick) + ": 2\n";
    const StoreResult full = store.keepShortest(longRoute);
    EXPECT_EQ(full.status, StoreStatus::Unwritable) << full.error;
    // Both fields are asked for in one call: the answer kept before the disk was full is unharmed,
    // and no half-written row exists for the refused one.
    EXPECT_EQ(store.lookUpShortest({fieldKey(1), fieldKey(2)}),
              (std::vector<FieldShortest>{shortestOf(fieldKey(1), K::Found, 30), unknownShortest(fieldKey(2))}));

    disk.empty();
    ASSERT_EQ(store.keepShortest(longRoute).status, StoreStatus::Written);
    // Compares the whole answer, so the long route must have come back uncut along with its kind,
    // ticks, budget and date.
    EXPECT_EQ(store.lookUpShortest({fieldKey(2)})->front(), longRoute);
}

}  // namespace
}  // namespace kiemurala
