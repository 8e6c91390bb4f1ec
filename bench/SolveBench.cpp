// How fast the solver answers, and how much memory it takes: each field of the
// library, the two samples, a small closed room that cannot be won, the
// starting field at every win length from 20 to 45, and, with --full, a field
// far too big to solve, until a budget runs out. Each run is in a child
// process of its own, so that its peak resident memory is its own. One core;
// times are processor time.
//
// Beside each answer, the fast rules are timed against the way the solver
// stepped before it had rules of its own (the real game set by hand to each
// state and stepped by its handlers, solve/GameMoves), like for like: a sample
// of the states the fast search explores on the field, each expanded both
// ways: unpacked from its search's record, every move (fire keys and a turn)
// stepped at every class of phase, and each state reached packed as its search
// keeps it (looking it up is left to the searches' tables, on both sides). Both
// must reach the same states; the rates are states expanded a second.
//   kiemurala_solve_bench [--full] [PART_OF_A_NAME...]
// With parts of names, only the cases whose names hold one of them run.
//
// `seen` counts every state met, the quick searches' and the planner's too;
// `stored` the most states the shortest search held at once. When the tables
// that hold states took the most, `B/state` is what the states' own took (their
// records, ways and index, and the open list) for each state held then, and
// `books` what the books of shots and situations took, for each of the same;
// `bound MB` the bound's tables, which depend on the field (its food, bricks and
// gates), not on how many states were met.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "editor/LibraryIndex.h"
#include "model/StartingField.h"
#include "solve/Board.h"
#include "solve/GameMoves.h"
#include "solve/PackedState.h"
#include "solve/PhaseStepper.h"
#include "solve/Replay.h"
#include "solve/ShortestSearch.h"
#include "solve/SituationBook.h"
#include "solve/Solver.h"
#include "solve/StateStore.h"

