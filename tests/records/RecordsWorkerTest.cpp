// The records worker: games and look-ups handed to its thread as values, and
// its answers handed back; a lock or a disk that cannot be written never loses
// a game. These tests run again under the thread sanitizer.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "RecordsTestSupport.h"
#include "records/RecordsWorker.h"

namespace kiemurala {
namespace {

using testing::fieldKey;
using testing::gameOn;
using testing::RawDatabase;
using testing::routeOf;
using testing::shortestOf;

const std::string Death = "KUOLEMA: Osuit omaan häntääsi";

// The asking side: it is woken from the worker's thread and collects the news.
class Asker {
public:
    explicit Asker(const QString& path) : worker_(path, [this] { wake(); }) {}

    RecordsWorker& worker() { return worker_; }

    // Takes news until `enough` holds of all taken so far; false after 20 s without it.
    bool collectUntil(const std::function<bool(const RecordsNews&)>& enough) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!enough(all_)) {
            {
                std::unique_lock lock(mutex_);
                if (!woken_.wait_until(lock, deadline, [this] { return wakes_ > taken_; })) return false;
                taken_ = wakes_;
            }
            add(worker_.takeNews());
        }
        return true;
    }
    const RecordsNews& all() const { return all_; }
    std::int64_t written(const QString& path) {
        RawDatabase raw(path);
        return raw.number(QStringLiteral("SELECT COUNT(*) FROM games"));
    }

private:
    void wake() {
        {
            std::lock_guard lock(mutex_);
            ++wakes_;
        }
        woken_.notify_one();
    }
    void add(RecordsNews news) {
        all_.records.insert(all_.records.end(), news.records.begin(), news.records.end());
        all_.shortest.insert(all_.shortest.end(), news.shortest.begin(), news.shortest.end());
        all_.shortestTaken += news.shortestTaken;
        all_.written += news.written;
        all_.writeTrouble = news.writeTrouble;
        all_.waiting = news.waiting;
        all_.movedAside.insert(all_.movedAside.end(), news.movedAside.begin(), news.movedAside.end());
        all_.lookUpsAnswered += news.lookUpsAnswered;
        all_.gamesTaken += news.gamesTaken;
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    long wakes_ = 0;
    long taken_ = 0;
    RecordsNews all_;
    RecordsWorker worker_;  // last: it may wake the asker as soon as it exists
};

class RecordsWorkerTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("kiemurala/kiemurala.sqlite")); }
};

TEST_F(RecordsWorkerTest, TakesGamesAndLookUpsAsValuesAndAnswersWithValues) {
    Asker asker(path());
    GameRecord game = gameOn(fieldKey(1), Death, 10);
    asker.worker().record(game);
    // The caller's copy is its own: changing it changes nothing recorded.
    game.ticks = 999;
    game.outcome = "won";
    asker.worker().record(gameOn(fieldKey(1), "won", 20, "2026-12-20T12:00:00.000Z"));
    asker.worker().lookUp({fieldKey(1), fieldKey(2)});
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 2 && n.lookUpsAnswered == 1; }));

    const RecordsNews& news = asker.all();
    EXPECT_EQ(news.written, 2);
    EXPECT_FALSE(news.writeTrouble.has_value());
    EXPECT_EQ(news.waiting, 0u);
    const FieldRecords second{fieldKey(1), 2, 1, BestWin{20, 200, "2026-12-20T12:00:00.000Z", routeOf(20)}};
    // After each write the field's records as they are then, and the look-up's answer last.
    EXPECT_EQ(news.records, (std::vector<FieldRecords>{
                                {fieldKey(1), 1, 0, std::nullopt}, second, second, {fieldKey(2), 0, 0, std::nullopt}}));
}

TEST_F(RecordsWorkerTest, ALookUpBeforeAnyGameMakesNoFile) {
    Asker asker(path());
    asker.worker().lookUp({fieldKey(1)});
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.lookUpsAnswered == 1; }));
    EXPECT_EQ(asker.all().records, (std::vector<FieldRecords>{{fieldKey(1), 0, 0, std::nullopt}}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).absolutePath()));
}

