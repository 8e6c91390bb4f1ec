// A game under way copied into a snapshot, rebuilt and played on; the search
// from such a snapshot, whose routes the game itself must win from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/HeadlessGame.h"
#include "model/Direction.h"
#include "model/Kind.h"
#include "solve/LiveGame.h"
#include "solve/LiveSearch.h"
#include "support/SmallFields.h"
#include "support/StartingGame.h"

namespace kiemurala {
namespace {

using namespace std::chrono_literals;

// A real game with its two timers, that can be stopped at any moment: the
// window's game, paused or between two ticks.
class LivePlayer {
public:
    LivePlayer(const std::string& bytes, Microseconds phase) : loaded_(bytes), nextFireball_(phase) {
        loaded_.startPlay();
        every_ = static_cast<Microseconds>(loaded_.interval()) * 1000;
        nextMove_ = every_;
    }
    Game& game() { return loaded_.game(); }
    bool won() const { return loaded_.won(); }
    bool ended() const { return loaded_.ended(); }
    std::int64_t ticks() const { return ticks_; }

    void type(std::string_view keys) {
        for (const char key : keys)
            if (!loaded_.ended()) loaded_.game().FormKeyPress(key);
    }
    // Every event up to and at `time`.
    void runUntil(Microseconds time) {
        while (!loaded_.ended() && std::min(nextMove_, nextFireball_) <= time) {
            if (nextFireball_ < nextMove_) {
                loaded_.game().TuliPalloTimerTimer();
                nextFireball_ += FireballPeriod;
            } else {
                loaded_.game().Timer1Timer();
                ++ticks_;
                nextMove_ += every_;
            }
        }
        now_ = time;
    }
    void toNextMovementTick() { runUntil(nextMove_); }
    Microseconds now() const { return now_; }

    LiveSnapshot snapshot() const {
        return captureLive(loaded_.game(), loaded_.interval(), nextMove_ - now_, nextFireball_ - now_);
    }
    Point head() const { return loaded_.game().field().chainPosition(1); }

