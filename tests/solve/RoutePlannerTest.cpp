// The route planner: on small fields that need each of its errands (food, a
// man walked round, a brick shot, candy), the route it finds wins through the
// real game at every phase; on fields that no route wins it finds none; and
// the same field gives the same route, within an exact work budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "model/StartingField.h"
#include "solve/Board.h"
#include "solve/Replay.h"
#include "solve/RoutePlanner.h"
#include "solve/Solver.h"
#include "solve/RandomPlay.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

fast::PlannedRoute planOf(const std::string& bytes, const fast::PlannerBudget& budget = {}) {
    HeadlessGame loaded(bytes);
    EXPECT_TRUE(loaded.loaded());
    loaded.startPlay();
    const std::optional<fast::Board> board = fast::Board::of(loaded.game());
    EXPECT_TRUE(board.has_value());
    if (!board) return {};
    return fast::planRoute(*board, loaded.interval(), budget);
}

std::string plannerStartingField(int winLength) {
    Field field;
    createStartingField(field);
    return FieldFile::write(field, winLength, 200);
}

std::size_t fireKeysOf(const Route& route) {
    std::size_t fires = 0;
    for (const RouteStep& step : route.steps) fires += static_cast<std::size_t>(std::count(step.keys.begin(), step.keys.end(), '0'));
    return fires;
}

struct PlannerField {
    const char* what;
    std::vector<std::string> rows;  // the worm lies at columns 2 to 4 of row 2, heading right
    std::int32_t winLength;
    std::int32_t interval;
    bool shoots;  // no route wins without a fire key
};

// Each field's win length needs all its food: the errand it is named for is in every route that wins.
const std::vector<PlannerField> WinnableFields{
    {"candy", {"", ".SSH", "", "", "........K"}, 6, 200, false},
    {"a man, once the worm is eight long", {"", ".SSH.O.O.O.O.O", "", "", "", "", "", "", "", ".........U"}, 10, 200,
     false},
    {"a man with a brick on a neighbour cell",
     {"", ".SSH.O.O.O.O.O", "", "", "", "", "", "", "", "........TU"},
     10,
     200,
     true},
    {"food behind a brick gate",
     {"", ".SSH", "", "", ".........PPPPPPP", ".........P.....P", ".........T..O..P", ".........P.....P",
      ".........PPPPPPP"},
     4,
     200,
     true},
    {"a brick gate at a fast interval: a fireball step is six movement ticks",
     {"", ".SSH", "", "", ".........PPPPPPP", ".........P.....P", ".........T..O..P", ".........P.....P",
      ".........PPPPPPP"},
     4,
     50,
     true},
    {"three men in a row, bricks between them, over a cup",
     {"", ".SSH.O.O.O.O.O.O", "", "", "", ".........UTUTU", ".........O...O", ".........P...P", ".........PPPPP"},
     17,
     200,
     true},
    {"a square of men round candy and bricks, as on the starting field",
     {"", ".SSH", "", "", ".....U..U..U", "............O", ".......T.T", ".....U.OK..U", ".......T.T", "",
      ".....U..U..U"},
     24,
     130,
     false},
};

TEST(RoutePlanner, FindsARouteThatTheGameWinsAtEveryPhase) {
    for (const PlannerField& field : WinnableFields) {
        SCOPED_TRACE(field.what);
        const std::string bytes = testing::fieldBytes(field.rows, field.winLength, field.interval);
        const fast::PlannedRoute route = planOf(bytes);
        ASSERT_TRUE(route.found);
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route.route);
        EXPECT_TRUE(replay.wins) << "at phase " << replay.failedPhase << ": " << replay.failure.message << "\n"
                                 << writeRoute(route.route);
        EXPECT_EQ(replay.wonAtTick, route.ticks);
        if (field.shoots) {
            EXPECT_GT(fireKeysOf(route.route), 0u);
        }
        EXPECT_FALSE(route.interrupted);
    }
}

// No route wins these: the planner must find none, whatever its fast rules say on the way.
TEST(RoutePlanner, FindsNoRouteWhereNoneWins) {
    const std::vector<PlannerField> fields{
        {"apples in one-cell dead ends",
         {".........P..P", ".SSH.....OP.P", ".....P...P..P", "....POP.....P", "............P", "PPPPPPPPPPPPP"},
         5,
         200,
         false},
        {"a man who needs a worm longer than the food makes it",
         {"...........P", ".SSH.......P", "...........P", "...........P", "....K......P", "........U..P",
          "...........P", "...........P", "PPPPPPPPPPPP"},
         8,
         200,
         false},
        {"candy in a pocket too narrow to turn in",
         {"...............P", ".SSH...........P", "...............P", "..........PPPP.P", "..........PK...P",
          "..........PPPP.P", "PPPPPPPPPPPPPPPP"},
         5,
         200,
         false},
        {"a brick gate that could be shot only from inside",
         {"..................P", ".SSH..............P", "............P.....P", "............P.....P",
          "..................P", ".........PPPTPPP..P", ".........P.....P..P", ".........P..O..P..P",
          ".........PPPPPPP..P", "............P.....P", "..................P", "PPPPPPPPPPPPPPPPPPP"},
         4,
         200,
         false},
        {"more growth than the field holds", {"", ".SSH.O.K"}, 8, 200, false},
    };
    for (const PlannerField& field : fields) {
        SCOPED_TRACE(field.what);
        const fast::PlannedRoute route = planOf(testing::fieldBytes(field.rows, field.winLength, field.interval));
        EXPECT_FALSE(route.found) << writeRoute(route.route);
        EXPECT_TRUE(route.route.empty());
    }
}

