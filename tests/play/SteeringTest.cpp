/*
 * Feeds characters to FormKeyPress and checks what each does to the heading, to the free turn and
 * to the fireballs on the field. A steering key uses up the turn even when it is refused, a shot
 * needs the turn but leaves it free, and the worm's tick gives it back. A shot takes its direction
 * from the last two segments, not from the heading, and remembers it in AmpumisSuunta. The later
 * tests also run TuliPalloTimerTimer, which moves fireballs and clears away what is left of their
 * hits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Kind.h"
#include "support/GameFixture.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::place;

// The log entry for reading the fireball sprite. It stands for a shot that really began to make
// its object, with or without a cue.
const std::string FireballFile = "readSprite tulipallo10x10.bmp";

class Steering : public testing::GameFixture {
protected:
    // Each test starts with these three segments and nothing else, which is why a field size of 3
    // means that no object was added.
    void SetUp() override {
        GameFixture::SetUp();
        worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    }
    // Newest first, so after several shots front() is the latest one.
    std::vector<ObjectId> fireballs() { return field().ofKindNewestFirst(Kind::Fireball); }
};

std::string keyName(char key) {
    // Where char is signed, '\xe4' is negative. Without the cast it would be printed as code -28
    // instead of 228.
    const auto code = static_cast<unsigned char>(key);
    // The range starts just after the space and stops before the delete character, so a space
    // reads "code 32" and '4' reads "'4'".
    return code >= 0x21 && code < 0x7F ? std::string("'") + key + "'" : "code " + std::to_string(code);
}

TEST_F(Steering, EachCharacterDoesItsOwnThingWhileTheTurnIsFree) {
    const struct {
        const char* before;
        char key;
        const char* after;
        // True when the turn is still free after the key. It says nothing about the direction
        // left.
        bool turnLeft;
        std::size_t fireballs;
    } cases[] = {
        {"oikealle", '6', "oikealle", false, 0},  // the heading it has: the turn is used up all the same
        {"oikealle", '4', "oikealle", false, 0},  // never straight back
        {"oikealle", '2', "alas", false, 0},
        {"oikealle", '8', "ylös", false, 0},
        {"vasemmalle", '6', "vasemmalle", false, 0},
        {"vasemmalle", '4', "vasemmalle", false, 0},
        {"vasemmalle", '8', "ylös", false, 0},
        {"alas", '8', "alas", false, 0},
        {"alas", '4', "vasemmalle", false, 0},
        {"alas", '6', "oikealle", false, 0},
        {"ylös", '2', "ylös", false, 0},
        {"ylös", '6', "oikealle", false, 0},
        {"ylös", '4', "vasemmalle", false, 0},
        {"", '4', "vasemmalle", false, 0},  // no heading yet: nothing to reverse
        {"oikealle", '0', "oikealle", true, 1},
        {"alas", '0', "alas", true, 1},
    };
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        testing::layWorm(game.field(), {{40, 20}, {30, 20}, {20, 20}});
        game.state().Suunta = c.before;
        game.FormKeyPress(c.key);
        SCOPED_TRACE(std::string(c.before) + " then " + keyName(c.key));
        EXPECT_EQ(game.state().Suunta, c.after);
        EXPECT_EQ(game.state().VoiKaantya, c.turnLeft);
        EXPECT_EQ(game.field().countOfKind(Kind::Fireball), c.fireballs);
        // A key changes the heading but moves nothing; the worm waits for the tick.
        EXPECT_EQ(testing::wormCells(game.field(), 3), (std::vector<Point>{{40, 20}, {30, 20}, {20, 20}}));
    }
}

TEST_F(Steering, EveryOtherCharacterDoesNothing) {
    const char others[] = {'1', '3',  '5',  '7',  '9',  'a',    'A',  'z',    '+',    '-',
                           ' ', '\r', '\n', '\t', '\b', '\x1b', '\0', '\x7f', '\xe4', '\xf6'};
    for (const char key : others) {
        // Run with the turn both free and used, because an ignored key must neither take the turn
        // nor give it back.
        for (const bool free : {true, false}) {
            state().VoiKaantya = free;
            game.FormKeyPress(key);
            EXPECT_EQ(state().VoiKaantya, free) << keyName(key);
            EXPECT_EQ(state().Suunta, "oikealle") << keyName(key);
        }
    }
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(field().size(), 3u);
}

TEST_F(Steering, OnceTheTurnIsUsedEveryKeyWaitsForTheNextTick) {
    game.FormKeyPress('4');  // refused, but it uses the turn
    EXPECT_FALSE(state().VoiKaantya);
    // The shot key is among them: a shot leaves the turn alone but cannot be fired once the turn
    // is gone.
    for (const char key : {'8', '2', '6', '0'}) game.FormKeyPress(key);
    EXPECT_EQ(state().Suunta, "oikealle");
    EXPECT_TRUE(fireballs().empty());
    EXPECT_TRUE(port.calls.empty());

    play(19);
    game.Timer1Timer();
    EXPECT_TRUE(state().VoiKaantya);
    game.FormKeyPress('8');
    game.FormKeyPress('6');  // too late: one turn a tick
    EXPECT_EQ(state().Suunta, "ylös");
    game.Timer1Timer();
    // The first tick goes right from (40, 20) to (50, 20) and the second goes up to (50, 10). Had
    // the late '6' counted, the head would be at (60, 20).
    EXPECT_EQ(head(), (Point{50, 10}));
}

TEST_F(Steering, ShootingLeavesTheTurnFree) {
    game.FormKeyPress('0');
    game.FormKeyPress('0');
    EXPECT_TRUE(state().VoiKaantya);
    game.FormKeyPress('2');
    EXPECT_EQ(state().Suunta, "alas");
    EXPECT_EQ(fireballs().size(), 2u);
}

// ---- shooting ------------------------------------------------------------------------

TEST_F(Steering, TheStartingWormShootsLeftOutOfItsTail) {
    game.FormKeyPress('0');
    // The segment before the tail is at (30, 20), right of the tail at (20, 20), so the shot
    // leaves to the left and starts one cell out, at (10, 20).
    EXPECT_EQ(state().AmpumisSuunta, "vasemmalle");
    ASSERT_EQ(fireballs().size(), 1u);
    const ObjectId ball = fireballs().front();
    EXPECT_EQ(field().idsNewestFirst().front(), ball);
    const ObjectView v = field().view(ball);
    EXPECT_EQ(v.Left, 10);
    EXPECT_EQ(v.Top, 20);
    EXPECT_EQ(v.Width, 10);
    EXPECT_EQ(v.Height, 10);
    // A fireball carries its own flight direction here, so later shots in another direction do not
    // turn it.
    EXPECT_EQ(v.HelpKeyword, "vasemmalle");
    EXPECT_TRUE(v.Name.empty());
    EXPECT_TRUE(v.Visible);
    EXPECT_EQ(*v.picture, testing::FakePort::pictureFor(Sprite::Fireball));
    EXPECT_EQ(port.calls, (Calls{"playCue Shot", FireballFile}));
    EXPECT_EQ(state().Suunta, "oikealle");
}

TEST_F(Steering, TheShotGoesAwayFromTheSegmentBeforeTheTail) {
    const Point tail{100, 100};
    // Four tests are made: previous 10 to the right gives left, 10 to the left gives right, 10
    // below gives up and 10 above gives down. The vertical ones come later and overrule the
    // others, so (110, 110) gives "ylös". The other coordinate is not looked at, which is why
    // (110, 300) still gives "vasemmalle".
    const struct {
        Point previous;
        const char* before;  // the last shot's direction
        const char* after;
        Point ball;
    } cases[] = {
        {{110, 100}, "", "vasemmalle", {90, 100}},
        {{90, 100}, "", "oikealle", {110, 100}},
        // Heading right with the last two stacked up and down: the shot goes across the heading.
        {{100, 110}, "", "ylös", {100, 90}},
        {{100, 90}, "", "alas", {100, 110}},
        // Each test looks at one coordinate; a later test that holds wins.
        {{110, 110}, "", "ylös", {100, 90}},
        {{110, 90}, "", "alas", {100, 110}},
        {{90, 110}, "oikealle", "ylös", {100, 90}},
        {{90, 90}, "", "alas", {100, 110}},
        {{110, 300}, "alas", "vasemmalle", {90, 100}},
        {{-500, 90}, "", "alas", {100, 110}},
        // Not side by side: the last shot's direction stays.
        {{100, 100}, "", "", {0, 0}},
        {{120, 100}, "", "", {0, 0}},
        {{120, 100}, "ylös", "ylös", {100, 90}},
        {{100, 100}, "oikealle", "oikealle", {110, 100}},
    };
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        // The head is kept far away at (300, 300), since only the last two segments should count.
        testing::layWorm(game.field(), {{300, 300}, c.previous, tail});
        game.state().AmpumisSuunta = c.before;
        game.FormKeyPress('0');
        SCOPED_TRACE("previous at " + std::to_string(c.previous.x) + "," + std::to_string(c.previous.y));
        EXPECT_EQ(game.state().AmpumisSuunta, c.after);
        const auto balls = game.field().ofKindNewestFirst(Kind::Fireball);
        ASSERT_EQ(balls.size(), 1u);
        // A kept direction still places the ball one cell from the tail. With no direction at all
        // it stays at the origin.
        EXPECT_EQ(game.field().position(balls.front()), c.ball);
        EXPECT_EQ(game.field().view(balls.front()).HelpKeyword, c.after);
    }
}

TEST_F(Steering, TheTailIsTheSegmentNamedByTheLength) {
    // A length that names no segment: no tail, the direction stays, the shot lies at the origin.
    state().AmpumisSuunta = "alas";
    state().Pituus = 5;
    game.FormKeyPress('0');
    EXPECT_EQ(state().AmpumisSuunta, "alas");
    EXPECT_EQ(field().position(fireballs().front()), (Point{0, 0}));

    // Length 2: "Pala2" is the tail and "Pala1" the segment before it.
    state().Pituus = 2;
    game.FormKeyPress('0');
    EXPECT_EQ(state().AmpumisSuunta, "vasemmalle");
    // "Pala2" is at (30, 20) with "Pala1" to its right, so the shot goes left to (20, 20),
    // although the third segment still lies there.
    EXPECT_EQ(field().position(fireballs().front()), (Point{20, 20}));

    // Length 1: there is no "Pala0"; the tail is the head and the direction stays.
    state().Pituus = 1;
    state().AmpumisSuunta = "ylös";
    game.FormKeyPress('0');
    EXPECT_EQ(state().AmpumisSuunta, "ylös");
    EXPECT_EQ(field().position(fireballs().front()), (Point{40, 10}));
}

TEST_F(Steering, AFirstShotWithoutADirectionLiesAtTheOriginAndIsGoneNextFireballTick) {
    // With both segments on one cell none of the four side tests holds, and no earlier shot has
    // left a direction to fall back on.
    field().setPosition(*field().findByName("Pala3"), {30, 20});  // stacked on Pala2
    game.FormKeyPress('0');
    EXPECT_EQ(state().AmpumisSuunta, "");
    ASSERT_EQ(fireballs().size(), 1u);
    const ObjectView v = field().view(fireballs().front());
    EXPECT_EQ(v.Left, 0);
    EXPECT_EQ(v.Top, 0);
    EXPECT_EQ(v.HelpKeyword, "");
    EXPECT_EQ(v.Tag, Kind::Fireball);

    game.TuliPalloTimerTimer();
    EXPECT_TRUE(fireballs().empty());
    EXPECT_EQ(field().size(), 3u);
}

TEST_F(Steering, TheShotCueStartsBeforeTheFireballExists) {
    std::vector<std::size_t> objectsAtCue;
    port.onCue = [&](Cue cue) {
        EXPECT_EQ(cue, Cue::Shot);
        objectsAtCue.push_back(field().size());
    };
    game.FormKeyPress('0');
    // The three segments alone: the cue starts before the object for the fireball is created.
    EXPECT_EQ(objectsAtCue, (std::vector<std::size_t>{3})) << "not even a kind-less object yet";
    EXPECT_EQ(state().AmpumisSuunta, "vasemmalle") << "the direction is worked out before the cue";
    EXPECT_EQ(port.calls, (Calls{"playCue Shot", FireballFile}));

    port.calls.clear();
    // With cues off the same shot is fired; only the cue call is missing from the log.
    state().Aanet = false;
    game.FormKeyPress('0');
    EXPECT_EQ(port.calls, (Calls{FireballFile}));
    EXPECT_EQ(fireballs().size(), 2u);
}

TEST_F(Steering, AFireballSpriteThatCannotBeReadLeavesAnEmptyObject) {
    port.missingSprites = {Sprite::Fireball};
    const std::size_t objects = field().size();
    game.FormKeyPress('0');
    EXPECT_EQ(port.calls, (Calls{"playCue Shot", FireballFile, "showError Cannot open file tulipallo10x10.bmp"}));
    EXPECT_EQ(state().AmpumisSuunta, "vasemmalle");
    EXPECT_TRUE(state().VoiKaantya);
    EXPECT_EQ(state().Suunta, "oikealle");
    // The object is created before its sprite is read and is not taken back on failure. This
    // differs from a failed growth, which leaves no new object behind.
    ASSERT_EQ(field().size(), objects + 1);
    const ObjectView v = field().view(field().idsNewestFirst().front());
    // Kind, place, size, direction and picture still have a new object's values, because they are
    // set after the sprite has been read. A finished fireball would be 10 x 10.
    EXPECT_EQ(v.Tag, Kind::None);
    EXPECT_EQ(v.Left, 0);
    EXPECT_EQ(v.Top, 0);
    EXPECT_EQ(v.Width, 105);
    EXPECT_EQ(v.Height, 105);
    EXPECT_EQ(v.HelpKeyword, "");
    EXPECT_EQ(*v.picture, nullptr);

    // Nothing moves or removes an object without a kind.
    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().size(), objects + 1);
}

TEST_F(Steering, ThreeShotsBetweenTicksFlyTogetherAndShatterThreeBricksInARow) {
    // A worm heading left: its shots go right, out of the tail at (320, 100).
    for (ObjectId id : field().ofKindNewestFirst(Kind::Segment)) field().remove(id);
    worm({{300, 100}, {310, 100}, {320, 100}}, "vasemmalle");
    const ObjectId b1 = place(field(), Kind::Brick, {340, 100});
    const ObjectId b2 = place(field(), Kind::Brick, {350, 100});
    const ObjectId b3 = place(field(), Kind::Brick, {360, 100});
    const ObjectId beyond = place(field(), Kind::Brick, {370, 100});

    // No tick comes between the shots, so all three start on the same cell, (330, 100), and stay
    // level with one another.
    for (int i = 0; i < 3; ++i) game.FormKeyPress('0');
    const auto balls = fireballs();  // newest first
    ASSERT_EQ(balls.size(), 3u);
    for (ObjectId ball : balls) {
        EXPECT_EQ(field().position(ball), (Point{330, 100}));
        EXPECT_EQ(field().view(ball).HelpKeyword, "oikealle");
    }

    const ObjectId bricks[] = {b1, b2, b3};
    // Each fireball tick moves the flying balls 10 to the right, to x = 340, 350 and 360, which is
    // where the next brick stands. One ball is used up per brick, so the others pass on to the one
    // behind.
    for (std::size_t tick = 0; tick < 3; ++tick) {
        game.TuliPalloTimerTimer();
        SCOPED_TRACE("fireball tick " + std::to_string(tick + 1));
        // The newest fireball still flying takes the brick; the older ones fly on.
        EXPECT_EQ(field().tag(balls[tick]), Kind::SpentFireball);
        EXPECT_FALSE(field().view(balls[tick]).Visible);
        // The brick's own object turns into the explosion and keeps its id, which is why the same
        // id can be checked for removal one tick later.
        EXPECT_EQ(field().tag(bricks[tick]), Kind::Explosion);
        for (std::size_t later = tick + 1; later < 3; ++later) {
            EXPECT_EQ(field().tag(balls[later]), Kind::Fireball);
            EXPECT_EQ(field().position(balls[later]), (Point{340 + 10 * static_cast<std::int32_t>(tick), 100}));
        }
        if (tick > 0) {
            EXPECT_FALSE(field().contains(bricks[tick - 1])) << "last tick's explosion is cleared";
        }
    }
    // A fourth tick clears the last explosion. No ball is flying any more, so the brick at x = 370
    // stays, while the three spent balls remain on the field as hidden objects.
    game.TuliPalloTimerTimer();
    EXPECT_EQ(field().tag(beyond), Kind::Brick);
    EXPECT_EQ(field().countOfKind(Kind::Brick), 1u);
    EXPECT_EQ(field().countOfKind(Kind::Explosion), 0u);
    EXPECT_EQ(field().countOfKind(Kind::SpentFireball), 3u);
    EXPECT_EQ(field().countOfKind(Kind::Fireball), 0u);
}

}  // namespace
}  // namespace kiemurala
