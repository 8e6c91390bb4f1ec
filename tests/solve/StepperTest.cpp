// The solver's stepper against a game played straight through: a state that
// the stepper sets up by hand and steps must be the state the game reaches by
// itself, whatever was tried from it before.
#include <gtest/gtest.h>

#include <random>

#include "model/Kind.h"
#include "solve/Stepper.h"
#include "solve/Timers.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

using search::Bits;
using search::Fireball;
using search::ShotState;
using search::Stepper;
using search::WormState;

// A game on a field file, its two timers running as the window runs them at one phase.
class StraightGame {
public:
    StraightGame(const std::string& bytes, Microseconds phase) : loaded_(bytes), nextFireball_(phase) {
        loaded_.startPlay();
        every_ = static_cast<Microseconds>(loaded_.interval()) * 1000;
        nextMove_ = every_;
    }
    HeadlessGame& loaded() { return loaded_; }

    // The keys after a movement tick, then everything up to and with the next one.
    void interval(int fires, char turn) {
        for (int i = 0; i < fires; ++i) loaded_.game().FormKeyPress('0');
        if (turn != 0) loaded_.game().FormKeyPress(turn);
        for (; nextFireball_ < nextMove_; nextFireball_ += FireballPeriod) loaded_.game().TuliPalloTimerTimer();
        loaded_.game().Timer1Timer();
        nextMove_ += every_;
    }

private:
    HeadlessGame loaded_;
    Microseconds every_ = 0;
    Microseconds nextFireball_ = 0;
    Microseconds nextMove_ = 0;
};

// What the search keeps of a game, read from the game itself.
void readGame(const Game& game, const Stepper& stepper, WormState& worm, ShotState& shots) {
    const Field& field = game.field();
    worm.body.clear();
    for (std::size_t k = 1; k <= field.chainLength(); ++k) worm.body.push_back(field.chainPosition(k));
    worm.heading = search::directionNumber(game.state().Suunta);
    worm.growth = game.state().Kasvu;
    worm.food = Bits(stepper.food().size());
    for (std::size_t i = 0; i < stepper.food().size(); ++i) {
        const auto& item = stepper.food()[i];
        worm.food.set(i, field.contains(item.id) && field.tag(item.id) == item.kind);
    }
    shots.bricks = Bits(stepper.bricks().size());
    for (std::size_t i = 0; i < stepper.bricks().size(); ++i) {
        const auto& item = stepper.bricks()[i];
        shots.bricks.set(i, field.contains(item.id) && field.tag(item.id) == Kind::Brick);
    }
    shots.fireballs.clear();
    const auto balls = field.ofKindNewestFirst(Kind::Fireball);
    for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
        const ObjectView ball = field.view(*it);
        shots.fireballs.push_back({{ball.Left, ball.Top}, search::directionNumber(ball.HelpKeyword)});
    }
}

struct Walk {
    const char* what;
    std::vector<std::string> rows;
    std::int32_t winLength;
    std::int32_t interval;
};

void PrintTo(const Walk& c, std::ostream* os) {
    *os << c.what;
}

class StepperWalks : public ::testing::TestWithParam<Walk> {};

// Random walks: each interval a move is tried and taken back, then another is
// played, by the stepper from the state it keeps, and by the game straight on.
TEST_P(StepperWalks, StepLikeTheGamePlayedStraightThrough) {
    const Walk walk = GetParam();
    const std::string bytes = testing::fieldBytes(walk.rows, walk.winLength, walk.interval);
    const TimerPattern pattern(static_cast<std::uint32_t>(walk.interval));
    std::mt19937 random(20261217);
    int intervals = 0, ends = 0;
    for (int game = 0; game < 400; ++game) {
        const std::size_t firstClass = random() % pattern.classes();
        StraightGame straight(bytes, pattern.phase(firstClass));
        Stepper stepper(bytes);
        search::SearchState state;
        ASSERT_TRUE(stepper.start(state));
        WormState worm = state.worm, tried;
        ShotState shots = state.shots[0], triedShots;
        std::size_t r = firstClass;
        auto move = [&](int& fires, char& turn) {
            fires = random() % 4 == 0 ? static_cast<int>(random() % 3) + 1 : 0;
            const char turns[] = {0, 0, '2', '4', '6', '8'};
            turn = turns[random() % 6];
        };
        for (int n = 0; n < 400; ++n, r = pattern.next(r)) {
            int fires = 0;
            char turn = 0;
            move(fires, turn);
            stepper.load(worm, shots);
            stepper.step(fires, turn, pattern.fireballTicksInWindow(r), tried, triedShots);

            move(fires, turn);
            stepper.load(worm, shots);
            const auto result = stepper.step(fires, turn, pattern.fireballTicksInWindow(r), worm, shots);
            straight.interval(fires, turn);
            ++intervals;
            ASSERT_NE(result, Stepper::Result::Unheld) << walk.what << ", interval " << n;
            if (straight.loaded().ended()) {
                EXPECT_EQ(result, straight.loaded().won() ? Stepper::Result::Won : Stepper::Result::Died)
                    << walk.what << ", interval " << n;
                ++ends;
                break;
            }
            ASSERT_EQ(result, Stepper::Result::Alive) << walk.what << ", interval " << n;
            WormState expected;
            ShotState expectedShots;
            readGame(straight.loaded().game(), stepper, expected, expectedShots);
            ASSERT_EQ(worm, expected) << walk.what << ", interval " << n;
            // The search forgets the fireballs that can never change anything again: with or
            // without them, the game goes on alike.
            ShotState kept = shots, keptExpected = expectedShots;
            stepper.dropSpentFireballs(kept);
            stepper.dropSpentFireballs(keptExpected);
            ASSERT_EQ(kept, keptExpected) << walk.what << ", interval " << n;
            if (random() % 2 == 0) shots = kept;
        }
    }
    EXPECT_GT(intervals, 1000) << walk.what;
    EXPECT_GT(ends, 0) << walk.what;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, StepperWalks,
    ::testing::Values(
        Walk{"apples and candy in a pen", {"", ".SSH..O...O", "....K....O", "...O...K..", "PPPPPPPPPPPP"}, 14, 200},
        Walk{"men to encircle", {"", ".SSH.O.O.O.O.O", "", "......U....U", "", "...K....O..K"}, 30, 130},
        Walk{"bricks at a fast interval",
             {"", ".SSH....T..T", "..T..T..P.TT", "TTTT.O..T", "...T..K.T..O", "..TTTTPTTT"},
             40,
             40},
        Walk{"bricks at a slow interval", {"", ".SSH.T.T.T", "..T.....T.T", "T..TPT..O", "..T..T..T"}, 20, 450}),
    [](const auto& info) { return "w" + std::to_string(info.index); });

}  // namespace
}  // namespace kiemurala