namespace {

using namespace kiemurala;

struct Case {
    std::string name;
    std::string bytes;
    SolveOptions options;
    bool compare = true;  // also expanded both ways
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

// The machine's load averages over 1, 5 and 15 minutes: how busy it was beside the bench.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double processorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// What one run tells its parent.
struct Run {
    double seconds = 0;
    double perSecond = 0;
    double oldPerSecond = 0;
    std::size_t sample = 0;
    bool alike = true;
    std::uint64_t kept = 0;
};

double perState(std::uint64_t bytes, std::uint64_t states) {
    return states > 0 ? static_cast<double>(bytes) / static_cast<double>(states) : 0.0;
}

Run runNew(const Case& c) {
    const double before = processorSeconds();
    const SolveResult result = solveField(c.bytes, c.options);
    const double seconds = processorSeconds() - before;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double perSecond = seconds > 0 ? static_cast<double>(result.statesExplored) / seconds : 0.0;
    std::printf(
        "| %-24s | %-13s | %5lld | %9llu | %9llu | %8.1f | %10.0f | %9llu | %7.1f | %6.1f | %8.1f | %7.1f |",
        c.name.c_str(), verdictWord(result), static_cast<long long>(result.ticks),
        static_cast<unsigned long long>(result.statesExplored), static_cast<unsigned long long>(result.statesSeen),
        seconds * 1000, perSecond, static_cast<unsigned long long>(result.storedStates),
        perState(result.stateBytes - result.bookBytes, result.statesAtPeak), perState(result.bookBytes, result.statesAtPeak),
        static_cast<double>(result.boundBytes) / (1 << 20), static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    return {seconds, perSecond};
}

// The states to expand both ways: of the first SampledFrom states the fast
// search explores on the field, at most Sample, evenly spread.
constexpr std::uint64_t SampledFrom = 400'000;
constexpr std::size_t Sample = 2'000;
// Each way is timed over this much processor time at least, or over the whole sample.
constexpr double TimedSeconds = 0.5;

struct SampledState {
    fast::Moment moment;
    std::vector<fast::Shots> shots;  // by class, or one for all
};

std::vector<SampledState> sampleStates(const std::string& bytes, const fast::Board& board, std::uint32_t interval) {
    std::vector<SampledState> sample;
    std::uint64_t explored = 0, stride = 1;
    fast::SearchStart start;
    start.replay = [&bytes](const Route& route) -> std::optional<std::int64_t> {
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route);
        return replay.wins ? std::optional<std::int64_t>(replay.wonAtTick) : std::nullopt;
    };
    start.explored = [&](const fast::Moment& moment, const fast::ShotBook& book) {
        if (explored++ % stride != 0) return;
        SampledState kept{moment, {}};
        for (const std::uint32_t entry : book.entries(moment.shots)) kept.shots.push_back(book.entryCopy(entry));
        sample.push_back(std::move(kept));
        if (sample.size() == 2 * Sample) {
            // Every other one goes, and from now on every other one comes.
            for (std::size_t i = 1; i < Sample; ++i) sample[i] = std::move(sample[2 * i]);
            sample.resize(Sample);
            stride *= 2;
        }
    };
    fast::SearchBudget budget;
    budget.states = SampledFrom;
    fast::searchFrom(board, interval, start, budget);
    if (sample.size() > Sample) sample.resize(Sample);
    return sample;
}

// The old way's record of a state.
search::SearchState oldState(const SampledState& sampled, std::size_t foodCount, std::size_t brickCount) {
    search::SearchState state;
    for (const fast::Cell cell : sampled.moment.worm.body) state.worm.body.push_back(fast::pointOf(cell));
    state.worm.heading = sampled.moment.worm.heading;
    state.worm.growth = sampled.moment.worm.growth;
    state.worm.food = search::Bits(foodCount);
    for (std::size_t i = 0; i < foodCount; ++i) state.worm.food.set(i, fast::testBit(sampled.moment.food.data(), i));
    for (const fast::Shots& shots : sampled.shots) {
        search::ShotState old;
        old.bricks = search::Bits(brickCount);
        for (std::size_t i = 0; i < brickCount; ++i) old.bricks.set(i, fast::testBit(shots.bricks.data(), i));
        for (const fast::Fireball& ball : shots.fireballs) old.fireballs.push_back({fast::pointOf(ball.cell), ball.direction});
        state.shots.push_back(std::move(old));
    }
    return state;
}

// What the moves of a state came to: lived, won, died.
struct Outcomes {
    std::uint64_t alive = 0, won = 0, died = 0;
    friend bool operator==(const Outcomes&, const Outcomes&) = default;
};

// Expands the states of `count` from `first` on, cyclically, until `seconds` of processor time have
// gone and each was expanded once at least; gives the states expanded a second.
template <class Expand>
double timeExpanding(std::size_t count, Expand expand) {
    const double started = processorSeconds();
    std::size_t done = 0;
    double spent = 0;
    while (done < count || spent < TimedSeconds) {
        expand(done % count);
        ++done;
        if (done % 256 == 0) spent = processorSeconds() - started;
    }
    spent = processorSeconds() - started;
    return spent > 0 ? static_cast<double>(done) / spent : 0.0;
}

Run runExpansion(const Case& c) {
    Run run;
    HeadlessGame loaded(c.bytes);
    if (!loaded.loaded()) return run;
    loaded.startPlay();
    const std::optional<fast::Board> board = fast::Board::of(loaded.game());
    if (!board) return run;
    const std::uint32_t interval = loaded.interval();
    const std::vector<SampledState> sample = sampleStates(c.bytes, *board, interval);
    run.sample = sample.size();
    if (sample.empty()) return run;
    const std::size_t foodCount = board->food().size(), brickCount = board->brickCount();

    // The fast rules, as the search steps them: each state packed as the search keeps it;
    // unpacked, every move stepped at every class at once, and each state reached packed
    // straight from the one before, and hashed.
    fast::ShotBook book(brickCount);
    fast::SituationBook situations(board->winLength(), foodCount);
    std::vector<fast::Moment> moments;
    std::vector<std::uint32_t> numbers;
    for (const SampledState& sampled : sample) {
        std::vector<std::uint32_t> entries;
        for (const fast::Shots& shots : sampled.shots) entries.push_back(book.numberOfEntry(shots));
        moments.push_back(sampled.moment);
        fast::Moment& moment = moments.back();
        moment.shots = book.number(entries);
        numbers.push_back(situations.number(moment.worm.body.size(), moment.worm.growth, moment.shots,
                                            moment.food.data()));
    }
    const fast::PackedLayout layout(
        std::max<std::size_t>(board->startWorm().size(),
                              static_cast<std::size_t>(std::max<std::int32_t>(board->winLength() - 1, 2))),
        32);
    std::vector<std::vector<std::uint8_t>> packed;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        packed.emplace_back(layout.paddedBytes());
        layout.pack(moments[i], numbers[i], packed.back().data());
    }
    fast::PhaseStepper stepper(*board, interval, book);
    fast::Moment current;
    std::vector<std::uint8_t> childBytes(layout.paddedBytes());
    std::uint64_t kept = 0;
    std::vector<Outcomes> fastOutcomes(sample.size());
    auto expandFast = [&](std::size_t i) {
        const std::uint32_t situation = layout.unpack(packed[i].data(), situations, current);
        stepper.set(current);
        bool capped = false;
        const int volley = stepper.volley(capped);
        const std::uint8_t heading = current.worm.heading;
        const std::uint8_t across[2] = {heading < 2 ? std::uint8_t{fast::Up} : std::uint8_t{fast::Right},
                                        heading < 2 ? std::uint8_t{fast::Down} : std::uint8_t{fast::Left}};
        Outcomes outcomes;
        for (int fires = 0; fires <= volley; ++fires) {
            stepper.fire(fires);
            const std::uint32_t shots = stepper.shotsAfter();
            for (const std::uint8_t to : {heading, across[0], across[1]}) {
                fast::TickResult tick;
                const fast::PhaseStepper::Result result = stepper.move(to, tick);
                if (result != fast::PhaseStepper::Result::Alive) {
                    ++(result == fast::PhaseStepper::Result::Won ? outcomes.won : outcomes.died);
                    continue;
                }
                ++outcomes.alive;
                const std::uint32_t reached = situations.after(situation, current, tick, shots);
                layout.packStep(current, to, tick.head, tick.grew, reached, childBytes.data());
                kept += childBytes[0];
            }
        }
        fastOutcomes[i] = outcomes;
    };