// Holds the write lock from a thread of its own, as another game would.
class OtherGame {
public:
    explicit OtherGame(const QString& path) {
        std::promise<bool> locked;
        std::future<bool> isLocked = locked.get_future();
        thread_ = std::thread([this, path, locked = std::move(locked)]() mutable {
            RawDatabase other(path);
            locked.set_value(other.exec(QStringLiteral("BEGIN IMMEDIATE")).empty());
            letGo_.get_future().wait();
            other.exec(QStringLiteral("COMMIT"));
        });
        holds_ = isLocked.get();
    }
    ~OtherGame() { letGo(); }
    bool holds() const { return holds_; }
    void letGo() {
        if (!thread_.joinable()) return;
        letGo_.set_value();
        thread_.join();
    }

private:
    std::promise<void> letGo_;
    std::thread thread_;
    bool holds_ = false;
};

TEST_F(RecordsWorkerTest, AGameKeptFromALockIsWrittenWithTheNext) {
    Asker asker(path());
    asker.worker().record(gameOn(fieldKey(1), Death, 1));
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 1; }));
    OtherGame other(path());
    ASSERT_TRUE(other.holds());

    asker.worker().record(gameOn(fieldKey(1), "won", 2));
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 2; }));
    ASSERT_TRUE(asker.all().writeTrouble.has_value());
    EXPECT_EQ(asker.all().writeTrouble->status, StoreStatus::Locked);
    EXPECT_EQ(asker.all().waiting, 1u);
    EXPECT_EQ(asker.all().written, 1);

    other.letGo();
    asker.worker().record(gameOn(fieldKey(1), Death, 3));
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 3; }));
    EXPECT_FALSE(asker.all().writeTrouble.has_value());
    EXPECT_EQ(asker.all().waiting, 0u);
    EXPECT_EQ(asker.all().written, 3);
    EXPECT_EQ(asker.all().records.back(),
              (FieldRecords{fieldKey(1), 3, 1, BestWin{2, 200, "2026-12-17T12:00:00.000Z", routeOf(2)}}));
}

TEST_F(RecordsWorkerTest, WritesWhatItWasGivenBeforeItStops) {
    {
        Asker asker(path());
        for (int i = 0; i < 20; ++i) asker.worker().record(gameOn(fieldKey(1), Death, i));
    }
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games")), 20);
}

TEST_F(RecordsWorkerTest, AKeptGameGetsOneMoreTryWhenTheWorkerStops) {
    {
        Asker asker(path());
        asker.worker().record(gameOn(fieldKey(1), Death, 1));
        ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 1; }));
        OtherGame other(path());
        ASSERT_TRUE(other.holds());
        asker.worker().record(gameOn(fieldKey(1), Death, 2));
        ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 2; }));
        ASSERT_EQ(asker.all().waiting, 1u);
    }  // the other game lets go first, then the worker stops
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games")), 2);
}

TEST_F(RecordsWorkerTest, AFolderThatCannotBeMadeIsToldAndTheGameKept) {
    ASSERT_TRUE(testing::writeBytes(folder.filePath(QStringLiteral("kiemurala")), "a file, not a folder"));
    Asker asker(path());
    asker.worker().record(gameOn(fieldKey(1), Death, 1));
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 1; }));
    ASSERT_TRUE(asker.all().writeTrouble.has_value());
    EXPECT_EQ(asker.all().writeTrouble->status, StoreStatus::Unwritable);
    EXPECT_EQ(asker.all().waiting, 1u);

    // The folder can be made now: the kept game goes in with the next.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("kiemurala"))));
    asker.worker().record(gameOn(fieldKey(1), Death, 2));
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 2; }));
    EXPECT_FALSE(asker.all().writeTrouble.has_value());
    EXPECT_EQ(asker.all().written, 2);
}

TEST_F(RecordsWorkerTest, TwoGamesRecordingAtOnceLoseNothing) {
    constexpr int GamesEach = 100;
    auto play = [this](int which) {
        Asker asker(path());
        for (int i = 0; i < GamesEach; ++i) {
            asker.worker().record(gameOn(fieldKey(which), i % 4 == 0 ? "won" : Death, i));
            if (i % 10 == 0) asker.worker().lookUp({fieldKey(1), fieldKey(2)});
        }
        const bool done = asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == GamesEach; });
        return done ? asker.all().written : -1;
    };
    auto first = std::async(std::launch::async, play, 1);
    auto second = std::async(std::launch::async, play, 2);
    EXPECT_EQ(first.get(), GamesEach);
    EXPECT_EQ(second.get(), GamesEach);
    RawDatabase raw(path());
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games")), 2 * GamesEach);
}

