// The reference game checked on its own against the game's rules, so that the
// randomized comparison holds the fast game against something known to be right.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Kind.h"
#include "reference/DualGame.h"

namespace kiemurala::reference {
namespace {

// The fixture gives each test a fresh game on a fake port, and SetUp has already run FormCreate. A
// test builds its field with worm and place, may set growth or missing sprites, calls play when a
// running game is needed, and then drives the rules by timer ticks and key presses. Results are
// read in two ways: from the game's own object list and state, and from port.calls, the ordered
// record of what the game asked of its port.
class ReferenceGameTest : public ::testing::Test {
protected:
    // Must stay above game: members are built in this order, and the game keeps a reference to the
    // port.
    testing::FakePort port;
    ReferenceGame game{port};

    void SetUp() override { game.FormCreate(); }

    // The returned pointer stays good while the object lives, even as more are added, because the
    // game's list holds each object through its own unique_ptr. The direction ends up in
    // HelpKeyword, which is where a fireball carries its course.
    ReferenceObject* place(std::int32_t kind, std::int32_t x, std::int32_t y, std::string direction = "") {
        ObjectPlan plan;
        plan.tag = kind;
        plan.left = x;
        plan.top = y;
        // A kind not named here gets the explosion picture, so a new kind needs its own branch.
        plan.picture = testing::FakePort::pictureFor(kind == Kind::Fireball ? Sprite::Fireball
                                                     : kind == Kind::Apple  ? Sprite::Apple
                                                     : kind == Kind::Block  ? Sprite::Block
                                                     : kind == Kind::Brick  ? Sprite::Brick
                                                     : kind == Kind::Man    ? Sprite::Man
                                                     : kind == Kind::Candy  ? Sprite::Candy
                                                                            : Sprite::Explosion);
        plan.helpKeyword = std::move(direction);
        return build(game, plan);
    }

    // Segments "Pala1".. on the given cells, head first.
    void worm(const std::vector<Point>& cells, std::string heading = "oikealle") {
        // The order of cells is also the order of creation: in an empty window the head is
        // component 0 and the tail comes last, which the tests with fixed indices count on.
        for (std::size_t k = 0; k < cells.size(); ++k) {
            ObjectPlan plan;
            plan.tag = Kind::Segment;
            plan.left = cells[k].x;
            plan.top = cells[k].y;
            plan.picture = testing::FakePort::pictureFor(k == 0 ? Sprite::Head : Sprite::Segment);
            plan.name = "Pala" + std::to_string(k + 1);
            build(game, plan);
        }
        // Building objects leaves length and heading alone, so both are set here to agree with the
        // segments just made.
        game.state().Pituus = static_cast<std::int32_t>(cells.size());
        game.state().Suunta = std::move(heading);
    }

    // Clears the record after starting, so a test can compare port.calls with an exact list
    // holding only what its own ticks caused. Anything the start itself asked of the port is
    // dropped.
    void play(std::int32_t winLength) {
        game.AloitaPeli(winLength, 200);
        port.calls.clear();
    }

    const ReferenceObject* named(const std::string& name) const {
        for (const auto& object : game.Components())
            if (object->Name == name) return object.get();
        return nullptr;
    }

    // A missing name gives (-1,-1), which no test expects, so a lost segment shows up as a failed
    // comparison instead of a null dereference.
    Point at(const std::string& name) const {
        const ReferenceObject* object = named(name);
        return object ? Point{object->Left, object->Top} : Point{-1, -1};
    }

    // Counts by the present Tag, not by the kind an object was placed with: a shattered brick
    // counts as an explosion.
    int countOf(std::int32_t kind) const {
        return static_cast<int>(std::count_if(game.Components().begin(), game.Components().end(),
                                              [&](const auto& o) { return o->Tag == kind; }));
    }

