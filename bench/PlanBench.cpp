// How fast the route planner (solve/RoutePlanner) finds a route on the starting
// field at every win length from 20 to 45, and whether the real game wins it
// at every phase; with --solve, what the whole solver answers there (the
// planner's route first, then the shortest search). Each run is in a child
// process of its own; one core, times are processor time.
//   kiemurala_plan_bench [--solve] [FIRST [LAST]]
//   kiemurala_plan_bench [--solve] FIELD.kmu...
// With --live, the coach's search (searchLive, with the budget of the line
// under the length display) from moments of games on the starting field:
// every fifth tick of a game that follows the coach's last route, but one
// tick in four, and where the route's keys would kill, takes a turn at random
// instead, one that does not kill at the next tick.
//   kiemurala_plan_bench --live [WIN_LENGTH...]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "model/StartingField.h"
#include "solve/Board.h"
#include "solve/LiveGame.h"
#include "solve/LiveSearch.h"
#include "solve/Replay.h"
#include "solve/RoutePlanner.h"
#include "solve/Solver.h"

namespace {

using namespace kiemurala;

std::string startingField(int winLength) {
    Field field;
    createStartingField(field);
    return FieldFile::write(field, winLength, 200);
}

double processorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void plan(const std::string& name, const std::string& bytes) {
    const double before = processorSeconds();
    HeadlessGame loaded(bytes);
    loaded.startPlay();
    const auto board = fast::Board::of(loaded.game());
    if (!board) {
        std::printf("| %s | no board |\n", name.c_str());
        return;
    }
    const fast::PlannedRoute planned = fast::planRoute(*board, loaded.interval(), fast::PlannerBudget{});
    const double seconds = processorSeconds() - before;
    const bool wins = planned.found && winsAtEveryPhase(bytes, planned.route);
    std::printf("| %s | %-5s | %5lld | %8llu | %8.1f | %-4s |\n", name.c_str(), planned.found ? "found" : "none",
                static_cast<long long>(planned.ticks), static_cast<unsigned long long>(planned.work), seconds * 1000,
                planned.found ? (wins ? "wins" : "LOST") : "");
}

void solve(const std::string& name, const std::string& bytes) {
    const double before = processorSeconds();
    const SolveResult result = solveField(bytes);
    const double seconds = processorSeconds() - before;
    const char* answer = result.verdict == SolveVerdict::Won           ? (result.shortest ? "shortest" : "won")
                         : result.verdict == SolveVerdict::CannotBeWon ? "cannot be won"
                                                                       : "undecided";
    std::printf("| %s | %-13s | %5lld | %9llu | %9llu | %8.1f |\n", name.c_str(), answer,
                static_cast<long long>(result.ticks), static_cast<unsigned long long>(result.statesExplored),
                static_cast<unsigned long long>(result.statesSeen), seconds * 1000);
}

// The window's game, with its two timers; it can be stopped at any moment.
class WindowGame {
public:
    WindowGame(const std::string& bytes, Microseconds phase) : loaded_(bytes), nextFireball_(phase) {
        loaded_.startPlay();
        every_ = static_cast<Microseconds>(loaded_.interval()) * 1000;
        nextMove_ = every_;
    }
    bool ended() const { return loaded_.ended(); }
    bool won() const { return loaded_.won(); }
    void type(std::string_view keys) {
        for (const char key : keys)
            if (!loaded_.ended()) loaded_.game().FormKeyPress(key);
    }
    void toNextMovementTick() {
        while (!loaded_.ended() && nextFireball_ < nextMove_) {
            loaded_.game().TuliPalloTimerTimer();
            nextFireball_ += FireballPeriod;
        }
        if (loaded_.ended()) return;
        loaded_.game().Timer1Timer();
        now_ = nextMove_;
        nextMove_ += every_;
    }
    LiveSnapshot snapshot() const {
        return captureLive(loaded_.game(), loaded_.interval(), nextMove_ - now_, nextFireball_ - now_);
    }

private:
    HeadlessGame loaded_;
    Microseconds every_ = 0, now_ = 0, nextMove_ = 0, nextFireball_ = 0;
};

void live(int winLength) {
    WindowGame game(startingField(winLength), 100'000);
    std::uint32_t seed = static_cast<std::uint32_t>(winLength) * 2654435761u;
    auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    const char* keys[] = {"", "8", "2", "4", "6"};
    Route route;
    std::int64_t routeTick = 0;
    for (int tick = 0; tick < 600 && !game.ended(); ++tick, ++routeTick) {
        const LiveSnapshot snapshot = game.snapshot();
        if (tick % 5 == 0) {
            LiveBudget budget;  // the line's
            budget.time = std::chrono::milliseconds(800);
            const double before = processorSeconds();
            const LiveAnswer answer = searchLive(snapshot, budget);
            const double seconds = processorSeconds() - before;
            std::printf("| %d | %3d | %3d | %-13s | %5lld | %8.1f |\n", winLength, tick, snapshot.state.Pituus,
                        answer.verdict == LiveVerdict::Winnable      ? "winnable"
                        : answer.verdict == LiveVerdict::CannotBeWon ? "cannot be won"
                                                                     : "undecided",
                        static_cast<long long>(answer.ticks), seconds * 1000);
            std::fflush(stdout);
            if (answer.verdict != LiveVerdict::Winnable) return;
            route = answer.route;
            routeTick = 0;
        }
        std::string chosen;
        for (const RouteStep& step : route.steps)
            if (step.tick == routeTick) chosen = step.keys;
        auto kills = [&](const std::string& key) {
            RebuiltGame trial(snapshot);
            trial.type(key);
            trial.toNextMovementTick();
            return trial.death().has_value();
        };
        // A turn at random, one tick in four or where the route's keys kill, that does not kill at the next tick.
        if (random() % 4 == 0 || kills(chosen))
            for (int attempt = 0; attempt < 8; ++attempt) {
                const std::string key = keys[random() % 5];
                if (!kills(key)) {
                    chosen = key;
                    break;
                }
            }
        game.type(chosen);
        game.toNextMovementTick();
    }
    std::printf("| %d | ended: %s |\n", winLength, game.won() ? "won" : game.ended() ? "died" : "still going");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string(argv[1]) == "--live") {
        std::printf("| win length | tick | length | answer | ticks | ms |\n|---:|---:|---:|---|---:|---:|\n");
        if (argc == 2) live(19);
        for (int at = 2; at < argc; ++at) live(std::atoi(argv[at]));
        return 0;
    }
    int at = 1;
    const bool whole = argc > at && std::string(argv[at]) == "--solve";
    if (whole) ++at;
    std::vector<std::pair<std::string, std::string>> fields;
    if (argc > at && std::string(argv[at]).find(".kmu") != std::string::npos) {
        for (; at < argc; ++at) {
            const std::string path = argv[at];
            fields.emplace_back(path.substr(path.find_last_of('/') + 1), readWhole(path));
        }
    } else {
        const int first = argc > at ? std::atoi(argv[at]) : 20;
        const int last = argc > at + 1 ? std::atoi(argv[at + 1]) : (argc > at ? first : 45);
        for (int winLength = first; winLength <= last; ++winLength)
            fields.emplace_back(std::to_string(winLength), startingField(winLength));
    }
    if (whole) {
        std::printf("| field | answer | ticks | explored | seen | ms |\n|---|---|---:|---:|---:|---:|\n");
    } else {
        std::printf("| field | route | ticks | work | ms | replayed |\n|---|---|---:|---:|---:|---|\n");
    }
    for (const auto& [name, bytes] : fields) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            if (whole)
                solve(name, bytes);
            else
                plan(name, bytes);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("| %s | failed |\n", name.c_str());
    }
    return 0;
}
