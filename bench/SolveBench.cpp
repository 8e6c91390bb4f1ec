// How fast the solver answers, and how much memory it takes: each field of the
// library, the two samples, a small closed room that cannot be won, the
// starting field at every win length from 20 to 45, and, with --full, a field
// far too big to solve, until a budget runs out. Beside the solver as it is,
// the same fields are solved the way it was done before it had fast rules of
// its own (solveFieldByGame: one real game set to each state and stepped by
// its handlers), and the ratio of their speeds is given. Each run is in a child
// process of its own, so that its peak resident memory is its own. One core;
// times are processor time.
//   kiemurala_solve_bench [--full]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/LibraryIndex.h"
#include "model/StartingField.h"
#include "solve/GameStepSolver.h"
#include "solve/Solver.h"

namespace {

using namespace kiemurala;

struct Case {
    std::string name;
    std::string bytes;
    SolveOptions options;
    bool old = true;  // also solved the old way
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field file from rows of letters (O apple, K candy, P block, T brick, U man).
std::string fieldBytes(const std::vector<std::string>& rows, int winLength, int interval) {
    std::string bytes;
    for (std::size_t column = 0; column < 66; ++column)
        for (std::size_t row = 0; row < 40; ++row) {
            const char letter = row < rows.size() && column < rows[row].size() ? rows[row][column] : '.';
            const std::string codes = "OPTUK", kinds[] = {"2", "3", "4", "7", "8"};
            if (const auto at = codes.find(letter); at != std::string::npos) bytes += kinds[at];
            bytes += "\r\n";
        }
    return bytes + std::to_string(winLength) + "\r\n" + std::to_string(interval) + "\r\n";
}

// 39 free cells: a room of 9 x 4 with eight apples (its top-right cell taken),
// and four alcoves below it, each a dead end with a candy. The check counts
// the candy, but the growth of a candy in an alcove shows only after the head
// has hit the alcove's end, so the worm grows to 12 at most, not 13.
std::string closedRoom() {
    return fieldBytes({".SSH...OPP", ".O....O..P", "....O...OP", ".O.....O.P", "PKPKPKPKPP", "PPPPPPPPPP"}, 13, 200);
}

// Apples all over the field, and a candy in a pocket at the right border.
std::string slowField() {
    std::vector<std::string> rows(40, std::string(66, '.'));
    int apples = 0;
    for (std::size_t row = 4; row < 38; row += 3)
        for (std::size_t column = 5; column < 60; column += 4, ++apples) rows[row][column] = 'O';
    rows[19][65] = 'P';
    rows[20][65] = 'K';
    rows[21][65] = 'P';
    return fieldBytes(rows, 3 + apples + 2, 200);
}

// The field the program starts with, saved at a win length and the spin box's interval.
std::string startingField(int winLength) {
    Field field;
    createStartingField(field);
    return FieldFile::write(field, winLength, 200);
}

const char* verdictWord(const SolveResult& result) {
    switch (result.verdict) {
        case SolveVerdict::Won:
            return result.shortest ? "shortest" : "won";
        case SolveVerdict::CannotBeWon:
            return "cannot be won";
        case SolveVerdict::Undecided:
            return "undecided";
        case SolveVerdict::NotLoaded:
            return "not loaded";
    }
    return "";
}

double processorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// What one run tells its parent.
struct Run {
    double seconds = 0;
    double perSecond = 0;
};

Run runNew(const Case& c) {
    const double before = processorSeconds();
    const SolveResult result = solveField(c.bytes, c.options);
    const double seconds = processorSeconds() - before;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double perSecond = seconds > 0 ? static_cast<double>(result.statesExplored) / seconds : 0.0;
    std::printf(
        "| %-24s | %-13s | %5lld | %9llu | %9llu | %8.1f | %10.0f | %6.1f | %7.1f |", c.name.c_str(),
        verdictWord(result), static_cast<long long>(result.ticks),
        static_cast<unsigned long long>(result.statesExplored), static_cast<unsigned long long>(result.statesSeen),
        seconds * 1000, perSecond,
        result.statesSeen > 0 ? static_cast<double>(result.searchBytes) / static_cast<double>(result.statesSeen) : 0.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return {seconds, perSecond};
}

Run runOld(const Case& c) {
    const double before = processorSeconds();
    const SolveResult result = solveFieldByGame(c.bytes, c.options);
    const double seconds = processorSeconds() - before;
    return {seconds, seconds > 0 ? static_cast<double>(result.statesExplored) / seconds : 0.0};
}

// Runs `run` in a child process; false when it failed.
template <class Fn>
bool inChild(Fn run, Run& told) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Run r = run();
        if (write(channel[1], &r, sizeof r) != sizeof r) std::_Exit(1);
        std::_Exit(0);
    }
    close(channel[1]);
    const bool read_ = read(channel[0], &told, sizeof told) == sizeof told;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool full = argc > 1 && std::string(argv[1]) == "--full";
    const std::string library = std::string(KIEMURALA_SOURCE_DIR "/assets/tallennukset/");
    std::vector<Case> cases;
    // The library's fields in the order of its index, then the editor's two samples.
    const LibraryIndexReading index = readLibraryIndex(readWhole(library + std::string(LibraryIndexFile)));
    if (!index.ok()) {
        std::fprintf(stderr, "%s: %s\n", std::string(LibraryIndexFile).c_str(), index.error.c_str());
        return 2;
    }
    for (const LibraryEntry& entry : index.entries)
        cases.push_back({entry.file.substr(0, entry.file.size() - 4), readWhole(library + entry.file), {}});
    const std::size_t libraryFields = cases.size();
    for (const char* name : {"esimerkki-alkukentta", "esimerkki-puutarha"})
        cases.push_back({name, readWhole(library + name + ".kmu"), {}});
    cases.push_back({"closed room, 39 cells", closedRoom(), {}});
    // The old way answers the starting field up to 41; beyond, it only spends its 10 s.
    for (int winLength = 20; winLength <= 45; ++winLength)
        cases.push_back(
            {"starting field, " + std::to_string(winLength), startingField(winLength), {}, winLength <= 41});
    if (full) {
        // What the default budget lets a search take: first as it is (10 s), then
        // without the time limit, until the states or the memory run out.
        cases.push_back({"too big, default budget", slowField(), {}});
        SolveOptions noTimeLimit;
        noTimeLimit.timeLimit = std::chrono::hours(1);
        cases.push_back({"too big, no time limit", slowField(), noTimeLimit, false});
    }

