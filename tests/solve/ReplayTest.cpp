#include <gtest/gtest.h>

#include "play/Messages.h"
#include "solve/Replay.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

Route routeOf(std::string_view text) {
    const RouteReading reading = readRoute(text);
    EXPECT_TRUE(reading.ok()) << reading.error;
    return reading.route;
}

constexpr Microseconds Ms = 1000;

TEST(Replay, PlaysTheKeysAfterTheirTicksAndEndsAtTheWinOrTheDeath) {
    // A block straight ahead in column 8, an apple two rows below column 5.
    const std::string field = testing::fieldBytes({"", ".SSH...P", "", "....O"}, 4, 200);
    struct Case {
        const char* route;
        ReplayOutcome::End end;
        std::int64_t tick;
        std::string_view message;
        std::size_t keysTyped;
    };
    const Case cases[] = {
        // Nothing typed: the block at tick 4.
        {"", ReplayOutcome::End::Died, 4, Text::DeathBlock, 0},
        // Down column 6 after tick 2, past the apple, out at the bottom at tick 41.
        {"2: 2\n", ReplayOutcome::End::Died, 41, Text::DeathBorder, 1},
        // Down column 5 after tick 1: the apple at tick 3, and its growth wins at tick 4.
        {"1: 2\n", ReplayOutcome::End::Won, 4, {}, 1},
        // A key after the end is never typed.
        {"1: 2\n9: 6\n", ReplayOutcome::End::Won, 4, {}, 1},
    };
    for (const Case& c : cases) {
        const ReplayOutcome outcome = replayRoute(field, routeOf(c.route), 150 * Ms);
        EXPECT_EQ(outcome.end, c.end) << c.route;
        EXPECT_EQ(outcome.tick, c.tick) << c.route;
        EXPECT_EQ(outcome.message, c.message) << c.route;
        EXPECT_EQ(outcome.keysTyped, c.keysTyped) << c.route;
    }
}

TEST(Replay, StopsAtItsTickLimitAndSaysWhenAFieldDoesNotLoad) {
    // A win length of 2 can never be reached and nothing kills.
    const std::string field = testing::fieldBytes({}, 2, 200);
    const ReplayOutcome outcome = replayRoute(field, Route{}, 100 * Ms, 500);
    EXPECT_EQ(outcome.end, ReplayOutcome::End::NotEnded);
    EXPECT_EQ(outcome.tick, 500);

    std::string broken = field;
    broken.replace(broken.rfind("200"), 3, "x");
    const ReplayOutcome notLoaded = replayRoute(broken, Route{}, 100 * Ms);
    EXPECT_EQ(notLoaded.end, ReplayOutcome::End::NotLoaded);
    EXPECT_EQ(notLoaded.message, "'x' is not a valid integer value.");
    EXPECT_FALSE(winsAtEveryPhase(broken, Route{}));
}

// A brick at column 1 of row 2 shuts in the apple below it. The worm runs
// right, shoots out of its tail after tick 3 (the fireball starts at column 4
// and shatters the brick at its third fireball tick), turns and comes back
// round, and its head reaches the brick's cell at tick 11. At an interval of
// 100 ms that is in time only when the fireball timer's first tick after the
// shot comes less than 200 ms after it: at phases below 200 ms.
TEST(Replay, AShotThatLandsJustInTimeWinsOnlyAtSomePhases) {
    const std::string field = testing::fieldBytes({"", "TSSH", "OP", "P"}, 4, 100);
    const Route route = routeOf("3: 02\n4: 4\n8: 8\n9: 4\n11: 2\n");
    for (const Microseconds phase : {1 * Ms, 50 * Ms, 199 * Ms}) {
        const ReplayOutcome outcome = replayRoute(field, route, phase);
        EXPECT_EQ(outcome.end, ReplayOutcome::End::Won) << phase;
        EXPECT_EQ(outcome.tick, 13) << phase;
    }
    // At 200 ms both timers fall together at 1.1 s: the movement tick comes first, too soon.
    for (const Microseconds phase : {200 * Ms, 201 * Ms, 250 * Ms, 299 * Ms}) {
        const ReplayOutcome outcome = replayRoute(field, route, phase);
        EXPECT_EQ(outcome.end, ReplayOutcome::End::Died) << phase;
        EXPECT_EQ(outcome.tick, 11) << phase;
        EXPECT_EQ(outcome.message, Text::DeathBrick) << phase;
    }
    const EveryPhaseReplay every = replayAtEveryPhase(field, route);
    EXPECT_FALSE(every.wins);
    EXPECT_EQ(every.failedPhase, 250 * Ms);
    EXPECT_EQ(every.failure.message, Text::DeathBrick);

    // Two ticks more round the loop before the way in, and every phase wins.
    const Route patient = routeOf("3: 02\n4: 4\n7: 2\n8: 4\n9: 8\n11: 4\n13: 2\n");
    const EveryPhaseReplay wins = replayAtEveryPhase(field, patient);
    EXPECT_TRUE(wins.wins) << wins.failure.tick << " " << wins.failure.message;
    EXPECT_EQ(wins.wonAtTick, 15);
    EXPECT_TRUE(winsAtEveryPhase(field, patient));
}

}  // namespace
}  // namespace kiemurala