    // Matches the whole recorded text, wherever it stands in the order of calls.
    bool called(const std::string& call) const {
        return std::find(port.calls.begin(), port.calls.end(), call) != port.calls.end();
    }
};

TEST_F(ReferenceGameTest, TheStartingWormMovesOneCellRight) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(at("Pala1"), (Point{50, 20}));
    EXPECT_EQ(at("Pala2"), (Point{40, 20}));
    EXPECT_EQ(at("Pala3"), (Point{30, 20}));
    // Comparing the whole list also proves what did not happen: an extra cue, sprite read or
    // message would fail here.
    EXPECT_EQ(port.calls, std::vector<std::string>{"setLengthText 3 / 19"});
}

TEST_F(ReferenceGameTest, GrowthAddsTheNewTailOnTheOldTailsCell) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    // One tick uses up one unit: length goes from 3 to 4 and growth from 2 to 1. The new Pala4
    // takes (20,20), the cell Pala3 left for (30,20).
    game.state().Kasvu = 2;
    play(19);
    game.Timer1Timer();
    ASSERT_EQ(game.Components().size(), 4u);
    EXPECT_EQ(game.Components().back()->Name, "Pala4");
    EXPECT_EQ(at("Pala4"), (Point{20, 20}));
    EXPECT_EQ(at("Pala3"), (Point{30, 20}));
    EXPECT_EQ(game.state().Pituus, 4);
    EXPECT_EQ(game.state().Kasvu, 1);
}

TEST_F(ReferenceGameTest, TheHeadLivesOnTheLastColumnAndDiesBeyondIt) {
    // Dying leads to the question about a new game; the queued Cancel makes the game close its
    // window instead of building a new worm.
    port.newGameAnswers.push_back(NewGameAnswer::Cancel);
    worm({{650, 20}, {640, 20}, {630, 20}});
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(at("Pala1"), (Point{660, 20}));
    EXPECT_FALSE(called("setColour Black"));
    // The field starts at 10 and is 660 wide, so 660 is the last column and this step to 670 is
    // the deadly one. The single length text in the list comes from the first tick; the tick that
    // kills shows none.
    game.Timer1Timer();
    EXPECT_EQ(port.calls, (std::vector<std::string>{"setLengthText 3 / 19", "setColour Black", "playCue Death",
                                                    "setCaption KUOLEMA: Osuit pelialueen reunaan", "stopTimer",
                                                    "askNewGame", "Cancel", "closeWindow"}));
}

TEST_F(ReferenceGameTest, AWormAsLongAsTheWinLengthRunsThroughABlockAndEatsTheAppleThere) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    place(Kind::Block, 50, 20);
    place(Kind::Apple, 50, 20);
    // Length 3 is already past the win length of 2, so the tick neither dies on the block nor
    // wins, yet eating still works and adds one to the growth.
    play(2);
    game.Timer1Timer();
    EXPECT_EQ(countOf(Kind::Apple), 0);
    EXPECT_EQ(countOf(Kind::Block), 1);
    EXPECT_EQ(game.state().Kasvu, 1);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"playCue Eat", "setLengthText 3 / 2"}));
}

TEST_F(ReferenceGameTest, SevenOfAMansEightNeighboursAreNotEnough) {
    // After the tick the worm lies on seven cells around (40,40); (40,30) is left free.
    worm({{50, 40}, {50, 50}, {40, 50}, {30, 50}, {30, 40}, {30, 30}, {40, 30}}, "ylös");
    place(Kind::Man, 40, 40);
    // The win length equals the worm's seven segments, so this tick also wins. The man and the
    // growth are therefore checked after the win has run its course.
    play(7);
    game.Timer1Timer();
    EXPECT_EQ(countOf(Kind::Man), 1);
    EXPECT_EQ(game.state().Kasvu, 0);
    EXPECT_TRUE(called("showWin"));
}