    // The old way: each state encoded as its search kept it; decoded, the real game
    // set to it and stepped through every move at each class, and each state reached encoded.
    search::Stepper game(c.bytes);
    search::SearchState state, next;
    if (!game.start(state)) return run;
    const TimerPattern pattern(interval);
    search::GameMoves moves(game, pattern);
    std::vector<std::string> encoded;
    for (const SampledState& sampled : sample) {
        encoded.emplace_back();
        search::encode(oldState(sampled, foodCount, brickCount), encoded.back());
    }
    std::string nextBytes;
    std::vector<Outcomes> oldOutcomes(sample.size());
    auto expandOld = [&](std::size_t i) {
        search::decode(encoded[i], foodCount, brickCount, state);
        const std::size_t volley = moves.set(state, fast::PhaseStepper::MostFires);
        const char across[2] = {state.worm.heading < 2 ? '8' : '6', state.worm.heading < 2 ? '2' : '4'};
        Outcomes outcomes;
        for (std::size_t fires = 0; fires <= volley; ++fires)
            for (const char turn : {char{0}, across[0], across[1]}) {
                switch (moves.step(static_cast<int>(fires), turn, next)) {
                    case search::GameMoves::Outcome::Alive:
                        ++outcomes.alive;
                        search::encode(next, nextBytes);
                        kept += static_cast<std::uint8_t>(nextBytes[0]);
                        break;
                    case search::GameMoves::Outcome::Won:
                        ++outcomes.won;
                        break;
                    default:
                        ++outcomes.died;
                }
            }
        oldOutcomes[i] = outcomes;
    };

