// How fast the solver answers, and how much memory it takes: each field of the
// library, the two samples, a small closed room that cannot be won, and, with
// --full, a field far too big to solve, until a budget runs out. Each
// case runs in a child process of its own, so that its peak resident memory is
// its own. One core.
//   kiemurala_solve_bench [--full]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/LibraryIndex.h"
#include "solve/Solver.h"

namespace {

using namespace kiemurala;

struct Case {
    std::string name;
    std::string bytes;
    SolveOptions options;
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

const char* verdictWord(SolveVerdict verdict) {
    switch (verdict) {
        case SolveVerdict::Won:
            return "won";
        case SolveVerdict::CannotBeWon:
            return "cannot be won";
        case SolveVerdict::Undecided:
            return "undecided";
        case SolveVerdict::NotLoaded:
            return "not loaded";
    }
    return "";
}

// Prints the case's line; gives its time in milliseconds.
double runCase(const Case& c) {
    const SolveResult result = solveField(c.bytes, c.options);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double ms = static_cast<double>(result.elapsed.count()) / 1000.0;
    std::printf("| %-24s | %-13s | %5lld | %9llu | %9llu | %8.1f | %9.0f | %7.1f |\n", c.name.c_str(),
                verdictWord(result.verdict), static_cast<long long>(result.ticks),
                static_cast<unsigned long long>(result.statesExplored),
                static_cast<unsigned long long>(result.statesSeen), ms,
                ms > 0 ? static_cast<double>(result.statesExplored) * 1000.0 / ms : 0.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return ms;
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
    if (full) {
        // What the default budget lets a search take: first as it is (10 s), then
        // without the time limit, until the states or the memory run out.
        cases.push_back({"too big, default budget", slowField(), {}});
        SolveOptions noTimeLimit;
        noTimeLimit.timeLimit = std::chrono::hours(1);
        cases.push_back({"too big, no time limit", slowField(), noTimeLimit});
    }

    std::printf(
        "| field                    | verdict       | ticks |  explored |      seen |       ms |  states/s | peak MB "
        "|\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    std::vector<double> libraryTimes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        int channel[2];
        if (pipe(channel) != 0) return 2;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const double ms = runCase(cases[i]);
            if (write(channel[1], &ms, sizeof ms) != sizeof ms) std::_Exit(1);
            std::_Exit(0);
        }
        close(channel[1]);
        double ms = 0;
        const bool told = read(channel[0], &ms, sizeof ms) == sizeof ms;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("| %s | failed |\n", cases[i].name.c_str());
            continue;
        }
        if (i < libraryFields) libraryTimes.push_back(ms);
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