TEST_F(ReferenceGameTest, ClosingTheRingEatsTheNewestEncircledManOnly) {
    // After the tick the ring (30..50, 30..50) is complete around (40,40).
    worm({{50, 40}, {50, 50}, {40, 50}, {30, 50}, {30, 40}, {30, 30}, {40, 30}, {40, 20}, {50, 20}}, "ylös");
    place(Kind::Man, 40, 40);
    // Both men stand on the encircled cell. One tick eats one man, the newest, and adds 2 to the
    // growth.
    const ReferenceObject* newer = place(Kind::Man, 40, 40);
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(at("Pala1"), (Point{50, 30}));
    EXPECT_EQ(countOf(Kind::Man), 1);
    // The eaten man has been freed, so his pointer is only compared with those in the list and
    // must not be followed.
    EXPECT_EQ(std::count_if(game.Components().begin(), game.Components().end(),
                            [&](const auto& o) { return o.get() == newer; }),
              0);
    EXPECT_EQ(game.state().Kasvu, 2);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"playCue Eat", "setLengthText 9 / 19"}));
}

TEST_F(ReferenceGameTest, ATickThatReachesTheWinLengthAndEatsAManStillWins) {
    // Growth makes the worm 9 long; the new tail keeps (40,20) and the ring closes.
    worm({{50, 40}, {50, 50}, {40, 50}, {30, 50}, {30, 40}, {30, 30}, {40, 30}, {40, 20}}, "ylös");
    game.state().Kasvu = 1;
    place(Kind::Man, 40, 40);
    play(9);
    game.Timer1Timer();
    EXPECT_EQ(countOf(Kind::Man), 0);
    // Guards the fixed indices below. The worm grew in this tick, so another call comes before the
    // eating cue.
    ASSERT_GE(port.calls.size(), 5u);
    EXPECT_EQ(port.calls[1], "playCue Eat");
    EXPECT_EQ(port.calls[2], "setColour Purple");
    EXPECT_TRUE(called("showWin"));
    // The last text shows 3, not 9: the win has already put a new worm in place when the length is
    // displayed.
    EXPECT_EQ(port.calls.back(), "setLengthText 3 / 9");
}

TEST_F(ReferenceGameTest, AFourKeyWhileHeadingRightUsesUpTheTurn) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    // Left is straight back for a worm heading right, so the heading stays, but the turn is spent
    // all the same. The '8' that follows is ignored, and so is the '0': no fourth component
    // appears.
    game.FormKeyPress('4');
    EXPECT_EQ(game.state().Suunta, "oikealle");
    EXPECT_FALSE(game.state().VoiKaantya);
    game.FormKeyPress('8');
    game.FormKeyPress('0');
    EXPECT_EQ(game.state().Suunta, "oikealle");
    EXPECT_EQ(game.Components().size(), 3u);
}

TEST_F(ReferenceGameTest, TheStartingWormShootsLeftFromItsTail) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    // Shooting does not use up the turn, so three presses in a row give three fireballs on the
    // same cell.
    for (int i = 0; i < 3; ++i) game.FormKeyPress('0');
    ASSERT_EQ(countOf(Kind::Fireball), 3);
    // Components 0 to 2 are the worm. The tail at (20,20) lies left of the segment before it, so
    // the shot starts one cell further left, at (10,20).
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(game.Components()[i]->Left, 10);
        EXPECT_EQ(game.Components()[i]->Top, 20);
        EXPECT_EQ(game.Components()[i]->HelpKeyword, "vasemmalle");
    }
    EXPECT_EQ(port.calls[0], "playCue Shot");
    EXPECT_EQ(port.calls[1], "readSprite tulipallo10x10.bmp");
}

TEST_F(ReferenceGameTest, AWormWhoseLastTwoSegmentsStandOneAboveTheOtherShootsDown) {
    worm({{40, 20}, {30, 20}, {30, 30}});
    // The tail (30,30) is below (30,20), so the ball starts at (30,40) and flies down, although
    // the worm itself is heading right.
    game.FormKeyPress('0');
    EXPECT_EQ(game.state().AmpumisSuunta, "alas");
    EXPECT_EQ(game.Components().back()->Left, 30);
    EXPECT_EQ(game.Components().back()->Top, 40);
}

TEST_F(ReferenceGameTest, FireballsLeaveTheFieldBeyondTheLastColumn) {
    place(Kind::Fireball, 660, 100, "oikealle");
    place(Kind::Fireball, 650, 200, "oikealle");
    place(Kind::Fireball, 10, 10, "ylös");
    // Each ball moves 10: 660 becomes 670 and is out, 650 becomes 660 and stays, and the third
    // goes from top 10 to 0 and is out.
    game.TuliPalloTimerTimer();
    ASSERT_EQ(game.Components().size(), 1u);
    EXPECT_EQ(game.Components()[0]->Left, 660);
    EXPECT_EQ(game.Components()[0]->Top, 200);
}

