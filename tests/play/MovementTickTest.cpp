/*
 * Fires the worm's tick on small hand-laid fields and checks the cells, the owed growth and the
 * exact log of calls on the fake port. A case lays segments head first, puts objects on the cell
 * the head will enter, starts play with a win length and then calls Timer1Timer. Together the
 * expectations fix the order inside a tick: growth is taken first, then come the move, a killing
 * collision, apples, candy and encircled men, and last the win and the length display. Where cases
 * must not affect one another, a loop builds a fresh port and game for each.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/Direction.h"
#include "model/Kind.h"
#include "play/Messages.h"
#include "support/GameFixture.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::place;

// The log entry for reading the segment sprite. It appears once for each segment made, so its
// place in an expected log shows when a segment was created, and its absence shows that nothing
// grew.
const std::string SegmentSpriteRead = "readSprite Punainen10x10Pallo.bmp";

// Builds the log entry for a caption, so that a message can be compared with port.calls. The view
// is copied into a string first because the concatenation joins strings.
std::string captionCall(std::string_view message) {
    return "setCaption " + std::string(message);
}

class MovementTick : public testing::GameFixture {
protected:
    // The worm's cells after the tick, head first.
    std::vector<Point> cells() { return testing::wormCells(field(), state().Pituus); }

    // Records the growth owed each time a cue starts.
    std::vector<std::int32_t> owedAtCues;
    // Must be called before the tick under test. The callback reads Kasvu while the cue is
    // starting, so the recorded number shows whether growth was counted before or after it: the
    // first apple records 1 if counted first and 0 if not.
    void watchCues() {
        port.onCue = [this](Cue) { owedAtCues.push_back(state().Kasvu); };
    }

    // Keeps the caption calls alone, in log order, so a test can check which message was shown
    // without spelling out the rest. A Retry answer adds the plain window title to the list; a
    // Cancel answer does not.
    std::vector<std::string> captions() { return callsStartingWith("setCaption "); }
};

// ---- moving and growing ---------------------------------------------------------

TEST_F(MovementTick, TheStartingWormMovesOneCellAlongItsHeading) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    // Set to false so that finding it true afterwards proves the tick gives the turn back.
    state().VoiKaantya = false;
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(cells(), (std::vector<Point>{{50, 20}, {40, 20}, {30, 20}}));
    EXPECT_TRUE(state().VoiKaantya);
    // A tick with nothing owed, hit or eaten makes a single call, the refresh of the length
    // display.
    EXPECT_EQ(port.calls, (Calls{"setLengthText 3 / 19"}));

    // Each heading steps its own way; the body follows the head's old cells.
    const struct {
        const char* heading;
        Point head;
    } steps[] = {{"alas", {50, 30}}, {"vasemmalle", {40, 30}}, {"ylös", {40, 20}}};
    // The steps build on one another: the head goes from (50, 20) down to (50, 30), left to (40,
    // 30) and up to (40, 20). Reordering the rows would break the expected cells. Down means a
    // larger y.
    for (const auto& s : steps) {
        // Taken before the tick, because the old first and second cells become the new second and
        // third. The old tail's cell drops out.
        const auto before = cells();
        state().Suunta = s.heading;
        game.Timer1Timer();
        EXPECT_EQ(cells(), (std::vector<Point>{s.head, before[0], before[1]})) << s.heading;
    }
}

TEST_F(MovementTick, GrowsOneSegmentPerTickOntoTheOldTailsCell) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    // Three owed segments take three ticks, so the length goes 3, 4, 5, 6 and the fourth tick adds
    // nothing.
    state().Kasvu = 3;
    play(19);

    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 4);
    EXPECT_EQ(state().Kasvu, 2);
    // The head moves on while the new fourth segment takes (20, 20), the cell the tail has just
    // left, so a growing worm gives up no cell.
    EXPECT_EQ(cells(), (std::vector<Point>{{50, 20}, {40, 20}, {30, 20}, {20, 20}}));
    // A new segment is named after the length it brings the worm to. The name matters because
    // segments are looked up by "Pala" and a number, the tail among them.
    const ObjectId fourth = field().findByName("Pala4").value();
    EXPECT_EQ(field().idsNewestFirst().front(), fourth);
    EXPECT_EQ(field().view(fourth).Tag, Kind::Segment);
    EXPECT_EQ(field().view(fourth).Width, 10);
    EXPECT_EQ(*field().view(fourth).picture, testing::FakePort::pictureFor(Sprite::Segment));
    EXPECT_EQ(port.calls, (Calls{SegmentSpriteRead, "setLengthText 4 / 19"}));

    game.Timer1Timer();
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 6);
    EXPECT_EQ(state().Kasvu, 0);
    // Three growing ticks take the head from x = 40 to 70 while the tail end stays at x = 20,
    // which gives six cells without a gap.
    EXPECT_EQ(cells(), (std::vector<Point>{{70, 20}, {60, 20}, {50, 20}, {40, 20}, {30, 20}, {20, 20}}));

    port.calls.clear();
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 6);
    // With nothing owed no sprite is read, so the log shrinks to the length display and the count
    // of segments stays at six.
    EXPECT_EQ(port.calls, (Calls{"setLengthText 6 / 19"}));
    EXPECT_EQ(field().countOfKind(Kind::Segment), 6u);
}

TEST_F(MovementTick, AGrowthSpriteThatCannotBeReadEndsTheTickAndIsTriedAgain) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    state().Kasvu = 2;
    state().VoiKaantya = false;
    play(19);
    // Makes the read of the segment sprite fail, which is the first thing a growing tick needs.
    port.missingSprites = {Sprite::Segment};
    const std::size_t objects = field().size();

    game.Timer1Timer();
    // The error takes the place of the length display: the tick stops at the failed read and does
    // not reach its end.
    EXPECT_EQ(port.calls, (Calls{SegmentSpriteRead, "showError Cannot open file Punainen10x10Pallo.bmp"}));
    EXPECT_EQ(state().Kasvu, 2);
    EXPECT_EQ(state().Pituus, 3);
    // The turn is given back even by a tick that fails, so the player can still steer while the
    // sprite is missing.
    EXPECT_TRUE(state().VoiKaantya);
    EXPECT_EQ(field().size(), objects) << "no half-made segment is left behind";
    EXPECT_EQ(cells(), (std::vector<Point>{{40, 20}, {30, 20}, {20, 20}})) << "the worm did not move";
    EXPECT_TRUE(port.timerRunning);

    // Once the sprite can be read, the next tick carries on from the same state: the owed 2
    // becomes 1 and the length 3 becomes 4, just as if the failed tick had not happened.
    port.missingSprites.clear();
    port.calls.clear();
    game.Timer1Timer();
    EXPECT_EQ(state().Kasvu, 1);
    EXPECT_EQ(state().Pituus, 4);
    EXPECT_EQ(cells(), (std::vector<Point>{{50, 20}, {40, 20}, {30, 20}, {20, 20}}));
    EXPECT_EQ(port.calls, (Calls{SegmentSpriteRead, "setLengthText 4 / 19"}));
}

// ---- the border ----------------------------------------------------------------------

TEST_F(MovementTick, TheHeadDiesOnlyWhenItLeavesTheField) {
    // The head is given as it stands before the tick, and each pair of rows straddles one edge.
    // From x = 650 the head goes to 660 and lives; from 660 it goes to 670 and dies. The outermost
    // living cells are therefore x = 10 and 660, y = 10 and 400.
    const struct {
        const char* heading;
        Point head;
        bool dies;
    } cases[] = {
        {"oikealle", {650, 200}, false}, {"oikealle", {660, 200}, true}, {"vasemmalle", {20, 200}, false},
        {"vasemmalle", {10, 200}, true}, {"ylös", {200, 20}, false},     {"ylös", {200, 10}, true},
        {"alas", {200, 390}, false},     {"alas", {200, 400}, true},
    };
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        // One step in the heading, subtracted once and twice to lay the body straight behind the
        // head. For "oikealle" from (650, 200) the body lies at (640, 200) and (630, 200), so the
        // head cannot meet it.
        const Point back = Direction::step(c.heading);
        testing::layWorm(
            game.field(),
            {c.head, {c.head.x - back.x, c.head.y - back.y}, {c.head.x - 2 * back.x, c.head.y - 2 * back.y}});
        game.state().Suunta = c.heading;
        // The win length has to be above the worm's 3 segments, since a worm that has reached it
        // no longer dies.
        game.AloitaPeli(19, 200);
        // Drops the calls made while setting up, so that the indices and whole-log comparisons
        // below count from the tick itself.
        port.calls.clear();
        port.newGameAnswers = {NewGameAnswer::Retry};

        game.Timer1Timer();
        SCOPED_TRACE(std::string(c.heading) + " from " + std::to_string(c.head.x) + "," + std::to_string(c.head.y));
        if (c.dies) {
            // The colour and the death cue come before the caption, so the message is the third
            // entry. The assertion stops the case before an index past the end.
            ASSERT_GE(port.calls.size(), 3u);
            EXPECT_EQ(port.calls[2], captionCall(Text::DeathBorder));
            // The tick ends with the new game: the load command is the last thing it did.
            EXPECT_EQ(port.calls.back(), "runLoadCommand");
        } else {
            EXPECT_EQ(port.calls, (Calls{"setLengthText 3 / 19"}));
            EXPECT_EQ(game.field().position(*game.field().head()), c.head + back);
        }
    }
}

// ---- collisions ------------------------------------------------------------------

TEST_F(MovementTick, WhatLiesOnTheHeadsCellDecidesTheDeathMessage) {
    // Creation order does not choose the message. A block beats a brick whichever was made first,
    // a block beats a man, and a man beats a brick that is older than he is. Food on the same cell
    // protects from nothing, and fireballs, explosions and objects without a kind are harmless.
    const struct {
        const char* what;
        std::vector<std::int32_t> kinds;  // made in this order on the head's next cell
        std::string_view message;         // empty: the worm lives
    } cases[] = {
        {"block", {Kind::Block}, Text::DeathBlock},
        {"brick", {Kind::Brick}, Text::DeathBrick},
        {"man", {Kind::Man}, Text::DeathMan},
        {"block and brick", {Kind::Block, Kind::Brick}, Text::DeathBlock},
        {"brick and block", {Kind::Brick, Kind::Block}, Text::DeathBlock},
        {"brick and man", {Kind::Brick, Kind::Man}, Text::DeathMan},
        {"man and block", {Kind::Man, Kind::Block}, Text::DeathBlock},
        {"apple and block", {Kind::Apple, Kind::Block}, Text::DeathBlock},
        {"candy and brick", {Kind::Candy, Kind::Brick}, Text::DeathBrick},
        {"fireball", {Kind::Fireball}, {}},
        {"explosion", {Kind::Explosion}, {}},
        {"spent fireball", {Kind::SpentFireball}, {}},
        {"no kind", {Kind::None}, {}},
    };
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        // Suunta is left as a new game has it, which takes the head from (100, 100) to (110, 100),
        // where the objects lie.
        testing::layWorm(game.field(), {{100, 100}, {90, 100}, {80, 100}});
        std::vector<ObjectId> there;
        for (std::int32_t kind : c.kinds) there.push_back(place(game.field(), kind, {110, 100}));
        game.AloitaPeli(19, 200);
        port.calls.clear();
        // Cancel closes the window without building a new worm, so the field can still be examined
        // as the tick left it.
        port.newGameAnswers = {NewGameAnswer::Cancel};

        game.Timer1Timer();
        if (c.message.empty()) {
            EXPECT_EQ(port.calls, (Calls{"setLengthText 3 / 19"})) << c.what;
        } else {
            // The whole death sequence. No length display follows, because a tick that killed goes
            // no further than the new-game question and its answer.
            EXPECT_EQ(port.calls, (Calls{"setColour Black", "playCue Death", captionCall(c.message), "stopTimer",
                                         "askNewGame", "Cancel", "closeWindow"}))
                << c.what;
        }
        // Nothing on the cell is eaten in a tick that killed, nor removed by passing.
        for (ObjectId id : there) EXPECT_TRUE(game.field().contains(id)) << c.what;
        // The rows with an apple or candy beside a deadly object matter here: the collision is
        // decided before eating, so nothing is added.
        EXPECT_EQ(game.state().Kasvu, 0) << c.what;
    }
}

TEST_F(MovementTick, RunningIntoItsOwnBodyComesBeforeABlock) {
    // A hook: the head turns down onto its own body.
    worm({{100, 100}, {110, 100}, {110, 110}, {100, 110}, {90, 110}, {80, 110}}, "alas");
    place(field(), Kind::Block, {100, 110});
    play(19);
    port.newGameAnswers = {NewGameAnswer::Cancel};
    game.Timer1Timer();
    // One caption, although the block lies on the same cell: the own-body test ends the tick
    // before the block can be reported.
    EXPECT_EQ(captions(), (Calls{captionCall(Text::DeathOwnTail)}));
}

TEST_F(MovementTick, TheCellTheTailLeavesIsFreeUnlessTheWormGrows) {
    // With 0 owed the tail moves from (100, 110) to (110, 110) just as the head arrives, and the
    // worm lives. With 1 owed a fifth segment is put on (100, 110), the head lands on it and the
    // worm dies. Collisions are thus judged on the cells after the whole body has moved.
    for (const std::int32_t owed : {0, 1}) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        // A square: the head turns down into the tail's cell.
        testing::layWorm(game.field(), {{100, 100}, {110, 100}, {110, 110}, {100, 110}});
        // The length has to be set by hand when the laid worm is not three segments long, because
        // the game goes by Pituus.
        game.state().Pituus = 4;
        game.state().Suunta = "alas";
        game.state().Kasvu = owed;
        game.AloitaPeli(19, 200);
        port.calls.clear();
        port.newGameAnswers = {NewGameAnswer::Cancel};
        game.Timer1Timer();
        if (owed == 0) {
            EXPECT_EQ(port.calls, (Calls{"setLengthText 4 / 19"}));
            EXPECT_EQ(testing::wormCells(game.field(), 4),
                      (std::vector<Point>{{100, 110}, {100, 100}, {110, 100}, {110, 110}}));
        } else {
            EXPECT_EQ(port.caption, Text::DeathOwnTail);
        }
    }
}

// ---- eating ---------------------------------------------------------------------

TEST_F(MovementTick, ApplesAndCandyOnTheHeadsCellAreEatenEachWithItsCue) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    const ObjectId a1 = place(field(), Kind::Apple, {110, 100});
    // Placed between the two apples so that the recorded numbers can tell eating by kind from
    // eating by age.
    const ObjectId candy = place(field(), Kind::Candy, {110, 100});
    const ObjectId a2 = place(field(), Kind::Apple, {110, 100});
    // One cell below the head's new cell. It stays, which shows that food must lie exactly on the
    // head's cell.
    const ObjectId elsewhere = place(field(), Kind::Apple, {110, 110});
    watchCues();
    play(19);

    game.Timer1Timer();
    EXPECT_EQ(state().Kasvu, 1 + 1 + 3);
    // An apple is worth 1 and a candy 3. Eating in order of creation would give 1, 4, 5, and
    // newest first 1, 4, 5 as well, so 1, 2, 5 proves that both apples go before the candy.
    EXPECT_EQ(owedAtCues, (std::vector<std::int32_t>{1, 2, 5})) << "apples first, each counted before its cue";
    EXPECT_EQ(port.calls, (Calls{"playCue Eat", "playCue Eat", "playCue Eat", "setLengthText 3 / 19"}));
    for (ObjectId id : {a1, a2, candy}) EXPECT_FALSE(field().contains(id));
    EXPECT_TRUE(field().contains(elsewhere));

    // The growth shows from the next tick on.
    EXPECT_EQ(state().Pituus, 3);
    // Growth is taken at the start of a tick, before eating, so what was eaten in one tick can
    // first lengthen the worm in the next.
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 4);
}

TEST_F(MovementTick, EatingIsSilentWithCuesOff) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    place(field(), Kind::Candy, {110, 100});
    // Switches off the cue but not its cause: the candy still adds its 3.
    state().Aanet = false;
    play(19);
    game.Timer1Timer();
    EXPECT_EQ(state().Kasvu, 3);
    EXPECT_TRUE(port.cues.empty());
}

TEST_F(MovementTick, AtTheWinLengthNothingKillsButEverythingIsStillEaten) {
    // Death is possible while the length is below the win length, and winning needs the two to be
    // equal. At 3 of 3 the worm wins, at 4 of 3 it has passed the point and plays on, and at 5 of
    // -1 it can neither die nor win.
    const struct {
        std::int32_t length, winLength;
        bool wins;
    } cases[] = {{3, 3, true}, {4, 3, false}, {5, -1, false}};
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        std::vector<Point> cells{{100, 100}};
        for (int k = 1; k < c.length; ++k) cells.push_back({100 - 10 * k, 100});
        testing::layWorm(game.field(), cells);
        game.state().Pituus = c.length;
        std::vector<ObjectId> deadly;
        for (std::int32_t kind : {Kind::Block, Kind::Brick, Kind::Man})
            deadly.push_back(place(game.field(), kind, {110, 100}));
        place(game.field(), Kind::Apple, {110, 100});
        place(game.field(), Kind::Apple, {110, 100});
        place(game.field(), Kind::Candy, {110, 100});
        game.AloitaPeli(c.winLength, 200);
        port.calls.clear();
        // For the winning row, Retry would set the colour back and write a caption, which would
        // spoil the two checks on them below.
        port.newGameAnswers = {NewGameAnswer::Cancel};

        game.Timer1Timer();
        SCOPED_TRACE("length " + std::to_string(c.length) + " win length " + std::to_string(c.winLength));
        // Two apples and a candy give 1 + 1 + 3. The three deadly objects on the same cell neither
        // stop the eating nor disappear.
        EXPECT_EQ(game.state().Kasvu, 5);
        EXPECT_EQ(port.cues, (std::vector<Cue>{Cue::Eat, Cue::Eat, Cue::Eat}));
        EXPECT_EQ(game.field().countOfKind(Kind::Apple) + game.field().countOfKind(Kind::Candy), 0u);
        for (ObjectId id : deadly) EXPECT_TRUE(game.field().contains(id));
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. No caption means that no death message was shown.
        for (const auto& call : port.calls) EXPECT_EQ(call.rfind("setCaption", 0), std::string::npos) << call;
        EXPECT_EQ(port.colour, c.wins ? WindowColour::Purple : WindowColour::ButtonFace);
        if (!c.wins) {
            EXPECT_EQ(port.lengthText, std::to_string(c.length) + " / " + std::to_string(c.winLength));
        }
    }
}

TEST_F(MovementTick, TheTickThatReachesTheWinLengthIgnoresItsCollisionAndWins) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    // The one owed segment brings the length from 3 to 4 at the start of the tick. By the time the
    // block is looked at, the win length is reached and it no longer kills.
    state().Kasvu = 1;
    state().VoiKaantya = false;
    place(field(), Kind::Block, {110, 100});
    place(field(), Kind::Candy, {110, 100});
    place(field(), Kind::Apple, {110, 100});
    watchCues();
    play(4);
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.Timer1Timer();
    // Unlike a death, a win does not end the tick. After Retry has built the new worm from a head
    // and two segments, the tick goes on to the length display and shows the new length, 3,
    // against the old win length, 4.
    EXPECT_EQ(port.calls, (Calls{SegmentSpriteRead, "playCue Eat", "playCue Eat", "setColour Purple", "stopTimer", "showWin",
                                 "askNewGame", "Retry", "setColour ButtonFace", "setCaption Kiemurala",
                                 "readSprite Punainen10x10Pää.bmp", SegmentSpriteRead, SegmentSpriteRead, "showEditorControls",
                                 "hideBorder", "runLoadCommand", "setLengthText 3 / 4"}));
    // The owed 1 falls to 0, the apple makes it 1 and the candy 4. If eating came before growth
    // the cues would see 2 and 5.
    EXPECT_EQ(owedAtCues, (std::vector<std::int32_t>{1, 4})) << "growth is taken before anything is eaten";
    EXPECT_EQ(state().Kasvu, 4) << "owed growth outlives the game";
    EXPECT_TRUE(state().VoiKaantya);
}

TEST_F(MovementTick, WinLengthsBelowThreeNeverWinAndNothingKills) {
    // A three-segment worm is past each of these lengths from the start, so it cannot die, and
    // since growth only takes it further away it cannot win. INT_MIN also covers a comparison done
    // by subtraction, where 3 - INT_MIN would not fit in an int.
    for (const std::int32_t winLength : {2, 1, 0, -1, INT_MIN}) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        testing::layWorm(game.field(), {{40, 20}, {30, 20}, {20, 20}});
        const ObjectId block = place(game.field(), Kind::Block, {100, 20});
        game.AloitaPeli(winLength, 200);
        port.calls.clear();

        // The head crosses the block at x = 100 on tick 6 and the last living cell, x = 660, on
        // tick 62. After 80 ticks it is at 40 + 800 = 840, far outside the field.
        for (int tick = 0; tick < 80; ++tick) game.Timer1Timer();
        EXPECT_EQ(game.field().position(*game.field().head()), (Point{840, 20})) << winLength;
        EXPECT_TRUE(port.timerRunning) << winLength;
        EXPECT_EQ(port.calls.size(), 80u) << "only the length display, every tick";
        EXPECT_EQ(port.lengthText, "3 / " + std::to_string(winLength));
        EXPECT_TRUE(game.field().contains(block));
    }
}

TEST_F(MovementTick, GrowthOwedWhenTheGameEndsCarriesIntoTheNextOne) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    place(field(), Kind::Candy, {110, 100});
    // One cell beyond the candy, so the worm dies on the very next tick, with part of the candy's
    // growth still unpaid.
    place(field(), Kind::Block, {120, 100});
    play(19);
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.Timer1Timer();  // the candy
    EXPECT_EQ(state().Kasvu, 3);
    game.Timer1Timer();  // one segment grows, then the block
    EXPECT_EQ(port.caption, "Kiemurala");
    // The death message has to be looked for in the log, because the restart has already put the
    // plain title back as the current caption.
    EXPECT_TRUE(called(captionCall(Text::DeathBlock)));
    EXPECT_EQ(state().Pituus, 3);
    // The candy gave 3 and the second tick used 1 before the block killed. The restart resets the
    // length to 3 but leaves the remaining 2 owed.
    EXPECT_EQ(state().Kasvu, 2);

    play(19);
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 4);
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 5);
    game.Timer1Timer();
    EXPECT_EQ(state().Pituus, 5);
    // In the new game the first two ticks grow and keep the tail at x = 20; the third does not
    // grow, so the tail moves up to 30 while the head reaches 40 + 30 = 70.
    EXPECT_EQ(cells(), (std::vector<Point>{{70, 20}, {60, 20}, {50, 20}, {40, 20}, {30, 20}}));
}

// ---- encircled men -------------------------------------------------------------------

constexpr Point EncircledManCell{100, 100};

// The eight neighbours of the man, going round from below-left to above-left.
const std::vector<Point> RingFromLeft{{90, 100},  {90, 110}, {100, 110}, {110, 110},
                                      {110, 100}, {110, 90}, {100, 90},  {90, 90}};

TEST_F(MovementTick, AManIsEatenWhenAllEightNeighbourCellsHoldSegments) {
    // The ring is judged after the move. In the second row the head goes to (80, 100), the eight
    // segments behind it take the eight neighbour cells and the ninth leaves (80, 90). In the
    // first row the head itself fills (90, 100), so head and body count alike.
    const struct {
        const char* what;
        std::vector<Point> worm;
        const char* heading;
        bool eaten;
    } cases[] = {
        // The head closes the ring on its last open cell.
        {"eight segments, the head closes it",
         {{90, 110}, {100, 110}, {110, 110}, {110, 100}, {110, 90}, {100, 90}, {90, 90}, {80, 90}},
         "ylös",
         true},
        // The head steps away from the man; the body keeps the ring.
        {"nine segments, the head away",
         {{90, 100}, {90, 110}, {100, 110}, {110, 110}, {110, 100}, {110, 90}, {100, 90}, {90, 90}, {80, 90}},
         "vasemmalle",
         true},
        // Same, one segment shorter: the tail leaves (90, 90), seven of eight.
        {"eight segments, the head away", RingFromLeft, "vasemmalle", false},
    };
    for (const auto& c : cases) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        const ObjectId man = place(game.field(), Kind::Man, EncircledManCell);
        testing::layWorm(game.field(), c.worm);
        const auto length = static_cast<std::int32_t>(c.worm.size());
        game.state().Pituus = length;
        game.state().Suunta = c.heading;
        game.AloitaPeli(19, 200);
        port.calls.clear();

        game.Timer1Timer();
        EXPECT_EQ(game.field().contains(man), !c.eaten) << c.what;
        // An encircled man is worth 2.
        EXPECT_EQ(game.state().Kasvu, c.eaten ? 2 : 0) << c.what;
        EXPECT_EQ(port.cues.size(), c.eaten ? 1u : 0u) << c.what;
        // The eating tick still tests the win and shows the length.
        EXPECT_EQ(port.calls.back(), "setLengthText " + std::to_string(length) + " / 19") << c.what;
    }
}

TEST_F(MovementTick, AnEncircledMansCueStartsBeforeHisGrowthIsCounted) {
    // A copy, because the shared ring is const and the worm here needs a ninth segment to keep the
    // ring shut once the head has left it.
    auto cells = RingFromLeft;
    cells.push_back({80, 90});
    worm(cells, "vasemmalle");
    place(field(), Kind::Man, EncircledManCell);
    place(field(), Kind::Apple, {80, 100});  // where the head goes
    watchCues();
    state().Aanet = true;
    play(19);
    game.Timer1Timer();
    // The apple is counted before its cue, giving 1. The man's cue starts while the growth is
    // still 1 and his 2 is added afterwards; counting him first would have recorded 3.
    EXPECT_EQ(owedAtCues, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(state().Kasvu, 3);
}

TEST_F(MovementTick, AManOnTheHeadsCellKillsBeforeEncirclingIsLookedAt) {
    auto cells = RingFromLeft;
    cells.push_back({80, 90});
    // The head moves from (90, 100) onto the man while the body fills all eight cells around him,
    // so he could both kill and be eaten. With 19 the length of 9 is still below the win length
    // and the collision decides; with 5 collisions are off and the ring decides.
    for (const std::int32_t winLength : {19, 5}) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        const ObjectId man = place(game.field(), Kind::Man, EncircledManCell);
        testing::layWorm(game.field(), cells);
        game.state().Pituus = 9;
        game.AloitaPeli(winLength, 200);  // heading right, onto the man
        port.calls.clear();
        port.newGameAnswers = {NewGameAnswer::Cancel};
        game.Timer1Timer();
        if (winLength == 19) {
            EXPECT_EQ(port.caption, Text::DeathMan);
            EXPECT_TRUE(game.field().contains(man));
            EXPECT_EQ(game.state().Kasvu, 0);
        } else {
            // Too long to die: the man under the head is encircled by the body and eaten.
            EXPECT_FALSE(game.field().contains(man));
            EXPECT_EQ(game.state().Kasvu, 2);
            EXPECT_EQ(port.lengthText, "9 / 5");
        }
    }
}

TEST_F(MovementTick, OfTwoEncircledMenOnlyTheNewerIsEatenAndTheOtherNextTick) {
    // A 3 x 5 block of segments around two men at (100, 100) and (120, 100).
    const std::vector<Point> body{{90, 100}, {90, 110}, {100, 110}, {110, 110}, {120, 110}, {130, 110}, {130, 100},
                                  {130, 90}, {120, 90}, {110, 90},  {100, 90},  {90, 90},   {110, 100}, {200, 200}};
    // Swapping which man is made first shows that age decides who is eaten, not position.
    for (const bool leftFirst : {true, false}) {
        testing::FakePort port;
        Game game(port);
        game.FormCreate();
        const ObjectId older = place(game.field(), Kind::Man, leftFirst ? Point{100, 100} : Point{120, 100});
        const ObjectId newer = place(game.field(), Kind::Man, leftFirst ? Point{120, 100} : Point{100, 100});
        testing::layWorm(game.field(), body);
        game.state().Pituus = 14;
        game.state().Suunta = "vasemmalle";
        game.AloitaPeli(19, 200);

        game.Timer1Timer();
        EXPECT_FALSE(game.field().contains(newer)) << leftFirst;
        EXPECT_TRUE(game.field().contains(older)) << leftFirst;
        EXPECT_EQ(game.state().Kasvu, 2);

        game.Timer1Timer();  // grows, so the tail keeps its cell and the ring holds
        EXPECT_FALSE(game.field().contains(older)) << leftFirst;
        EXPECT_EQ(game.state().Pituus, 15);
        // The first man left 2 owed; the second tick uses 1 to grow and adds 2 for the other man,
        // which makes 3.
        EXPECT_EQ(game.state().Kasvu, 3);
    }
}

TEST_F(MovementTick, EatingAManOnTheWinLengthStillWins) {
    auto cells = RingFromLeft;
    cells.push_back({80, 90});
    worm(cells, "vasemmalle");
    place(field(), Kind::Man, EncircledManCell);
    play(9);
    port.newGameAnswers = {NewGameAnswer::Retry};
    game.Timer1Timer();
    // The comparison below steps four entries into the log, so a shorter log must stop the test
    // here.
    ASSERT_GE(port.calls.size(), 4u);
    // The win is tested after the man has been eaten, so his cue comes first and eating him does
    // not end the tick.
    EXPECT_EQ((Calls{port.calls.begin(), port.calls.begin() + 4}),
              (Calls{"playCue Eat", "setColour Purple", "stopTimer", "showWin"}));
    EXPECT_EQ(port.calls.back(), "setLengthText 3 / 9");
}

}  // namespace
}  // namespace kiemurala
