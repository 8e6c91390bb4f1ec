// How fast the route planner (solve/RoutePlanner) finds a route on the starting
// field at every win length from 20 to 45, and whether the real game wins it
// at every phase; with --solve, what the whole solver answers there (the
// planner's route first, then the shortest search). Each run is in a child
// process of its own; one core, times are processor time.
//   kiemurala_plan_bench [--solve] [FIRST [LAST]]
//   kiemurala_plan_bench [--solve] FIELD.kmu...
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "model/StartingField.h"
#include "solve/Board.h"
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

}  // namespace

int main(int argc, char* argv[]) {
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