TEST_F(ReferenceGameTest, ABrickAndABlockOnOneCellTheBrickShattersAndTheBlockStays) {
    place(Kind::Brick, 100, 100);
    place(Kind::Block, 100, 100);
    place(Kind::Brick, 100, 100);
    ReferenceObject* ball = place(Kind::Fireball, 90, 100, "oikealle");
    game.TuliPalloTimerTimer();
    EXPECT_EQ(game.Components()[0]->Tag, Kind::Explosion);
    EXPECT_EQ(game.Components()[1]->Tag, Kind::Block);
    EXPECT_EQ(game.Components()[2]->Tag, Kind::Explosion);
    EXPECT_EQ(ball->Tag, Kind::SpentFireball);
    EXPECT_FALSE(ball->Visible);
    // The next tick clears the explosions, while the spent fireball stays in the list, hidden.
    game.TuliPalloTimerTimer();
    EXPECT_EQ(countOf(Kind::Explosion), 0);
    EXPECT_EQ(countOf(Kind::SpentFireball), 1);
}

TEST_F(ReferenceGameTest, OfSeveralFireballsOnABrickOnlyTheNewestIsSpent) {
    place(Kind::Brick, 100, 100);
    ReferenceObject* older = place(Kind::Fireball, 90, 100, "oikealle");
    ReferenceObject* newer = place(Kind::Fireball, 90, 100, "oikealle");
    game.TuliPalloTimerTimer();
    // One brick uses up one ball, the newest; the older one on the same cell is still a fireball
    // after the tick.
    EXPECT_EQ(newer->Tag, Kind::SpentFireball);
    EXPECT_EQ(older->Tag, Kind::Fireball);
}

TEST_F(ReferenceGameTest, TwoBlocksUnderAFireballReadTheExplosionTwice) {
    place(Kind::Block, 100, 100);
    place(Kind::Block, 100, 100);
    ReferenceObject* ball = place(Kind::Fireball, 100, 90, "alas");
    game.TuliPalloTimerTimer();
    // On a block the ball itself turns into the explosion. The sprite is read once for each block
    // on the cell, hence two reads for one ball.
    EXPECT_EQ(ball->Tag, Kind::Explosion);
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "readSprite rajahdys10x10.bmp"), 2);
}

TEST_F(ReferenceGameTest, AGrowthSegmentWhoseSpriteFailsIsRemovedAndTriedAgain) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    game.state().Kasvu = 1;
    port.missingSprites.insert(Sprite::Segment);
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(game.Components().size(), 3u);
    // Growth is still 1, so the next tick will try again. The failed read ended this tick before
    // the worm moved, and no length text was shown.
    EXPECT_EQ(game.state().Kasvu, 1);
    EXPECT_EQ(at("Pala1"), (Point{40, 20}));
    EXPECT_EQ(port.calls, (std::vector<std::string>{"readSprite Punainen10x10Pallo.bmp",
                                                    "showError Cannot open file Punainen10x10Pallo.bmp"}));
}

TEST_F(ReferenceGameTest, ANewGameWhoseHeadSpriteFailsStopsOutsideEditorMode) {
    worm({{40, 20}, {30, 20}, {20, 20}});
    place(Kind::Block, 50, 20);
    port.missingSprites.insert(Sprite::Head);
    play(19);
    game.Timer1Timer();
    ASSERT_EQ(game.Components().size(), 2u);
    // What remains is the block and a half-made head. Its kind was set before the sprite was read;
    // size, position and name come afterwards and still have their defaults.
    const ReferenceObject& made = *game.Components()[1];
    EXPECT_EQ(made.Tag, Kind::Segment);
    EXPECT_EQ(made.Width, 105);
    EXPECT_EQ(made.Left, 0);
    EXPECT_TRUE(made.Name.empty());
    EXPECT_EQ(game.Pala1(), nullptr);
    EXPECT_FALSE(called("showEditorControls"));
    EXPECT_EQ(port.calls.back(), "showError Cannot open file Punainen10x10Pää.bmp");
}

