#include <gtest/gtest.h>

#include "editor/HeadlessGame.h"
#include "model/Kind.h"
#include "play/Messages.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

TEST(HeadlessGame, LoadsTheFileOntoTheWormANewGameLays) {
    // An apple and a block ahead of the worm, a man further down.
    HeadlessGame loaded(testing::fieldBytes({"", ".SSH.O.P", "", "..U"}, 7, 150));
    ASSERT_TRUE(loaded.loaded()) << loaded.loadError();
    const Game& game = loaded.game();
    const Field& field = game.field();
    EXPECT_EQ(game.state().Suunta, "oikealle");
    EXPECT_EQ(game.state().Pituus, 3);
    EXPECT_EQ(game.state().Kasvu, 0);
    EXPECT_TRUE(game.state().VoiKaantya);
    const Point cells[] = {{40, 20}, {30, 20}, {20, 20}};
    for (int k = 1; k <= 3; ++k) {
        const auto id = field.findByName("Pala" + std::to_string(k));
        ASSERT_TRUE(id.has_value()) << k;
        const ObjectView segment = field.view(*id);
        EXPECT_EQ((Point{segment.Left, segment.Top}), cells[k - 1]);
        // Sized as the real sprites size them: the border test counts the head's size.
        EXPECT_EQ(segment.Width, 10);
        EXPECT_EQ(segment.Height, 10);
    }
    EXPECT_EQ(field.size(), 6u);
    EXPECT_EQ(field.countAt({60, 20}, Kind::Apple), 1u);
    EXPECT_EQ(field.countAt({80, 20}, Kind::Block), 1u);
    EXPECT_EQ(field.countAt({30, 40}, Kind::Man), 1u);
    EXPECT_EQ(loaded.winLengthText(), "7");
    EXPECT_EQ(loaded.intervalText(), "150");
    EXPECT_EQ(loaded.winLength(), 7);
    EXPECT_EQ(loaded.interval(), 150u);
}

TEST(HeadlessGame, SaysWhyAFileCannotBeLoaded) {
    struct Case {
        const char* what;
        HeadlessGame::FileRead read;
        std::string message;
    };
    std::string notANumber = testing::fieldBytes({}, 7, 150);
    notANumber.replace(notANumber.rfind("150"), 3, "nopea");
    const Case cases[] = {
        {"a missing file", [](const ChunkReader&) { return std::string("Cannot open file x.kmu"); },
         "Cannot open file x.kmu."},
        {"a settings line that is not a number",
         [&](const ChunkReader& take) {
             take(notANumber);
             return std::string();
         },
         "'nopea' is not a valid integer value."},
        {"an empty file", [](const ChunkReader&) { return std::string(); }, "'' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        const HeadlessGame loaded(c.read);
        EXPECT_FALSE(loaded.loaded()) << c.what;
        EXPECT_EQ(loaded.loadError(), c.message) << c.what;
    }
}

TEST(HeadlessGame, NotesHowAGameEnds) {
    // Straight on into a block: the death and its message.
    HeadlessGame dies(testing::fieldBytes({"", ".SSH.P"}, 7, 100));
    dies.startPlay();
    dies.game().Timer1Timer();
    EXPECT_FALSE(dies.ended());
    dies.game().Timer1Timer();
    ASSERT_TRUE(dies.death().has_value());
    EXPECT_EQ(*dies.death(), Text::DeathBlock);
    EXPECT_FALSE(dies.won());
    // The game is over: the worm is not laid again and nothing more happens.
    EXPECT_EQ(dies.game().field().position(*dies.game().field().head()), (Point{60, 20}));

    // An apple and a win length of 4: the growth shows at the next tick, which wins.
    HeadlessGame wins(testing::fieldBytes({"", ".SSHO"}, 4, 100));
    wins.startPlay();
    wins.game().Timer1Timer();
    EXPECT_FALSE(wins.ended());
    wins.game().Timer1Timer();
    EXPECT_TRUE(wins.won());
    EXPECT_FALSE(wins.death().has_value());
    wins.clearEnd();
    EXPECT_FALSE(wins.ended());
}

}  // namespace
}  // namespace kiemurala