    run.perSecond = timeExpanding(sample.size(), expandFast);
    run.oldPerSecond = timeExpanding(sample.size(), expandOld);
    run.alike = fastOutcomes == oldOutcomes;
    for (std::size_t i = 0; i < sample.size(); ++i)
        if (!(fastOutcomes[i] == oldOutcomes[i]))
            std::fprintf(stderr, "%s, state %zu of the sample: lived, won, died %llu, %llu, %llu the fast way, %llu, %llu, %llu the old\n",
                         c.name.c_str(), i, static_cast<unsigned long long>(fastOutcomes[i].alive),
                         static_cast<unsigned long long>(fastOutcomes[i].won),
                         static_cast<unsigned long long>(fastOutcomes[i].died),
                         static_cast<unsigned long long>(oldOutcomes[i].alive),
                         static_cast<unsigned long long>(oldOutcomes[i].won),
                         static_cast<unsigned long long>(oldOutcomes[i].died));
    // A byte of every state reached, handed back, so that none of the packing is left out.
    run.kept = kept;
    return run;
}

// Runs `run` in a child process; false when it failed.
template <class Fn>
bool inChild(Fn run, Run& told) {
    // For a debugger: every run in the bench's own process.
    if (std::getenv("KIEMURALA_BENCH_IN_PROCESS") != nullptr) {
        told = run();
        return true;
    }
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
    bool full = false;
    std::vector<std::string> only;  // parts of the names of the cases to run; all when none
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--full")
            full = true;
        else
            only.emplace_back(argv[i]);
    }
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
    // The same searches with their records kept the other way, within a budget of states
    // that makes them alike: what keeping steps from the state before costs in time.
    SolveOptions steps;
    steps.mostWholeRecordBytes = 0;
    cases.push_back({"closed room, as steps", closedRoom(), steps, false});
    SolveOptions million;
    million.stateBudget = 1'000'000;
    cases.push_back({"starting field 40, 1M states", startingField(40), million, false});
    million.mostWholeRecordBytes = 64;
    cases.push_back({"starting field 40, 1M, whole", startingField(40), million, false});
    for (int winLength = 20; winLength <= 45; ++winLength)
        cases.push_back({"starting field, " + std::to_string(winLength), startingField(winLength), {}});
    if (full) {
        // What the default budget lets a search take: first as it is (10 s), then
        // without the time limit, until the states or the memory run out.
        cases.push_back({"too big, default budget", slowField(), {}});
        SolveOptions noTimeLimit;
        noTimeLimit.timeLimit = std::chrono::hours(1);
        cases.push_back({"too big, no time limit", slowField(), noTimeLimit, false});
    }

    std::printf("load average at the start: %s\n", loadAverage().c_str());
    std::printf(
        "| field                    | answer        | ticks |  explored |      seen |       ms |   states/s |    stored "
        "| B/state |  books | bound MB | peak MB | sample | fast exp/s |  old exp/s | ratio |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<double> libraryTimes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!only.empty() && std::none_of(only.begin(), only.end(), [&](const std::string& part) {
                return cases[i].name.find(part) != std::string::npos;
            }))
            continue;
        Run fresh, compared;
        if (!inChild([&] { return runNew(cases[i]); }, fresh)) {
            std::printf("| %s | failed |\n", cases[i].name.c_str());
            continue;
        }
        if (cases[i].compare && inChild([&] { return runExpansion(cases[i]); }, compared) && compared.sample > 0)
            std::printf(" %6zu | %10.0f | %10.0f | %5.1f |%s\n", compared.sample, compared.perSecond,
                        compared.oldPerSecond,
                        compared.oldPerSecond > 0 ? compared.perSecond / compared.oldPerSecond : 0.0,
                        compared.alike ? "" : " the two ways reached different states!");
        else
            std::printf("        |            |            |       |\n");
        if (i < libraryFields) libraryTimes.push_back(fresh.seconds * 1000);
    }
    std::printf("load average at the end: %s\n", loadAverage().c_str());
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
