#include <gtest/gtest.h>

#include <thread>

#include <pthread.h>
#include <time.h>

#include "solve/Replay.h"
#include "solve/Solver.h"
#include "support/LibraryFiles.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

struct Fixture {
    const char* what;
    std::vector<std::string> rows;
    std::int32_t winLength;
    std::int32_t interval;
    SolveVerdict verdict;
    SolveProof proof = SolveProof::None;
};

void PrintTo(const Fixture& c, std::ostream* os) {
    *os << c.what;
}

class SolverFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(SolverFixtures, AnswerAsTheRulesSay) {
    const Fixture fixture = GetParam();
    const std::string bytes = testing::fieldBytes(fixture.rows, fixture.winLength, fixture.interval);
    // The state budget bounds the work; the time limit must not decide a verdict here.
    SolveOptions options;
    options.timeLimit = std::chrono::minutes(10);
    const SolveResult result = solveField(bytes, options);
    ASSERT_EQ(result.verdict, fixture.verdict) << fixture.what << ": " << result.reason;
    EXPECT_EQ(result.proof, fixture.proof) << fixture.what;
    EXPECT_FALSE(result.reason.empty()) << fixture.what;
    if (result.verdict == SolveVerdict::Won) {
        // The route really wins, at every phase of the fireball timer, at the tick it says.
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, result.route);
        EXPECT_TRUE(replay.wins) << fixture.what << ": at phase " << replay.failedPhase << " " << replay.failure.message
                                 << "\n"
                                 << writeRoute(result.route);
        EXPECT_EQ(replay.wonAtTick, result.ticks) << fixture.what;
        EXPECT_EQ(result.stopped, SolveStop::None);
        // Small fields are searched through: no route of fewer ticks wins.
        EXPECT_TRUE(result.shortest) << fixture.what;
    }
    // A whole search looked at every state it met.
    if (result.proof == SolveProof::WholeSearch) {
        EXPECT_EQ(result.statesExplored, result.statesSeen) << fixture.what;
    }
}

