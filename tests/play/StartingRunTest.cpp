/*
 * Plays a game without a key press, from the starting field to the border, and checks the window
 * just before and after the fatal tick.
 */
#include <gtest/gtest.h>

#include "model/StartingField.h"
#include "play/Game.h"
#include "play/Messages.h"
#include "support/FakePort.h"

namespace kiemurala {
namespace {

TEST(StartingRun, UnsteeredWormReachesTheRightEdgeThenDiesAtTheBorder) {
    testing::FakePort port;
    port.newGameAnswers.push_back(NewGameAnswer::Cancel);
    Game game(port);
    createStartingField(game.field());
    game.FormCreate();
    game.AloitaPeli(19, 200);

    // The head gains 10 a tick: 62 ticks take it from x = 40 to 660, the last living cell.
    for (int tick = 1; tick <= 62; ++tick) game.Timer1Timer();
    const auto head = game.field().head();
    ASSERT_TRUE(head);
    EXPECT_EQ(game.field().position(*head), (Point{660, 20}));
    EXPECT_EQ(port.caption, "Kiemurala");
    EXPECT_TRUE(port.timerRunning);

    game.Timer1Timer();
    EXPECT_EQ(port.caption, std::string(Text::DeathBorder));
    EXPECT_EQ(port.colour, WindowColour::Black);
    EXPECT_FALSE(port.timerRunning);
    EXPECT_TRUE(port.closed);
}

}  // namespace
}  // namespace kiemurala
