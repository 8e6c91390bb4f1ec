// What each tick leaves for the window to draw again, and whether it moves the
// revision that the field check follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "model/Kind.h"
#include "support/GameFixture.h"

namespace kiemurala {
namespace {

using Cells = std::set<std::pair<int, int>>;

class TickRedraws : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Tracking goes on once the base has set the field up. Each test still empties the notes
        // before the first tick it measures, since placing things on the field may note cells too.
        field().trackRedraws(true);
    }

    // The cells the noted areas cover, each area being a cell here.
    Cells noted() {
        // Taking the notes also clears them, so a second call tells only what was noted since the
        // first. The set drops order and repeats: a cell noted twice counts once.
        const Field::Redraws redraws = field().takeRedraws();
        EXPECT_FALSE(redraws.everything);
        Cells cells;
        for (const Rect& area : redraws.areas) {
            EXPECT_EQ(std::tie(area.width, area.height), std::make_tuple(10, 10));
            cells.insert({area.left, area.top});
        }
        return cells;
    }
};

TEST_F(TickRedraws, AFireballTickWithNothingToDoNotesNothingAndLeavesTheLayout) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    testing::place(field(), Kind::Brick, {100, 100});
    field().takeRedraws();
    const std::uint64_t revision = field().layoutRevision();
    for (int tick = 0; tick < 5; ++tick) game.TuliPalloTimerTimer();
    EXPECT_TRUE(noted().empty());
    EXPECT_EQ(field().layoutRevision(), revision);
}

TEST_F(TickRedraws, AFireballsFlightNotesTheCellsItLeavesAndEnters) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    testing::placeFireball(field(), {100, 50}, "alas");
    testing::placeFireball(field(), {660, 80}, "oikealle");  // leaves the field
    field().takeRedraws();
    const std::uint64_t revision = field().layoutRevision();
    game.TuliPalloTimerTimer();
    // The first ball goes down one cell, from {100, 50} to {100, 60}. The second steps from x 660
    // to 670, and both cells are expected although it leaves the field.
    EXPECT_EQ(noted(), (Cells{{100, 50}, {100, 60}, {660, 80}, {670, 80}}));
    EXPECT_EQ(field().layoutRevision(), revision);
}

TEST_F(TickRedraws, AShatteredBrickMovesTheLayoutAndItsExplosionGoingDoesNot) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    testing::place(field(), Kind::Brick, {100, 60});
    testing::placeFireball(field(), {100, 50}, "alas");
    field().takeRedraws();
    std::uint64_t revision = field().layoutRevision();
    game.TuliPalloTimerTimer();
    EXPECT_EQ(noted(), (Cells{{100, 50}, {100, 60}}));
    EXPECT_NE(field().layoutRevision(), revision);
    // Read again so that the second tick is judged alone: the explosion going redraws the brick's
    // cell, but the layout already changed when the brick broke.
    revision = field().layoutRevision();
    game.TuliPalloTimerTimer();
    EXPECT_EQ(noted(), (Cells{{100, 60}}));
    EXPECT_EQ(field().layoutRevision(), revision);
}

TEST_F(TickRedraws, AMovementTickNotesTheHeadTheTailAndWhatWasEaten) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    testing::place(field(), Kind::Apple, {50, 20});
    for (int column = 10; column <= 60; ++column) testing::place(field(), Kind::Block, {10 * column, 300});
    play();
    field().takeRedraws();
    game.Timer1Timer();  // eats the apple
    // The pieces stood at x 40, 30 and 20 and now stand at 50, 40 and 30. {30, 20} is not noted,
    // since a piece other than the head covers it before and after.
    EXPECT_EQ(noted(), (Cells{{50, 20}, {40, 20}, {20, 20}}));
    game.Timer1Timer();  // grows: the new tail stays where the old one was
    EXPECT_EQ(noted(), (Cells{{60, 20}, {50, 20}, {0, 0}}));
    EXPECT_EQ(state().Pituus, 4);
}

}  // namespace
}  // namespace kiemurala