// Random rooms of food, men, blocks and bricks at random intervals: whatever
// the planner hands back, the real game wins at every phase, at its tick.
TEST(RoutePlanner, EveryRouteItFindsOnRandomFieldsWins) {
    testing::Rng rng(20260611);
    const int fields = testing::scaledCount(80);
    int found = 0;
    for (int i = 0; i < fields; ++i) {
        const testing::RandomField field = testing::randomField(rng);
        const std::string bytes = field.bytes();
        SCOPED_TRACE("field " + std::to_string(i) + ", win length " + std::to_string(field.winLength) +
                     ", interval " + std::to_string(field.interval));
        fast::PlannerBudget budget;
        budget.work = 40'000;
        const fast::PlannedRoute route = planOf(bytes, budget);
        if (!route.found) continue;
        ++found;
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route.route);
        EXPECT_TRUE(replay.wins) << "at phase " << replay.failedPhase << ": " << replay.failure.message << "\n"
                                 << writeRoute(route.route);
        EXPECT_EQ(replay.wonAtTick, route.ticks);
    }
    // Most of them have a route, and the planner finds most of those.
    EXPECT_GT(found, fields / 2);
}

TEST(RoutePlanner, GivesTheSameRouteEveryTimeWithinAnExactBudget) {
    const std::string bytes = plannerStartingField(30);
    const fast::PlannedRoute first = planOf(bytes);
    const fast::PlannedRoute second = planOf(bytes);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.route, second.route);
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.work, second.work);
    // A deadline far off changes nothing.
    fast::PlannerBudget late;
    late.deadline = std::chrono::steady_clock::now() + 1h;
    const fast::PlannedRoute third = planOf(bytes, late);
    EXPECT_EQ(third.route, first.route);
    EXPECT_EQ(third.work, first.work);

    // The work budget is kept to the moment, and too little of it finds nothing.
    fast::PlannerBudget little;
    little.work = first.work / 10;
    const fast::PlannedRoute cut = planOf(bytes, little);
    EXPECT_EQ(cut.work, little.work);
    EXPECT_FALSE(cut.interrupted);
    const fast::PlannedRoute cutAgain = planOf(bytes, little);
    EXPECT_EQ(cutAgain.found, cut.found);
    EXPECT_EQ(cutAgain.route, cut.route);
}

TEST(RoutePlanner, StopsWhenTold) {
    std::stop_source stop;
    stop.request_stop();
    fast::PlannerBudget stopped;
    stopped.stop = stop.get_token();
    const fast::PlannedRoute route = planOf(plannerStartingField(30), stopped);
    EXPECT_TRUE(route.interrupted);
    EXPECT_FALSE(route.found);
    EXPECT_EQ(route.work, 0u);

    fast::PlannerBudget past;
    past.deadline = std::chrono::steady_clock::now();
    const fast::PlannedRoute late = planOf(plannerStartingField(30), past);
    EXPECT_TRUE(late.interrupted);
    EXPECT_EQ(late.work, 0u);
}

// The field a new program shows, at the longest win length its food allows:
// every food eaten, every man encircled, the bricks of the cup and of the walled
// room shot.
TEST(RoutePlanner, WinsTheStartingFieldAtItsLongestWinLength) {
    const std::string bytes = plannerStartingField(45);
    const fast::PlannedRoute route = planOf(bytes);
    ASSERT_TRUE(route.found);
    const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route.route);
    EXPECT_TRUE(replay.wins) << "at phase " << replay.failedPhase << ": " << replay.failure.message;
    EXPECT_EQ(replay.wonAtTick, route.ticks);
    EXPECT_GT(fireKeysOf(route.route), 0u);
}

// The solver at the same win length: the guided search finds no route there,
// the planner's is where the shortest search starts, and the answer is a win
// that the game replays, however little budget is left for the proof.
TEST(Solver, WinsTheStartingFieldAtItsLongestWinLength) {
    const std::string bytes = plannerStartingField(45);
    SolveOptions options;
    options.stateBudget = 700'000;
    options.timeLimit = 10min;
    const SolveResult result = solveField(bytes, options);
    ASSERT_EQ(result.verdict, SolveVerdict::Won) << result.reason;
    EXPECT_FALSE(result.shortest);
    EXPECT_EQ(result.stopped, SolveStop::StateBudget);
    EXPECT_EQ(result.statesSeen, options.stateBudget);
    const EveryPhaseReplay replay = replayAtEveryPhase(bytes, result.route);
    EXPECT_TRUE(replay.wins) << "at phase " << replay.failedPhase << ": " << replay.failure.message;
    EXPECT_EQ(replay.wonAtTick, result.ticks);
}

}  // namespace
}  // namespace kiemurala