TEST_F(RecordsWorkerTest, AnswersFollowTheGamesInTheOrderAsked) {
    // Asked and taken while the worker is busy: every answer counts the games asked before it.
    Asker asker(path());
    constexpr int Games = 200;
    for (int i = 0; i < Games; ++i) {
        asker.worker().record(gameOn(fieldKey(7), Death, i));
        asker.worker().lookUp({fieldKey(7)});
    }
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.lookUpsAnswered == Games; }));
    std::vector<std::int64_t> played;
    for (const FieldRecords& records : asker.all().records) played.push_back(records.played);
    ASSERT_EQ(played.size(), 2u * Games);
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], static_cast<std::int64_t>(i / 2 + 1)) << i;
}

TEST_F(RecordsWorkerTest, KeepsShortestAnswersAndLooksThemUpAsValues) {
    Asker asker(path());
    asker.worker().lookUpShortest({fieldKey(1)});
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.lookUpsAnswered == 1; }));
    EXPECT_EQ(asker.all().shortest, std::vector<FieldShortest>{unknownShortest(fieldKey(1))});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).absolutePath())) << "looking makes no file";

    FieldShortest found = shortestOf(fieldKey(1), ShortestKind::Found, 80, 100, 5);
    asker.worker().keepShortest(found);
    // The caller's copy is its own: changing it changes nothing kept.
    found.ticks = 1;
    asker.worker().keepShortest(shortestOf(fieldKey(1), ShortestKind::Undecided, 0, 200, 30));
    asker.worker().lookUpShortest({fieldKey(2), fieldKey(1)});
    ASSERT_TRUE(
        asker.collectUntil([](const RecordsNews& n) { return n.shortestTaken == 2 && n.lookUpsAnswered == 2; }));
    // After each keep the field's answer as it is kept then, and the look-up's answers last, in the order asked.
    const FieldShortest merged = shortestOf(fieldKey(1), ShortestKind::Found, 80, 200, 30);
    EXPECT_EQ(asker.all().shortest,
              (std::vector<FieldShortest>{unknownShortest(fieldKey(1)),
                                          shortestOf(fieldKey(1), ShortestKind::Found, 80, 100, 5), merged,
                                          unknownShortest(fieldKey(2)), merged}));
    EXPECT_EQ(asker.all().gamesTaken, 0);
    EXPECT_EQ(asker.all().written, 0) << "no game";
}

TEST_F(RecordsWorkerTest, AShortestAnswerThatCannotBeKeptComesBackAsGivenAndIsNotTriedAgain) {
    ASSERT_TRUE(testing::writeBytes(folder.filePath(QStringLiteral("kiemurala")), "a file, not a folder"));
    Asker asker(path());
    const FieldShortest answer = shortestOf(fieldKey(1), ShortestKind::Shortest, 40);
    asker.worker().keepShortest(answer);
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.shortestTaken == 1; }));
    EXPECT_EQ(asker.all().shortest, std::vector<FieldShortest>{answer});
    EXPECT_FALSE(asker.all().writeTrouble.has_value()) << "the games' trouble line is the games' own";
    EXPECT_EQ(asker.all().waiting, 0u);

    // A game written later leaves the answer out.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("kiemurala"))));
    asker.worker().record(gameOn(fieldKey(1), Death, 2));
    asker.worker().lookUpShortest({fieldKey(1)});
    ASSERT_TRUE(asker.collectUntil([](const RecordsNews& n) { return n.gamesTaken == 1 && n.lookUpsAnswered == 1; }));
    EXPECT_EQ(asker.all().shortest.back(), unknownShortest(fieldKey(1)));
}

// As the window does it: the worker posts a call to an object of the asking
// thread, whose event loop then takes the news there.
}  // namespace
}  // namespace kiemurala
