// Routes: the keys of a game with the movement ticks before them, as text and
// as a game writes them down.
#include <gtest/gtest.h>

#include <string>

#include "solve/Route.h"

namespace kiemurala {
namespace {

Route routeOf(std::initializer_list<RouteStep> steps) {
    return Route{std::vector<RouteStep>(steps)};
}

// The step at 26 + 13 is written as tick 39, so ticks in the text count from the start of the game
// and not from the step before. The two header strings come out as "# " lines, which reading
// skips, so the route read back equals the one written.
TEST(Route, TextRoundTrip) {
    const Route route = routeOf({{0, "2"}, {26, "0"}, {26 + 13, "40"}, {1000000, "8"}});
    const std::string text = writeRoute(route, {"Tiiliportti", "voittaa 81 tikissä"});
    EXPECT_EQ(text, "# Tiiliportti\n# voittaa 81 tikissä\n0: 2\n26: 0\n39: 40\n1000000: 8\n");
    const RouteReading reading = readRoute(text);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.route, route);
}

// A null errorStart marks a case that must read and be equal to expected. Any other value is the
// start of the error that reading must give, and expected is then left empty and not looked at.
struct ReadCase {
    const char* name;
    std::string text;
    Route expected;                    // when it reads
    const char* errorStart = nullptr;  // when it does not
};

class RouteReadingTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RouteReadingTest, ReadsOrSaysWhatIsWrong) {
    const ReadCase& c = GetParam();
    const RouteReading reading = readRoute(c.text);
    if (c.errorStart == nullptr) {
        ASSERT_TRUE(reading.ok()) << reading.error;
        EXPECT_EQ(reading.route, c.expected);
    } else {
        EXPECT_FALSE(reading.ok());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the line number is fixed, the wording after it is not.
        EXPECT_EQ(reading.error.rfind(c.errorStart, 0), 0u) << reading.error;
        // A failed reading hands back no part of the route: in "5: 0\n4: 2\n" the first line is
        // good, yet the route stays empty.
        EXPECT_TRUE(reading.route.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteReadingTest,
    ::testing::Values(
        ReadCase{"empty", "", {}}, ReadCase{"comments_and_blank_lines", "# a route\n\n   \n# more\n", {}},
        ReadCase{"keys_file_of_old", "26: 2  # alas 13\n39: 4  # vasemmalle 6\n45: 0\n",
                 routeOf({{26, "2"}, {39, "4"}, {45, "0"}})},
        ReadCase{"crlf_and_spaces", " 3 :  0 0 6 \r\n4:8\r\n", routeOf({{3, "006"}, {4, "8"}})},
        ReadCase{"same_tick_twice_is_one_step", "5: 0\n5: 2\n", routeOf({{5, "02"}})},
        ReadCase{"no_final_line_break", "7: 6", routeOf({{7, "6"}})},
        ReadCase{"ticks_go_down", "5: 0\n4: 2\n", {}, "rivi 2: "}, ReadCase{"not_a_number", "x: 2\n", {}, "rivi 1: "},
        ReadCase{"negative_tick", "-1: 2\n", {}, "rivi 1: "},
        ReadCase{"tick_too_big", "99999999999999999999: 2\n", {}, "rivi 1: "},
        ReadCase{"no_colon", "12 2\n", {}, "rivi 1: "}, ReadCase{"no_keys", "# ok\n12:   # nothing\n", {}, "rivi 2: "},
        ReadCase{"not_a_game_key", "12: 5\n", {}, "rivi 1: "}, ReadCase{"letters", "1: 2\n2: a\n", {}, "rivi 2: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys typed with no tick between them share one step, and the dropped '7' does not split it: '2'
// and '6' after two ticks become {2, "26"}. The third tick has no key after it, so it shows in
// ticks() but adds no step.
TEST(RouteRecorder, KeepsTheGamesKeysWithTheTicksBeforeThem) {
    RouteRecorder recorder;
    recorder.start();
    recorder.key('0');
    recorder.key('x');  // does nothing in a game, so it is not kept
    recorder.movementTick();
    recorder.movementTick();
    recorder.key('2');
    recorder.key('7');
    recorder.key('6');
    recorder.movementTick();
    EXPECT_EQ(recorder.ticks(), 3);
    EXPECT_EQ(recorder.route(), routeOf({{0, "0"}, {2, "26"}}));

    // Starting again must clear both the tick count and the steps, or the next game's route would
    // begin with keys of the last.
    recorder.start();
    EXPECT_EQ(recorder.ticks(), 0);
    EXPECT_TRUE(recorder.route().empty());
}

}  // namespace
}  // namespace kiemurala