    std::printf(
        "| field                    | answer        | ticks |  explored |      seen |       ms |   states/s | B/state "
        "| peak MB | old states/s | ratio |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<double> libraryTimes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Run fresh, old;
        if (!inChild([&] { return runNew(cases[i]); }, fresh)) {
            std::printf("| %s | failed |\n", cases[i].name.c_str());
            continue;
        }
        if (cases[i].old && inChild([&] { return runOld(cases[i]); }, old))
            std::printf(" %12.0f | %5.1f |\n", old.perSecond,
                        old.perSecond > 0 ? fresh.perSecond / old.perSecond : 0.0);
        else
            std::printf("              |       |\n");
        if (i < libraryFields) libraryTimes.push_back(fresh.seconds * 1000);
    }
    std::sort(libraryTimes.begin(), libraryTimes.end());
    if (!libraryTimes.empty() && libraryTimes.size() == libraryFields) {
        const std::size_t half = libraryTimes.size() / 2;
        const double median =
            libraryTimes.size() % 2 == 1 ? libraryTimes[half] : (libraryTimes[half - 1] + libraryTimes[half]) / 2;
        std::printf("\nthe library's %zu fields: median %.1f ms, slowest %.1f ms\n", libraryTimes.size(), median,
                    libraryTimes.back());
    }
    // An idle child, for what the process takes before it solves anything.
    std::fflush(stdout);
    if (fork() == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("\nan idle child: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        std::_Exit(0);
    }
    wait(nullptr);
    return 0;
}