// The worm lies at columns 2 to 4 of row 2, heading right (H and S mark it).
INSTANTIATE_TEST_SUITE_P(
    Mechanics, SolverFixtures,
    ::testing::Values(
        Fixture{"apples", {"", ".SSH..O..O", "", "......O"}, 6, 200, SolveVerdict::Won},
        Fixture{"candy gives three", {"", ".SSH", "", "", "........K"}, 6, 200, SolveVerdict::Won},
        Fixture{"a man, once the worm is eight long",
                {"", ".SSH.O.O.O.O.O", "", "", "", "", "", "", "", ".........U"},
                10,
                200,
                SolveVerdict::Won},
        Fixture{"a man beside the candy", {"", ".SSH.K.K", "", "......U"}, 11, 180, SolveVerdict::Won},
        Fixture{"a brick gate shot open from behind",
                {"", ".SSH", "", "", ".........PPPPPPP", ".........P.....P", ".........T..O..P", ".........P.....P",
                 ".........PPPPPPP"},
                4,
                200,
                SolveVerdict::Won},
        Fixture{"a brick gate at a fast interval: a fireball step is six movement ticks",
                {"", ".SSH", "", "", ".........PPPPPPP", ".........P.....P", ".........T..O..P", ".........P.....P",
                 ".........PPPPPPP"},
                4,
                50,
                SolveVerdict::Won},
        Fixture{"the last growth carries the worm through a block",
                {".........P", ".SSH.....OP", ".........P"},
                4,
                200,
                SolveVerdict::Won},
        Fixture{"a win length of 3 wins at the first tick", {}, 3, 200, SolveVerdict::Won},
        // The check's reasons.
        Fixture{"too long a win length", {"", ".SSH.O"}, 5, 200, SolveVerdict::CannotBeWon, SolveProof::FieldCheck},
        Fixture{"an interval of 0", {"", ".SSH.O"}, 4, 0, SolveVerdict::CannotBeWon, SolveProof::FieldCheck},
        // The check finds enough food, but no order of moves can use it. Growth shows a
        // segment a tick and collisions stop killing only at the win length, so food in a
        // dead end helps only as the very last.
        Fixture{"apples in one-cell dead ends",
                {".........P..P", ".SSH.....OP.P", ".....P...P..P", "....POP.....P", "............P", "PPPPPPPPPPPPP"},
                5,
                200,
                SolveVerdict::CannotBeWon,
                SolveProof::WholeSearch},
        // Eight segments must lie round a man, but without his growth the worm reaches six.
        Fixture{"a man who needs a worm longer than the food makes it",
                {"...........P", ".SSH.......P", "...........P", "...........P", "....K......P", "........U..P",
                 "...........P", "...........P", "PPPPPPPPPPPP"},
                8,
                200,
                SolveVerdict::CannotBeWon,
                SolveProof::WholeSearch},
        Fixture{"candy in a pocket too narrow to turn in",
                {"...............P", ".SSH...........P", "...............P", "..........PPPP.P", "..........PK...P",
                 "..........PPPP.P", "PPPPPPPPPPPPPPPP"},
                5,
                200,
                SolveVerdict::CannotBeWon,
                SolveProof::WholeSearch},
        // With one block above it, a fireball can start on that block and reach the gate.
        Fixture{"a brick gate shot over a block in front of it",
                {"..................P", ".SSH..............P", "............P.....P", "..................P",
                 "..................P", ".........PPPTPPP..P", ".........P.....P..P", ".........P..O..P..P",
                 ".........PPPPPPP..P", "............P.....P", "..................P", "PPPPPPPPPPPPPPPPPPP"},
                4,
                200,
                SolveVerdict::Won},
        // A fireball starts on the cell behind the tail and is tested only from the next
        // one on, so it can start inside a wall and fly on beyond it. Two blocks in line
        // above the cell before the gate, and one below the wall under it with the room's
        // wall next, stop every shot from outside; a tail beside the gate points sideways.
        Fixture{"a brick gate that could be shot only from inside",
                {"..................P", ".SSH..............P", "............P.....P", "............P.....P",
                 "..................P", ".........PPPTPPP..P", ".........P.....P..P", ".........P..O..P..P",
                 ".........PPPPPPP..P", "............P.....P", "..................P", "PPPPPPPPPPPPPPPPPPP"},
                4,
                200,
                SolveVerdict::CannotBeWon,
                SolveProof::WholeSearch}),
    [](const auto& info) { return "f" + std::to_string(info.index); });

TEST(Solver, GivesTheSameAnswerAndRouteEveryTime) {
    for (const char* name : {"03-tiiliportti", "08-linnoitus"}) {
        const std::string bytes = testing::libraryFile(std::string(name) + ".kmu");
        // The answer within the budget of states is the same on any machine, given the time.
        SolveOptions options;
        options.timeLimit = 120s;
        const SolveResult first = solveField(bytes, options);
        const SolveResult second = solveField(bytes, options);
        ASSERT_EQ(first.verdict, SolveVerdict::Won) << name;
        EXPECT_EQ(first.route, second.route) << name;
        EXPECT_EQ(first.ticks, second.ticks) << name;
        EXPECT_EQ(first.statesSeen, second.statesSeen) << name;
        EXPECT_EQ(first.statesExplored, second.statesExplored) << name;
    }
}

// No route wins, and the search would take long to see it.
std::string slowField() {
    const testing::LetterField field = testing::candyOutOfReach();
    return testing::fieldBytes(field.rows, field.winLength, 200);
}

// A closed room of 39 cells with eight apples, and four alcoves with candy:
// no route wins, and the search needs some 600,000 states to be sure.
std::string closedRoom() {
    return testing::fieldBytes({".SSH...OPP", ".O....O..P", "....O...OP", ".O.....O.P", "PKPKPKPKPP", "PPPPPPPPPP"}, 13,
                               200);
}