    // Follows a route from the snapshot taken now; true when the game is won.
    bool follow(const Route& route) {
        const std::int64_t start = ticks_;
        std::size_t next = 0;
        auto typeDue = [&] {
            while (next < route.steps.size() && route.steps[next].tick == ticks_ - start)
                type(route.steps[next++].keys);
        };
        typeDue();
        while (!ended() && ticks_ - start <= (route.empty() ? 0 : route.steps.back().tick) + 200) {
            toNextMovementTick();
            if (!ended()) typeDue();
        }
        return won();
    }

private:
    HeadlessGame loaded_;
    Microseconds every_ = 0;
    Microseconds now_ = 0;
    Microseconds nextMove_ = 0;
    Microseconds nextFireball_ = 0;
    std::int64_t ticks_ = 0;
};

// Row 2 holds the new game's worm (columns 2 to 4, heading right).
const std::vector<std::string> OpenApples{
    "..................................",
    ".SSH.....O.........O.........O....",
    "..........................O.......",
};
// Bricks across the whole field, the food beyond them.
std::vector<std::string> brickWall() {
    std::vector<std::string> rows(40, "...............T..................");
    rows[1] = ".SSH...........T...O....O.........";
    rows[3] = "...............T...O....O.........";
    return rows;
}
const std::vector<std::string> BrickWall = brickWall();
// A corridor of blocks that ends in a block: no way out, no food.
const std::vector<std::string> DeadEnd{
    "PPPPPPPPPP",
    ".SSH.O.P..",
    "PPPPPPPPPP",
};

// --- The snapshot and the game rebuilt from it -------------------------------

TEST(LiveSnapshot, RebuildsTheGameAsItStood) {
    LivePlayer player(testing::fieldBytes(BrickWall, 7, 200), 150'000);
    for (const char* keys : {"2", "4", ""}) {
        player.type(keys);
        player.toNextMovementTick();
    }
    player.type("000");                       // towards the wall
    player.runUntil(player.now() + 120'000);  // fireballs in flight
    const LiveSnapshot snapshot = player.snapshot();
    ASSERT_GT(std::count_if(snapshot.objects.begin(), snapshot.objects.end(),
                            [](const LiveObject& o) { return o.tag == Kind::Fireball; }),
              0);
    RebuiltGame rebuilt(snapshot);
    ASSERT_TRUE(rebuilt.built());
    const LiveSnapshot again =
        captureLive(rebuilt.game(), snapshot.intervalMs, snapshot.untilMovement, snapshot.untilFireball);
    EXPECT_EQ(again.objects, snapshot.objects);
    EXPECT_EQ(again.state.Suunta, snapshot.state.Suunta);
    EXPECT_EQ(again.state.Pituus, snapshot.state.Pituus);
    EXPECT_EQ(again.state.Kasvu, snapshot.state.Kasvu);
    EXPECT_EQ(again.state.VoiKaantya, snapshot.state.VoiKaantya);
    EXPECT_EQ(rebuilt.game().field().chainLength(), player.game().field().chainLength());
    EXPECT_EQ(rebuilt.game().lengthText(), player.game().lengthText());
}

// Random keys from a random moment: the rebuilt game and the window's own game
// go on tick for tick alike, to the same end.
TEST(LiveSnapshot, PlaysOnAsTheGameItself) {
    const std::vector<std::pair<std::vector<std::string>, std::int32_t>> fields{
        {OpenApples, 9}, {BrickWall, 12}, {DeadEnd, 19}};
    std::mt19937 random(20261217);
    int games = 0, fireballsInFlight = 0;
    for (const auto& [rows, winLength] : fields)
        for (const std::int32_t interval : {200, 130, 300})
            for (int round = 0; round < 12; ++round) {
                SCOPED_TRACE("interval " + std::to_string(interval) + ", round " + std::to_string(round));
                const std::string bytes = testing::fieldBytes(rows, winLength, interval);
                LivePlayer player(bytes, std::uniform_int_distribution<Microseconds>(1, 299'999)(random));
                const std::string keys = "024680";
                auto randomKeys = [&] {
                    std::string typed;
                    for (int k = std::uniform_int_distribution(0, 2)(random); k > 0; --k)
                        typed += keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
                    return typed;
                };
                for (int t = std::uniform_int_distribution(0, 6)(random); t > 0 && !player.ended(); --t) {
                    player.type(randomKeys());
                    player.toNextMovementTick();
                }
                if (player.ended()) continue;
                player.type(randomKeys());
                player.runUntil(player.now() + std::uniform_int_distribution<Microseconds>(0, interval * 999)(random));
                if (player.ended()) continue;
                const LiveSnapshot snapshot = player.snapshot();
                fireballsInFlight +=
                    static_cast<int>(std::count_if(snapshot.objects.begin(), snapshot.objects.end(),
                                                   [](const LiveObject& o) { return o.tag == Kind::Fireball; }));
                Route route;
                for (std::int64_t tick = 0; tick < 30; ++tick)
                    for (const char key : randomKeys()) route.add(tick, key);
                const LivePlay play = playFromSnapshot(snapshot, route, 40);

                std::vector<Point> heads;
                const std::int64_t start = player.ticks();
                std::size_t next = 0;
                auto typeDue = [&] {
                    while (next < route.steps.size() && route.steps[next].tick == player.ticks() - start)
                        player.type(route.steps[next++].keys);
                };
                typeDue();
                while (!player.ended() && player.ticks() - start < 40) {
                    player.toNextMovementTick();
                    heads.push_back(player.head());
                    if (!player.ended()) typeDue();
                }
                ++games;
                EXPECT_EQ(play.tick, player.ticks() - start);
                EXPECT_EQ(play.end == LivePlay::End::Won, player.won());
                EXPECT_EQ(play.heads, heads);
            }
    EXPECT_GT(games, 40);
    EXPECT_GT(fireballsInFlight, 0);
}

// --- The search --------------------------------------------------------------

struct LiveCase {
    const char* name;
    std::vector<std::string> rows;
    std::int32_t winLength;
    std::int32_t interval;
    Microseconds phase;
    std::vector<std::string> keysPerTick;  // typed before each movement tick
    std::string keysBeforeSnapshot;        // then, within the interval
    Microseconds intoInterval;             // how far into it the snapshot is taken
    LiveVerdict verdict;
};

TEST(LiveSearch, AnswersFromTheMomentAndTheGameWinsItsRoute) {
    const std::vector<LiveCase> cases{
        {"open field, right after a tick", OpenApples, 7, 200, 100'000, {"", "", ""}, "", 0, LiveVerdict::Winnable},
        {"open field, mid-interval after a turn",
         OpenApples,
         7,
         200,
         250'000,
         {""},
         "2",
         90'000,
         LiveVerdict::Winnable},
        {"bricks, fireballs in flight",
         BrickWall,
         7,
         200,
         40'000,
         {"2", "4", ""},
         "000",
         130'000,
         LiveVerdict::Winnable},
        {"bricks, another phase and pace",
         BrickWall,
         7,
         130,
         260'000,
         {"2", "4", "", ""},
         "00",
         20'000,
         LiveVerdict::Winnable},
        {"bricks, too little food", BrickWall, 9, 200, 40'000, {"2", "4", ""}, "0", 30'000, LiveVerdict::CannotBeWon},
        {"dead end ahead", DeadEnd, 19, 200, 10'000, {""}, "", 50'000, LiveVerdict::CannotBeWon},
        {"dead end, next tick kills", DeadEnd, 19, 200, 10'000, {"", "", ""}, "", 10'000, LiveVerdict::CannotBeWon},
        // The spin box sets no bounds: a win length below the worm's own length is never reached.
        {"win length below the worm's", OpenApples, 2, 200, 100'000, {"", ""}, "", 0, LiveVerdict::CannotBeWon},
        {"win length 0", OpenApples, 0, 200, 100'000, {""}, "", 0, LiveVerdict::CannotBeWon},
        {"win length below zero", OpenApples, -7, 200, 100'000, {""}, "", 50'000, LiveVerdict::CannotBeWon},
        {"win length beyond all the food", OpenApples, 8, 200, 100'000, {""}, "", 0, LiveVerdict::CannotBeWon},
        {"the largest win length", OpenApples, 2'147'483'647, 200, 100'000, {""}, "", 0, LiveVerdict::CannotBeWon},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        LivePlayer player(testing::fieldBytes(c.rows, c.winLength, c.interval), c.phase);
        for (const std::string& keys : c.keysPerTick) {
            player.type(keys);
            player.toNextMovementTick();
        }
        player.type(c.keysBeforeSnapshot);
        player.runUntil(player.now() + c.intoInterval);
        ASSERT_FALSE(player.ended());
        const LiveSnapshot snapshot = player.snapshot();
        LiveBudget budget;
        budget.time = 20s;
        const LiveAnswer answer = searchLive(snapshot, budget);
        ASSERT_EQ(answer.verdict, c.verdict);
        if (answer.verdict != LiveVerdict::Winnable) continue;
        EXPECT_EQ(answer.heads.size(), static_cast<std::size_t>(answer.ticks));
        // The window's own game, going on from the very moment, wins by the route.
        EXPECT_TRUE(player.follow(answer.route)) << writeRoute(answer.route);
    }
}

// The budget the coach's line gives a search after each tick, with time enough for any build.
LiveBudget linesBudget() {
    LiveBudget budget;
    budget.states = 1'000'000;
    budget.memoryBytes = std::uint64_t{128} << 20;
    budget.time = 60s;
    return budget;
}

// On the starting field the fast search alone finds no route within the
// line's budget; the planner does, from the start and from a moment well
// into a game that left the route it was shown.
TEST(LiveSearch, FindsARouteOnTheStartingFieldWithinTheLinesBudget) {
    for (const std::int32_t winLength : {19, 45}) {
        SCOPED_TRACE("win length " + std::to_string(winLength));
        const LiveSnapshot start = testing::StartingGame(winLength, 200).snapshot(70'000);
        const LiveAnswer first = searchLive(start, linesBudget());
        ASSERT_EQ(first.verdict, LiveVerdict::Winnable);
        const LivePlay won = playFromSnapshot(start, first.route);
        EXPECT_EQ(won.end, LivePlay::End::Won);
        EXPECT_EQ(won.tick, first.ticks);

        // Twenty ticks along the route, then a turn of its own that the route does not take.
        RebuiltGame game(start);
        std::size_t next = 0;
        for (std::int64_t tick = 0; tick < 20; ++tick) {
            if (next < first.route.steps.size() && first.route.steps[next].tick == tick)
                game.type(first.route.steps[next++].keys);
            game.toNextMovementTick();
        }
        ASSERT_FALSE(game.ended());
        const bool across =
            game.game().state().Suunta == Direction::Right || game.game().state().Suunta == Direction::Left;
        game.type(across ? "2" : "4");
        game.toNextMovementTick();
        game.toNextMovementTick();
        ASSERT_FALSE(game.ended());
        const LiveSnapshot later = captureLive(game.game(), 200, 200'000, game.untilFireball());
        const LiveAnswer then = searchLive(later, linesBudget());
        ASSERT_EQ(then.verdict, LiveVerdict::Winnable);
        EXPECT_EQ(playFromSnapshot(later, then.route).end, LivePlay::End::Won);
    }
}

TEST(LiveSearch, ClaimsNothingWithoutTimeOrWhenStopped) {
    LivePlayer player(testing::fieldBytes(BrickWall, 9, 200), 40'000);
    player.toNextMovementTick();
    const LiveSnapshot snapshot = player.snapshot();
    LiveBudget none;
    none.time = 0ms;
    EXPECT_EQ(searchLive(snapshot, none).verdict, LiveVerdict::Undecided);
    std::stop_source stop;
    stop.request_stop();
    LiveBudget stopped;
    stopped.stop = stop.get_token();
    EXPECT_EQ(searchLive(snapshot, stopped).verdict, LiveVerdict::Undecided);
    LiveSnapshot noPace = snapshot;
    noPace.intervalMs = 0;
    EXPECT_EQ(searchLive(noPace, {}).verdict, LiveVerdict::Undecided);
}

TEST(LiveSearch, CountsTheBricksAFireKeyCanReach) {
    LivePlayer player(testing::fieldBytes(BrickWall, 9, 200), 40'000);
    EXPECT_EQ(bricksAheadOfTail(player.snapshot()), 0);  // the tail points away from the wall
    player.type("2");
    player.toNextMovementTick();
    player.type("4");
    player.toNextMovementTick();
    player.toNextMovementTick();
    EXPECT_EQ(bricksAheadOfTail(player.snapshot()), 1);
}

}  // namespace
}  // namespace kiemurala