TEST_F(ReferenceGameTest, AFireballWhoseSpriteFailsLeavesAnEmptyObjectAtTheOrigin) {
    worm({{40, 20}, {30, 20}, {30, 30}});
    port.missingSprites.insert(Sprite::Fireball);
    game.FormKeyPress('0');
    EXPECT_EQ(game.state().AmpumisSuunta, "alas");
    const ReferenceObject& made = *game.Components().back();
    // Here even the kind is set only after the sprite has been read, unlike a worm segment. The
    // shooting direction was worked out earlier and is kept.
    EXPECT_EQ(made.Tag, Kind::None);
    EXPECT_EQ(made.Width, 105);
    EXPECT_EQ(made.Height, 105);
    EXPECT_EQ(made.Left, 0);
    EXPECT_TRUE(made.HelpKeyword.empty());
    EXPECT_EQ(port.calls, (std::vector<std::string>{"playCue Shot", "readSprite tulipallo10x10.bmp",
                                                    "showError Cannot open file tulipallo10x10.bmp"}));
}

TEST_F(ReferenceGameTest, AnExplosionSpriteThatFailsLeavesBrickAndFireballAsTheyWere) {
    place(Kind::Brick, 100, 100);
    ReferenceObject* ball = place(Kind::Fireball, 90, 100, "oikealle");
    port.missingSprites.insert(Sprite::Explosion);
    game.TuliPalloTimerTimer();
    EXPECT_EQ(game.Components()[0]->Tag, Kind::Brick);
    EXPECT_EQ(ball->Tag, Kind::Fireball);
    // The ball moved from 90 to 100 before the hit was handled, and the failed read does not take
    // that step back.
    EXPECT_EQ(ball->Left, 100);
    EXPECT_EQ(port.calls.back(), "showError Cannot open file rajahdys10x10.bmp");
}

TEST_F(ReferenceGameTest, AWinLengthOfThreeWinsAtTheFirstTickAndTheDisplayShowsTheNewWorm) {
    worm({{100, 100}, {90, 100}, {80, 100}});
    game.state().Kasvu = 0;
    play(3);
    game.Timer1Timer();
    // The win comes before any length text, and the tick then carries on past the new game, so the
    // closing text already describes the new worm of three.
    EXPECT_EQ(port.calls, (std::vector<std::string>{
                              "setColour Purple", "stopTimer", "showWin", "askNewGame", "setColour ButtonFace",
                              "setCaption Kiemurala", "readSprite Punainen10x10Pää.bmp",
                              "readSprite Punainen10x10Pallo.bmp", "readSprite Punainen10x10Pallo.bmp",
                              "showEditorControls", "hideBorder", "runLoadCommand", "setLengthText 3 / 3"}));
    EXPECT_EQ(at("Pala1"), (Point{40, 20}));
    EXPECT_EQ(at("Pala3"), (Point{20, 20}));
}

TEST_F(ReferenceGameTest, AFreedObjectShiftsOnlyWhatTheScanHasAlreadyVisited) {
    // Explosions interleaved with other objects all go in one scan; the rest keep their order.
    place(Kind::Explosion, 10, 10);
    place(Kind::Apple, 20, 10);
    place(Kind::Explosion, 30, 10);
    place(Kind::Explosion, 40, 10);
    place(Kind::Candy, 50, 10);
    // Walking from newest to oldest, freeing component 3 moves only the candy, already visited. A
    // walk the other way would free component 2, see the next explosion slide into its place, and
    // step over it.
    game.TuliPalloTimerTimer();
    ASSERT_EQ(game.Components().size(), 2u);
    EXPECT_EQ(game.Components()[0]->Tag, Kind::Apple);
    EXPECT_EQ(game.Components()[1]->Tag, Kind::Candy);
}

}  // namespace
}  // namespace kiemurala::reference