TEST(Solver, ProvesTheClosedRoomCannotBeWon) {
    // Time enough for the slowest build: the proof is the budget of states.
    SolveOptions options;
    options.timeLimit = 120s;
    const SolveResult result = solveField(closedRoom(), options);
    ASSERT_EQ(result.verdict, SolveVerdict::CannotBeWon) << result.reason;
    EXPECT_EQ(result.proof, SolveProof::WholeSearch);
    EXPECT_EQ(result.statesExplored, result.statesSeen);
    EXPECT_GT(result.statesSeen, 100'000u);
    // The whole search is the shortest search's: it holds every state it met. Its
    // memory splits into the tables of states and the bound's, each at its own peak.
    EXPECT_EQ(result.storedStates, result.statesSeen);
    EXPECT_GT(result.stateBytes, result.storedStates * 8);
    EXPECT_GT(result.boundBytes, 0u);
    EXPECT_LE(result.searchBytes, result.stateBytes + result.boundBytes);
    EXPECT_GT(result.searchBytes, result.stateBytes);
    // At that peak the store held the states of one search; the books are a part of the bytes.
    EXPECT_GT(result.statesAtPeak, 0u);
    EXPECT_LE(result.statesAtPeak, result.storedStates);
    EXPECT_GT(result.bookBytes, 0u);
    EXPECT_LT(result.bookBytes, result.stateBytes);

    // Kept as steps from the state before, the same states are met, in fewer bytes each.
    SolveOptions steps = options;
    steps.mostWholeRecordBytes = 0;
    const SolveResult stepped = solveField(closedRoom(), steps);
    ASSERT_EQ(stepped.verdict, SolveVerdict::CannotBeWon) << stepped.reason;
    EXPECT_EQ(stepped.statesExplored, result.statesExplored);
    EXPECT_EQ(stepped.statesSeen, result.statesSeen);
    EXPECT_EQ(stepped.statesAtPeak, result.statesAtPeak);
    EXPECT_LT(stepped.stateBytes - stepped.bookBytes, result.stateBytes - result.bookBytes);
}

TEST(Solver, StopsWhenCancelledFromAnotherThread) {
    std::stop_source stop;
    SolveResult result;
    std::jthread worker([&] {
        SolveOptions options;
        options.stop = stop.get_token();
        options.timeLimit = 60s;
        result = solveField(slowField(), options);
    });
    // Stopped once the search has had a second of the processor, however busy
    // the machine is that runs the test.
    clockid_t workerClock{};
    ASSERT_EQ(pthread_getcpuclockid(worker.native_handle(), &workerClock), 0);
    for (;;) {
        timespec used{};
        ASSERT_EQ(clock_gettime(workerClock, &used), 0);
        if (used.tv_sec >= 1) break;
        std::this_thread::sleep_for(10ms);
    }
    const auto askedToStop = std::chrono::steady_clock::now();
    stop.request_stop();
    worker.join();
    EXPECT_EQ(result.verdict, SolveVerdict::Undecided);
    EXPECT_EQ(result.stopped, SolveStop::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - askedToStop, 5s) << "it went on long after it was asked to stop";
    EXPECT_GT(result.statesExplored, 0u);
    EXPECT_EQ(result.reason.rfind("Haku keskeytettiin", 0), 0u) << result.reason;

    // Stopped before it starts: it looks at nothing.
    SolveOptions stopped;
    std::stop_source already;
    already.request_stop();
    stopped.stop = already.get_token();
    const SolveResult none = solveField(testing::libraryFile("01-ensiaskel.kmu"), stopped);
    EXPECT_EQ(none.stopped, SolveStop::Cancelled);
    EXPECT_EQ(none.statesExplored, 0u);
}

TEST(Solver, SaysUndecidedWhenABudgetRunsOut) {
    SolveOptions fewStates;
    fewStates.stateBudget = 500;
    const SolveResult states = solveField(slowField(), fewStates);
    EXPECT_EQ(states.verdict, SolveVerdict::Undecided);
    EXPECT_EQ(states.stopped, SolveStop::StateBudget);
    EXPECT_EQ(states.statesSeen, 500u);
    EXPECT_TRUE(states.route.empty());

    SolveOptions shortTime;
    shortTime.timeLimit = 50ms;
    const SolveResult time = solveField(slowField(), shortTime);
    EXPECT_EQ(time.stopped, SolveStop::TimeLimit);
    EXPECT_LT(time.elapsed, 5s);

    // Time enough for the slowest build: the memory, not the time, stops it.
    SolveOptions littleMemory;
    littleMemory.memoryBudget = 1 << 20;
    littleMemory.timeLimit = 120s;
    EXPECT_EQ(solveField(slowField(), littleMemory).stopped, SolveStop::MemoryBudget);
}

TEST(Solver, AFieldWhoseProofIsOutOfReachIsStillWonByTheGuidedRoute) {
    // The starting field at its own win length: far too many short ways for the
    // shortest search to finish within a small budget, but the guided search over the real
    // game finds a route in a few hundred states, and that route is the answer.
    const std::string bytes = testing::libraryFile("esimerkki-alkukentta.kmu");
    SolveOptions fewStates;
    fewStates.stateBudget = 20'000;
    fewStates.timeLimit = 120s;
    const SolveResult found = solveField(bytes, fewStates);
    ASSERT_EQ(found.verdict, SolveVerdict::Won) << found.reason;
    EXPECT_FALSE(found.shortest);
    EXPECT_EQ(found.stopped, SolveStop::StateBudget);
    EXPECT_EQ(found.statesSeen, 20'000u);
    EXPECT_TRUE(winsAtEveryPhase(bytes, found.route));
    EXPECT_NE(found.reason.find("lyhin löydetty"), std::string::npos) << found.reason;
}

TEST(Solver, CallsARouteTheShortestOnlyOnceItIsProven) {
    // The quick search finds a route in a few hundred states; proving that none
    // is shorter takes tens of thousands, more than this budget allows.
    const std::string bytes = testing::libraryFile("03-tiiliportti.kmu");
    SolveOptions fewStates;
    fewStates.stateBudget = 8000;
    const SolveResult found = solveField(bytes, fewStates);
    ASSERT_EQ(found.verdict, SolveVerdict::Won) << found.reason;
    EXPECT_FALSE(found.shortest);
    EXPECT_EQ(found.stopped, SolveStop::StateBudget);
    EXPECT_NE(found.reason.find("lyhin löydetty"), std::string::npos) << found.reason;
    EXPECT_EQ(solveVerdictText(found),
              "Kentän voi voittaa " + std::to_string(found.ticks) + " tikissä (lyhin löydetty).");
    EXPECT_TRUE(winsAtEveryPhase(bytes, found.route));

    const SolveResult proven = solveField(bytes);
    ASSERT_EQ(proven.verdict, SolveVerdict::Won) << proven.reason;
    EXPECT_TRUE(proven.shortest);
    EXPECT_LE(proven.ticks, found.ticks);
    EXPECT_NE(proven.reason.find("lyhin mahdollinen"), std::string::npos) << proven.reason;
    EXPECT_EQ(solveVerdictText(proven),
              "Kentän voi voittaa " + std::to_string(proven.ticks) + " tikissä (lyhin mahdollinen).");
}

TEST(Solver, SaysWhyBytesAreNotAField) {
    std::string bytes = testing::fieldBytes({}, 5, 200);
    bytes.resize(100);
    const SolveResult result = solveField(bytes);
    EXPECT_EQ(result.verdict, SolveVerdict::NotLoaded);
    EXPECT_EQ(result.reason, "'' is not a valid integer value.");
}

}  // namespace
}  // namespace kiemurala
