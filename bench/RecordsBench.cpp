// What the records cost. On the window's thread: the key of the field as it
// stands (made again at every refresh in the editor) and handing a game that
// has ended to the worker, which the new-game question waits for. On the
// worker's thread: writing a game into a database of 100,000 games, reading
// one field's records out of it, and the first opening with its check.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Kind.h"
#include "model/StartingField.h"
#include "records/RecordKey.h"
#include "records/RecordsStore.h"
#include "records/RecordsWorker.h"
#include "solve/Route.h"

namespace kiemurala {
namespace {

constexpr int DatabaseGames = 100000;

std::string fieldKey(int n) {
    return recordKey(std::to_string(n));
}

// A game of about 400 ticks with 60 keys, as a player's.
GameRecord aGame(const std::string& field, int n) {
    Route route;
    for (int step = 0; step < 60; ++step) route.add(step * 7, GameKeys[static_cast<std::size_t>(step % 5)]);
    GameRecord game;
    game.field = field;
    game.started = "2026-12-17T12:27:53.123Z";
    game.outcome = n % 3 == 0 ? "won" : "KUOLEMA: Osuit pelialueen reunaan";
    game.ticks = 300 + n % 200;
    game.length = 19;
    game.winLength = 19;
    game.intervalMs = 200;
    game.route = writeRoute(route);
    return game;
}

// A database of 100,000 games: `perField` games for each field, made once per size.
const QString& databaseOf(int perField) {
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    if (const auto found = made.find(perField); found != made.end()) return found->second;
    const QString path = folder.filePath(QStringLiteral("games-%1.sqlite").arg(perField));
    RecordsStore store(path);
    std::vector<GameRecord> games;
    games.reserve(DatabaseGames);
    for (int n = 0; n < DatabaseGames; ++n) games.push_back(aGame(fieldKey(n / perField), n));
    if (store.write(games).status != StoreStatus::Written) std::abort();
    return made[perField] = path;
}

void BM_KeyOfTheFieldAsItStands(benchmark::State& state) {
    Field field;
    createStartingField(field);
    if (state.range(0) != 0)
        for (int column = 1; column <= 66; ++column)
            for (int row = 1; row <= 40; ++row) {
                const ObjectId apple = field.create();
                field.setTag(apple, Kind::Apple);
                field.setPosition(apple, {10 * column, 10 * row});
            }
    for (auto _ : state) benchmark::DoNotOptimize(recordKey(field, 19, 200));
    state.SetLabel(state.range(0) != 0 ? "an object on every cell" : "the starting field");
}
BENCHMARK(BM_KeyOfTheFieldAsItStands)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the new-game question waits for: the game made a value and handed to the worker.
void BM_HandOverAGameThatEnded(benchmark::State& state) {
    QTemporaryDir folder;
    std::atomic<long> wakes{0};
    auto worker =
        std::make_unique<RecordsWorker>(folder.filePath(QStringLiteral("kiemurala.sqlite")), [&wakes] { ++wakes; });
    Field field;
    createStartingField(field);
    RouteRecorder recorder;
    recorder.start();
    for (int tick = 0; tick < 400; ++tick) {
        recorder.movementTick();
        if (tick % 7 == 0) recorder.key('2');
    }
    for (auto _ : state) {
        GameRecord game;
        game.field = recordKey(field, 19, 200);
        game.started = "2026-12-17T12:27:53.123Z";
        game.outcome = "won";
        game.ticks = recorder.ticks();
        game.route = writeRoute(recorder.route());
        worker->record(std::move(game));
    }
    worker.reset();  // writes what it was given, after the timed loop
}
BENCHMARK(BM_HandOverAGameThatEnded)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The worker's part: one game, one transaction, into a database of 100,000 games.
void BM_WriteAGameBeside100000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiemurala.sqlite"));
    QFile::copy(databaseOf(100), path);
    RecordsStore store(path);
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (store.write({aGame(fieldKey(n % 1000), n)}).status != StoreStatus::Written)
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WriteAGameBeside100000)->Unit(benchmark::kMillisecond);

// One field's games, wins and best out of 100,000 games: 100 of them its own, or all.
void BM_LookUpOneFieldOf100000Games(benchmark::State& state) {
    const int perField = static_cast<int>(state.range(0));
    RecordsStore store(databaseOf(perField));
    store.lookUp({fieldKey(0)});  // opened and checked once, as by the first look-up of a run
    int n = 0;
    for (auto _ : state) {
        const auto found = store.lookUp({fieldKey(n++ % (DatabaseGames / perField))});
        if (!found || found->front().played != perField) state.SkipWithError("wrong records");
    }
    state.SetLabel(std::to_string(perField) + " games of the field");
}
BENCHMARK(BM_LookUpOneFieldOf100000Games)->Arg(100)->Arg(DatabaseGames)->Unit(benchmark::kMillisecond);

// The first look-up of a run opens the file and reads it whole once (quick_check).
void BM_OpenAndCheck100000Games(benchmark::State& state) {
    const QString& path = databaseOf(100);
    for (auto _ : state) {
        RecordsStore store(path);
        if (!store.lookUp({fieldKey(0)})) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_OpenAndCheck100000Games)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kiemurala

int main(int argc, char** argv) {
    // Qt SQL loads its SQLite driver as a plugin, through the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
