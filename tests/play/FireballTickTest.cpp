/*
 * Drives the fireball timer's handler, TuliPalloTimerTimer, by hand and checks the field after it.
 * A test lays objects, runs ticks and reads tags, positions and pictures back by the ids it kept,
 * while the fake port logs sprite reads and error boxes as text. A tick clears the explosions that
 * were there and moves a fireball one cell of 10 before settling what it hits. Later tests run the
 * same handler from inside the boxes that a movement tick opens, since both handlers work on one
 * field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/Kind.h"
#include "play/Messages.h"
#include "support/GameFixture.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::FakePort;
using testing::place;
using testing::placeFireball;

// Compared with the port's log as whole text, so it must match letter for letter, file name
// included.
const std::string ExplosionFile = "readSprite rajahdys10x10.bmp";

class FireballTick : public testing::GameFixture {
protected:
    // The view holds a pointer to the picture, so the reference returned is to what it points at
    // and does not hang on the temporary view.
    const PicturePtr& pictureOf(ObjectId id) { return *field().view(id).picture; }
};

TEST_F(FireballTick, AFireballMovesOneCellAndIsGoneOnceOutsideTheField) {
    // Positions go in steps of 10, and the table fixes the last cells inside: 10 and 660 across,
    // 10 and 400 down. From 650 a step right gives 660 and the ball stays; from 660 it gives 670
    // and the ball goes. The edge is judged after the move, so a ball at 0 heading right reaches
    // 10 and lives, while one at 0,0 without a direction is still outside and is removed.
    const struct {
        Point from;
        const char* direction;
        std::optional<Point> to;  // none: removed
    } cases[] = {
        {{650, 200}, "oikealle", Point{660, 200}},
        {{660, 200}, "oikealle", std::nullopt},
        {{20, 200}, "vasemmalle", Point{10, 200}},
        {{10, 200}, "vasemmalle", std::nullopt},
        {{200, 20}, "ylös", Point{200, 10}},
        {{200, 10}, "ylös", std::nullopt},
        {{200, 390}, "alas", Point{200, 400}},
        {{200, 400}, "alas", std::nullopt},
        {{0, 0}, "", std::nullopt},                 // a shot without a direction
        {{0, 20}, "vasemmalle", std::nullopt},      // shot left out of a tail in the first column
        {{0, 20}, "oikealle", Point{10, 20}},       // launched outside, it flies in
        {{300, 300}, "", Point{300, 300}},          // no direction: it stays put
        {{300, 300}, "Oikealle", Point{300, 300}},  // words are compared exactly
    };
    for (const auto& c : cases) {
        // A port and a game for each case, hiding the fixture's, so that no object or logged call
        // carries over to the next row.
        FakePort port;
        Game game(port);
        const ObjectId ball = placeFireball(game.field(), c.from, c.direction);
        game.TuliPalloTimerTimer();
        SCOPED_TRACE(std::string(c.direction) + " from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y));
        ASSERT_EQ(game.field().contains(ball), c.to.has_value());
        if (c.to) {
            EXPECT_EQ(game.field().position(ball), *c.to);
            EXPECT_EQ(game.field().tag(ball), Kind::Fireball);
        }
        // Neither a move nor a removal at the edge reads a sprite or touches the window.
        EXPECT_TRUE(port.calls.empty());
    }
}

TEST_F(FireballTick, FireballsPassOverEverythingButBricksAndBlocks) {
    std::vector<ObjectId> passed;
    std::int32_t x = 110;
    // The kinds lie on neighbouring cells from 110 to 180, right in the ball's path. Their order
    // counts: the check below picks out index 4, the explosion, as the one that goes, so a kind
    // put in before it would shift that index.
    for (std::int32_t kind : {Kind::Apple, Kind::Man, Kind::Candy, Kind::Segment, Kind::Explosion, Kind::SpentFireball,
                              Kind::None, Kind::Fireball}) {
        passed.push_back(place(field(), kind, {x, 100}));
        x += 10;
    }
    // The head lies on the ball's last cell, as ten steps of 10 from 100 end at 200. A worm there
    // neither stops nor spends the ball.
    testing::layWorm(field(), {{200, 100}, {200, 110}});
    const ObjectId ball = placeFireball(field(), {100, 100}, "oikealle");
    for (int tick = 0; tick < 10; ++tick) game.TuliPalloTimerTimer();
    EXPECT_EQ(field().position(ball), (Point{200, 100}));
    EXPECT_EQ(field().tag(ball), Kind::Fireball);
    // Only the explosion is gone, cleared at the first tick as every explosion is.
    for (std::size_t i = 0; i < passed.size(); ++i) EXPECT_EQ(field().contains(passed[i]), i != 4) << i;
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(FireballTick, ABrickRightBehindTheTailIsNotHit) {
    // The worm heads left with its tail at 320, so the shot comes out one cell behind it, at 330,
    // on top of the first brick. The tick moves the ball before looking for bricks, so the first
    // cell tested is 340 and the brick at 330 is passed by.
    worm({{300, 100}, {310, 100}, {320, 100}}, "vasemmalle");
    const ObjectId under = place(field(), Kind::Brick, {330, 100});
    const ObjectId next = place(field(), Kind::Brick, {340, 100});
    game.FormKeyPress('0');
    // The game makes this fireball itself, so its id has to be fetched from the field; it is the
    // only one there.
    const ObjectId ball = field().ofKindNewestFirst(Kind::Fireball).front();
    EXPECT_EQ(field().position(ball), (Point{330, 100}));

    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().tag(under), Kind::Brick);
    EXPECT_EQ(field().tag(next), Kind::Explosion);
    EXPECT_EQ(field().tag(ball), Kind::SpentFireball);
}

TEST_F(FireballTick, AFireballShattersEveryBrickOnItsCellAndIsSpent) {
    // Two bricks on one cell show that the search for hits does not stop at the first one found.
    const ObjectId b1 = place(field(), Kind::Brick, {100, 100});
    const ObjectId b2 = place(field(), Kind::Brick, {100, 100});
    const ObjectId ball = placeFireball(field(), {90, 100}, "oikealle");

    game.TuliPalloTimerTimer();
    for (ObjectId brick : {b1, b2}) {
        // The brick itself becomes the explosion, with the same id and cell but a new tag and
        // picture, which is why it can still be followed by the brick's id.
        EXPECT_EQ(field().tag(brick), Kind::Explosion);
        EXPECT_EQ(field().position(brick), (Point{100, 100}));
        EXPECT_EQ(pictureOf(brick), FakePort::pictureFor(Sprite::Explosion));
        EXPECT_TRUE(field().view(brick).Visible);
    }
    EXPECT_EQ(port.calls, (Calls{ExplosionFile, ExplosionFile})) << "read afresh for every hit";

    // The spent fireball stays where it was, hidden, with its picture, for good.
    for (int tick = 0; tick < 5; ++tick) {
        // The view is taken before the tick at the end of the loop, so the first pass sees the
        // ball straight after the hit and the fifth after four more ticks. A ball still tagged
        // Fireball would be at 110 by the second pass.
        const ObjectView v = field().view(ball);
        EXPECT_EQ(v.Tag, Kind::SpentFireball);
        EXPECT_FALSE(v.Visible);
        EXPECT_EQ(v.Left, 100);
        EXPECT_EQ(v.Top, 100);
        EXPECT_EQ(*v.picture, FakePort::pictureFor(Sprite::Fireball));
        game.TuliPalloTimerTimer();
    }
    // The explosions were shown for one tick.
    EXPECT_FALSE(field().contains(b1));
    EXPECT_FALSE(field().contains(b2));
}

TEST_F(FireballTick, OnABrickAndABlockTheBrickShattersAndTheBlockStays) {
    // With both on the cell the brick decides what becomes of the ball: it is spent and hidden,
    // not turned into an explosion as on a block alone. Just one sprite read is logged, for the
    // brick; a second would mean that the block had counted too.
    const ObjectId block = place(field(), Kind::Block, {100, 100});
    const ObjectId brick = place(field(), Kind::Brick, {100, 100});
    const ObjectId ball = placeFireball(field(), {100, 110}, "ylös");
    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().tag(brick), Kind::Explosion);
    EXPECT_EQ(field().tag(ball), Kind::SpentFireball);
    EXPECT_FALSE(field().view(ball).Visible);
    EXPECT_EQ(field().tag(block), Kind::Block);
    EXPECT_EQ(pictureOf(block), FakePort::pictureFor(Sprite::Block));
    EXPECT_EQ(port.calls, (Calls{ExplosionFile}));
}

TEST_F(FireballTick, AFireballBurstsOnABlockAndTheBlockStays) {
    const ObjectId block = place(field(), Kind::Block, {100, 100});
    const ObjectId ball = placeFireball(field(), {110, 100}, "vasemmalle");
    game.TuliPalloTimerTimer();
    // On a block it is the ball that turns into the explosion, keeping its id, since the block has
    // to stay. The next tick clears it like other explosions, and the block alone is left.
    EXPECT_EQ(field().tag(ball), Kind::Explosion);
    EXPECT_EQ(field().position(ball), (Point{100, 100}));
    EXPECT_EQ(pictureOf(ball), FakePort::pictureFor(Sprite::Explosion));
    EXPECT_EQ(field().tag(block), Kind::Block);

    game.TuliPalloTimerTimer();
    EXPECT_FALSE(field().contains(ball));
    EXPECT_TRUE(field().contains(block));
    EXPECT_EQ(field().size(), 1u);
}

TEST_F(FireballTick, OfTwoFireballsOnOneBrickTheNewerIsSpentAndTheOlderFliesOn) {
    const ObjectId brick = place(field(), Kind::Brick, {100, 100});
    // Both balls reach 100,100 in the same tick, one from the left and one from above. The newer
    // is settled first and turns the brick into an explosion, so the older finds no brick there
    // and keeps its tag. Going through the fireballs in the other order would swap their fates.
    const ObjectId older = placeFireball(field(), {90, 100}, "oikealle");
    const ObjectId newer = placeFireball(field(), {100, 90}, "alas");
    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().tag(brick), Kind::Explosion);
    EXPECT_EQ(field().tag(newer), Kind::SpentFireball);
    EXPECT_EQ(field().tag(older), Kind::Fireball);
    EXPECT_TRUE(field().view(older).Visible);

    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().position(older), (Point{110, 100}));
    EXPECT_EQ(field().position(newer), (Point{100, 100}));
    EXPECT_FALSE(field().contains(brick));
}

TEST_F(FireballTick, ExplosionsAndFireballsCarryOnAfterTheGameIsOver) {
    worm({{660, 20}, {650, 20}, {640, 20}}, "oikealle");
    const ObjectId block = place(field(), Kind::Block, {300, 300});
    // The ball needs two steps to the block: 290 in the tick before the worm dies and 300 in the
    // one after, so the hit falls wholly after the game has ended.
    const ObjectId ball = placeFireball(field(), {280, 300}, "oikealle");
    play(19);
    game.TuliPalloTimerTimer();
    game.Timer1Timer();  // into the border; Retry brings the editor back
    ASSERT_TRUE(port.editorControlsVisible);
    // The stopped timer is the movement tick's. The fireball handler works all the same, so a shot
    // in flight is finished and its explosion cleared.
    EXPECT_FALSE(port.timerRunning);

    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().tag(ball), Kind::Explosion);
    game.TuliPalloTimerTimer();
    EXPECT_FALSE(field().contains(ball));
    EXPECT_TRUE(field().contains(block));
}

TEST_F(FireballTick, AMissingExplosionSpriteEndsTheTickWhereItStood) {
    const struct {
        const char* what;
        std::int32_t target;
    } cases[] = {{"brick", Kind::Brick}, {"block", Kind::Block}};
    for (const auto& c : cases) {
        FakePort port;
        Game game(port);
        Field& f = game.field();
        // Shows how far the tick got: old explosions are cleared before a hit is tried, so this
        // one goes even though the read fails.
        const ObjectId oldExplosion = place(f, Kind::Explosion, {300, 300});
        const ObjectId target = place(f, c.target, {100, 100});
        const ObjectId ball = placeFireball(f, {90, 100}, "oikealle");
        // The sprite must be read before the hit changes anything. Were a tag or the visibility
        // set first, the failed read would leave the ball or its target half changed, with a new
        // tag and the old picture.
        port.missingSprites = {Sprite::Explosion};

        game.TuliPalloTimerTimer();
        SCOPED_TRACE(c.what);
        // The failure comes out as an error box and the call returns normally, so a later tick can
        // still run.
        EXPECT_EQ(port.calls, (Calls{ExplosionFile, "showError Cannot open file rajahdys10x10.bmp"}));
        // What the tick had done stays done; the hit did not happen.
        EXPECT_FALSE(f.contains(oldExplosion));
        EXPECT_EQ(f.position(ball), (Point{100, 100}));
        EXPECT_EQ(f.tag(ball), Kind::Fireball);
        EXPECT_TRUE(f.view(ball).Visible);
        EXPECT_EQ(*f.view(ball).picture, FakePort::pictureFor(Sprite::Fireball));
        EXPECT_EQ(f.tag(target), c.target);
        EXPECT_EQ(*f.view(target).picture, FakePort::pictureFor(*spriteOfKind(c.target)));

        // The fireball flies on at the next tick.
        port.missingSprites.clear();
        game.TuliPalloTimerTimer();
        // The ball already stood on the target's cell, so this tick takes it to 110 and looks
        // there. The target at 100 is not tried again and stays whole.
        EXPECT_EQ(f.position(ball), (Point{110, 100}));
        EXPECT_EQ(f.tag(ball), Kind::Fireball);
        EXPECT_EQ(f.tag(target), c.target);
    }
}

// ---- running while a box of the movement tick is open ----------------------------------

TEST_F(FireballTick, FireballTicksDuringTheDeathBoxesDoNotDisturbTheMovementTick) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    place(field(), Kind::Block, {110, 100});
    const ObjectId brick = place(field(), Kind::Brick, {300, 300});
    // Two steps short of the brick: the tick in the first box takes it to 290 and the one in the
    // second makes the hit. The ball below leaves the field in the first, going from 660 to 670.
    const ObjectId toBrick = placeFireball(field(), {280, 300}, "oikealle");
    const ObjectId toBorder = placeFireball(field(), {660, 50}, "oikealle");
    const ObjectId explosion = place(field(), Kind::Explosion, {40, 20});  // under the new head
    // Enters the fireball handler in the middle of Timer1Timer, on the same field. Whatever the
    // movement tick looked up before a box may have moved or gone by the time the box closes.
    port.whileBoxOpen = [this] { game.TuliPalloTimerTimer(); };
    play(19);
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.Timer1Timer();
    // The new-game box and the load dialog: two fireball ticks. The second one,
    // inside the dialog, shatters the brick; the movement tick then ends.
    const auto load = std::find(port.calls.begin(), port.calls.end(), "runLoadCommand");
    ASSERT_NE(load, port.calls.end());
    // Nothing but the explosion's read follows the load command: after a death the movement tick
    // writes no length, whereas after a win it does.
    EXPECT_EQ((Calls{load + 1, port.calls.end()}), (Calls{ExplosionFile}));
    EXPECT_TRUE(callsStartingWith("setLengthText").empty());
    EXPECT_FALSE(field().contains(toBorder));
    EXPECT_FALSE(field().contains(explosion));
    EXPECT_EQ(field().tag(toBrick), Kind::SpentFireball);
    EXPECT_EQ(field().tag(brick), Kind::Explosion);
    // The fresh worm is laid between the two fireball ticks, and the second leaves it whole.
    EXPECT_EQ(testing::wormCells(field(), 3), (std::vector<Point>{{40, 20}, {30, 20}, {20, 20}}));
    EXPECT_EQ(field().countOfKind(Kind::Segment), 3u);
}

TEST_F(FireballTick, FireballTicksDuringTheWinBoxesDoNotDisturbTheMovementTick) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    const ObjectId ball = placeFireball(field(), {100, 300}, "oikealle");
    const ObjectId apple = place(field(), Kind::Apple, {500, 500});
    port.whileBoxOpen = [this] { game.TuliPalloTimerTimer(); };
    // The load command puts a new field in place while fireballs fly.
    port.onLoadCommand = [this] {
        // Segments are spared because the new game has already laid the fresh worm when the load
        // command runs.
        for (ObjectId id : field().idsNewestFirst())
            if (field().tag(id) != Kind::Segment) field().remove(id);
        place(field(), Kind::Candy, {50, 50});
    };
    // A worm of 3 with a win length of 3 wins at the first movement tick.
    play(3);
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.Timer1Timer();
    // The length is written once and last, after the boxes, from the state the new game left. The
    // final size of 4 is three new segments and the candy, so the rest of the tick put nothing of
    // the old field back.
    EXPECT_EQ(callsStartingWith("setLengthText"), (Calls{"setLengthText 3 / 3"}));
    EXPECT_EQ(port.calls.back(), "setLengthText 3 / 3");
    EXPECT_FALSE(field().contains(ball));
    EXPECT_FALSE(field().contains(apple));
    EXPECT_EQ(field().countOfKind(Kind::Candy), 1u);
    EXPECT_EQ(field().size(), 4u);
}

TEST_F(FireballTick, TheFireballMovesOnceForEveryBoxTheMovementTickOpens) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    const ObjectId ball = placeFireball(field(), {100, 300}, "oikealle");
    port.whileBoxOpen = [this] { game.TuliPalloTimerTimer(); };
    play(3);
    port.newGameAnswers = {NewGameAnswer::Retry};
    game.Timer1Timer();  // the win box, the new-game box, the load dialog
    // Three boxes give three steps of 10, from 100 to 130. A death opens no win box and would give
    // two, to 120.
    EXPECT_EQ(field().position(ball), (Point{130, 300}));
}

}  // namespace
}  // namespace kiemurala
