/*
 * Checks how a game is created, started, lost, won and begun again, mostly by comparing the port's
 * log with the exact calls expected. AloitaPeli copies the win length and turns the window to
 * play; Timer1Timer then moves the worm, and a death or a win leads to the question that UusiPeli
 * asks, where Retry lays a new worm and offers the load and Cancel closes the window. Tests set
 * the shared state and field directly and give the answer beforehand, because it is asked for
 * inside the call. Order is part of what is tested, so moving a step can fail a test though the
 * end state is the same.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/Direction.h"
#include "model/Kind.h"
#include "play/HandlerError.h"
#include "play/Messages.h"
#include "support/GameFixture.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::FakePort;
using testing::place;
using testing::placeFireball;

// Logged texts of the worm's sprite reads. A fresh worm logs the head once and the segment twice,
// for the picture is read again for each piece.
const std::string HeadFile = "readSprite Punainen10x10Pää.bmp";
const std::string SegmentFile = "readSprite Punainen10x10Pallo.bmp";

// ---- creation and the start of play -----------------------------------------

TEST(GameCreation, ANewWindowStartsBlankAndFormCreateSetsTheStartingValues) {
    FakePort port;
    Game game(port);
    // A reference and not a copy, so the checks after FormCreate see the state as it stands then.
    const GameState& s = game.state();
    EXPECT_EQ(s.VoittoPituus, 0);
    EXPECT_FALSE(s.VoiKaantya);
    EXPECT_FALSE(s.Aanet);
    EXPECT_EQ(s.Suunta, "");
    EXPECT_EQ(s.AmpumisSuunta, "");
    EXPECT_EQ(s.Pituus, 0);
    EXPECT_EQ(s.Kasvu, 0);

    // FormCreate leaves the win length and the shot direction alone.
    game.state().VoittoPituus = 7;
    game.state().AmpumisSuunta = "alas";
    // Unlike the two values above, this one is reset, from 5 to 0; otherwise play would begin with
    // growth still owed.
    game.state().Kasvu = 5;
    game.FormCreate();
    EXPECT_TRUE(s.Aanet);
    EXPECT_EQ(s.Suunta, "oikealle");
    EXPECT_EQ(s.Pituus, 3);
    EXPECT_EQ(s.Kasvu, 0);
    EXPECT_TRUE(s.VoiKaantya);
    EXPECT_EQ(s.VoittoPituus, 7);
    EXPECT_EQ(s.AmpumisSuunta, "alas");
    EXPECT_TRUE(game.field().empty()) << "the starting field is the window's to make";
}

using StartOfPlay = testing::GameFixture;

TEST_F(StartOfPlay, CopiesTheWinLengthThenSwitchesToPlayInOrder) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "ylös");
    // These differ from what a created window holds, so a reset made by the start of play would
    // show.
    state().VoiKaantya = false;
    state().Kasvu = 2;
    state().AmpumisSuunta = "alas";
    const std::size_t objects = field().size();

    game.AloitaPeli(25, 150);
    // The interval is set before the timer starts, so the first tick already comes at the chosen
    // pace.
    EXPECT_EQ(port.calls, (Calls{"hideEditorControls", "setInterval 150", "showBorder", "startTimer"}));
    EXPECT_EQ(state().VoittoPituus, 25);
    // Everything else is as the editor left it; the length display waits for the first tick.
    EXPECT_EQ(state().Suunta, "ylös");
    EXPECT_FALSE(state().VoiKaantya);
    EXPECT_EQ(state().Kasvu, 2);
    EXPECT_EQ(state().AmpumisSuunta, "alas");
    EXPECT_EQ(state().Pituus, 3);
    EXPECT_EQ(field().size(), objects);
    // Still the old 19 though the win length is now 25, because the start itself writes no length.
    EXPECT_EQ(port.lengthText, "3 / 19");
}

TEST_F(StartOfPlay, TakesAnyWinLengthAndInterval) {
    // The start does not judge its input: zero, negatives and the ends of both ranges go through
    // unchanged, with the same four calls. The win length is signed and the interval unsigned, so
    // 4294967295 must reach the port as it is and not as -1.
    const struct {
        std::int32_t winLength;
        std::uint32_t interval;
    } cases[] = {{0, 0}, {-5, 4294967295u}, {INT_MIN, 2147483648u}, {INT_MAX, 1}};
    for (const auto& c : cases) {
        port.calls.clear();
        game.AloitaPeli(c.winLength, c.interval);
        EXPECT_EQ(state().VoittoPituus, c.winLength);
        EXPECT_EQ(port.interval, c.interval);
        EXPECT_EQ(port.calls.size(), 4u);
    }
}

// ---- death -------------------------------------------------------------------

using Death = testing::GameFixture;

TEST_F(Death, CountsOnlyWhileTheWormIsShorterThanTheWinLength) {
    // A death counts when Pituus is below VoittoPituus: 3 against 4 does, 3 against 3 does not.
    // The comparison has to be signed; taken as unsigned, -1 would be 4294967295 and a length of 3
    // would count as shorter.
    const struct {
        std::int32_t length, winLength;
        bool counts;
    } cases[] = {
        {3, 4, true},   {3, 3, false}, {4, 3, false},       {3, INT_MAX, true}, {18, 19, true},
        {3, -1, false}, {3, 0, false}, {3, INT_MIN, false},  // signed: never below a negative win length
    };
    for (const auto& c : cases) {
        port.calls.clear();
        // Cancel ends the sequence at closeWindow, so no new worm's sprite reads come into the
        // log.
        port.newGameAnswers = {NewGameAnswer::Cancel};
        state().Pituus = c.length;
        state().VoittoPituus = c.winLength;
        // The result tells the caller whether the death took place. When it is false the port is
        // not called at all: the timer is not stopped and no box opens.
        const bool counted = game.Kuolema("KUOLEMA: Osuit tiileen");
        EXPECT_EQ(counted, c.counts) << c.length << " vs " << c.winLength;
        if (c.counts) {
            EXPECT_EQ(port.calls, (Calls{"setColour Black", "playCue Death", "setCaption KUOLEMA: Osuit tiileen",
                                         "stopTimer", "askNewGame", "Cancel", "closeWindow"}));
        } else {
            EXPECT_TRUE(port.calls.empty()) << c.length << " vs " << c.winLength;
        }
    }
}

TEST_F(Death, SoundsOnlyWithCuesOn) {
    // Only the cue drops out with Aanet off; the colour, the caption and the steps after them keep
    // their order.
    state().Aanet = false;
    state().VoittoPituus = 19;
    port.newGameAnswers = {NewGameAnswer::Cancel};
    EXPECT_TRUE(game.Kuolema("KUOLEMA: Osuit ukkoon"));
    EXPECT_EQ(port.calls, (Calls{"setColour Black", "setCaption KUOLEMA: Osuit ukkoon", "stopTimer", "askNewGame",
                                 "Cancel", "closeWindow"}));
    EXPECT_TRUE(port.cues.empty());
}

// ---- the win -----------------------------------------------------------------

using Win = testing::GameFixture;

TEST_F(Win, TurnsPurpleStopsShowsTheBoxThenAsksAndShowsTheNewLength) {
    worm({{100, 100}, {90, 100}, {80, 100}}, "oikealle");
    // Growth of 2 takes the worm from 3 to the win length of 5, one segment a tick. The first tick
    // therefore just shows 4 / 5, and the second wins.
    state().Kasvu = 2;
    play(5);
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.Timer1Timer();
    EXPECT_EQ(port.calls, (Calls{SegmentFile, "setLengthText 4 / 5"}));
    port.calls.clear();

    game.Timer1Timer();
    // The growing segment's sprite is read before the window turns purple, so the length is
    // compared after growing. The length is written at the very end, when the new game has already
    // put Pituus back to 3, and so reads 3 / 5 and not 5 / 5.
    EXPECT_EQ(port.calls, (Calls{SegmentFile, "setColour Purple", "stopTimer", "showWin", "askNewGame", "Retry",
                                 "setColour ButtonFace", "setCaption Kiemurala", HeadFile, SegmentFile, SegmentFile,
                                 "showEditorControls", "hideBorder", "runLoadCommand", "setLengthText 3 / 5"}));
    EXPECT_TRUE(port.cues.empty()) << "the win has no cue";
    EXPECT_EQ(port.lengthText, "3 / 5");
    EXPECT_EQ(state().VoittoPituus, 5);
    EXPECT_EQ(state().Pituus, 3);
}

TEST_F(Win, AWinLengthOfThreeWinsOnTheFirstTick) {
    worm({{40, 20}, {30, 20}, {20, 20}}, "oikealle");
    // The worm is 3 long from the start, so the win does not wait for it to grow.
    play(3);
    port.newGameAnswers = {NewGameAnswer::Cancel};
    game.Timer1Timer();
    EXPECT_EQ(port.colour, WindowColour::Purple);
    EXPECT_TRUE(called("showWin"));
    // A win leaves the caption alone, where a death writes its message there. The purple stays as
    // well, since Cancel restores nothing.
    EXPECT_EQ(port.caption, "Kiemurala");
    EXPECT_TRUE(port.closed);
    EXPECT_FALSE(port.timerRunning);
}

// ---- the new game --------------------------------------------------------------

using NewGame = testing::GameFixture;

TEST_F(NewGame, RetryRestoresTheWindowLaysAFreshWormAndOffersTheLoadLast) {
    auto old = worm({{300, 200}, {300, 210}, {310, 210}, {320, 210}, {320, 200}}, "vasemmalle");
    // Old segments are found by their tag. If the removal followed the worm's names instead, this
    // one would be left behind.
    old.push_back(place(field(), Kind::Segment, {500, 300}));  // a nameless segment goes too
    // Puts the window into play first, so that bringing the controls back and hiding the border
    // are real changes. The colour and caption are then set as a death leaves them.
    game.AloitaPeli(19, 200);
    port.colour = WindowColour::Black;
    port.caption = "KUOLEMA: Osuit omaan häntääsi";
    port.calls.clear();
    port.newGameAnswers = {NewGameAnswer::Retry};

    // What the load command finds when it starts.
    bool loadRan = false;
    // Checked from inside the call, since the state afterwards could not tell whether the load
    // came last. The command must find the new worm, its direction and length, and the editor's
    // window all in place.
    port.onLoadCommand = [&] {
        loadRan = true;
        EXPECT_EQ(state().Suunta, "oikealle");
        EXPECT_EQ(state().Pituus, 3);
        EXPECT_TRUE(port.editorControlsVisible);
        EXPECT_FALSE(port.borderVisible);
        EXPECT_EQ(field().countOfKind(Kind::Segment), 3u);
    };

    game.UusiPeli();
    EXPECT_TRUE(loadRan);
    // The worm's sprites are read before the editor controls come back, so a failed read leaves
    // the window without them.
    EXPECT_EQ(port.calls, (Calls{"askNewGame", "Retry", "setColour ButtonFace", "setCaption Kiemurala", HeadFile,
                                 SegmentFile, SegmentFile, "showEditorControls", "hideBorder", "runLoadCommand"}));
    EXPECT_EQ(port.colour, WindowColour::ButtonFace);
    EXPECT_EQ(port.caption, "Kiemurala");

    for (ObjectId id : old) EXPECT_FALSE(field().contains(id));
    const auto ids = field().idsNewestFirst();
    // The loop and the head check below index up to ids[2], so a wrong count has to end the test
    // here.
    ASSERT_EQ(ids.size(), 3u);
    const struct {
        const char* name;
        Point at;
        Sprite sprite;
    } expected[] = {
        {"Pala1", {40, 20}, Sprite::Head}, {"Pala2", {30, 20}, Sprite::Segment}, {"Pala3", {20, 20}, Sprite::Segment}};
    for (std::size_t k = 0; k < 3; ++k) {
        const ObjectView v = field().view(ids[2 - k]);  // made head first
        EXPECT_EQ(v.Name, expected[k].name);
        EXPECT_EQ(v.Tag, Kind::Segment);
        EXPECT_EQ(v.Left, expected[k].at.x);
        EXPECT_EQ(v.Top, expected[k].at.y);
        EXPECT_EQ(v.Width, 10);
        EXPECT_EQ(v.Height, 10);
        EXPECT_EQ(*v.picture, FakePort::pictureFor(expected[k].sprite)) << expected[k].name;
    }
    EXPECT_EQ(field().head(), ids[2]);
    EXPECT_EQ(field().chainLength(), 3u);
}

TEST_F(NewGame, RetryLeavesTheRestOfTheStateAndEveryOtherObjectAlone) {
    worm({{300, 200}, {300, 210}, {310, 210}, {320, 210}}, "alas");
    // Of the state, a new game sets Suunta and Pituus and leaves the rest. Growth still owed
    // therefore carries over to the fresh worm unless something else clears it before play.
    state().Kasvu = 2;
    state().VoiKaantya = false;
    state().AmpumisSuunta = "ylös";
    state().VoittoPituus = 11;
    state().Aanet = false;
    const ObjectId apple = place(field(), Kind::Apple, {50, 50});
    const ObjectId block = place(field(), Kind::Block, {40, 20});  // under the new head
    const ObjectId flying = placeFireball(field(), {200, 200}, "ylös");
    const ObjectId explosion = place(field(), Kind::Explosion, {210, 200});
    const ObjectId spent = place(field(), Kind::SpentFireball, {220, 200});
    field().setVisible(spent, false);
    // An object that was given no kind, with the tag None at 0,0. Removing the old worm must pass
    // it by like the other kinds.
    const ObjectId nothing = field().create();
    // UusiPeli does not write the length; after a win the movement tick does that once UusiPeli
    // has returned. Called alone, it leaves the old text standing.
    port.lengthText = "4 / 11";
    port.newGameAnswers = {NewGameAnswer::Retry};

    game.UusiPeli();
    EXPECT_EQ(state().Kasvu, 2);
    EXPECT_FALSE(state().VoiKaantya);
    EXPECT_EQ(state().AmpumisSuunta, "ylös");
    EXPECT_EQ(state().VoittoPituus, 11);
    EXPECT_FALSE(state().Aanet);
    EXPECT_EQ(port.lengthText, "4 / 11");
    EXPECT_TRUE(callsStartingWith("setLengthText").empty());

    const struct {
        ObjectId id;
        std::int32_t kind;
        Point at;
    } kept[] = {{apple, Kind::Apple, {50, 50}},           {block, Kind::Block, {40, 20}},
                {flying, Kind::Fireball, {200, 200}},     {explosion, Kind::Explosion, {210, 200}},
                {spent, Kind::SpentFireball, {220, 200}}, {nothing, Kind::None, {0, 0}}};
    for (const auto& k : kept) {
        ASSERT_TRUE(field().contains(k.id)) << "kind " << k.kind;
        EXPECT_EQ(field().tag(k.id), k.kind);
        EXPECT_EQ(field().position(k.id), k.at);
    }
    EXPECT_EQ(field().view(flying).HelpKeyword, "ylös");
    EXPECT_FALSE(field().view(spent).Visible);
    // Six objects kept and three new segments; the four old segments are no longer counted.
    EXPECT_EQ(field().size(), 6u + 3u);
}

TEST_F(NewGame, CancelClosesTheWindowAndChangesNothingElse) {
    worm({{300, 200}, {300, 210}, {310, 210}, {320, 210}}, "alas");
    state().Kasvu = 1;
    place(field(), Kind::Apple, {50, 50});
    // The window is set as a win leaves it, so a Cancel that restored any of it would show.
    port.colour = WindowColour::Purple;
    port.editorControlsVisible = false;
    port.borderVisible = true;
    const auto before = field().idsNewestFirst();
    const auto cells = testing::wormCells(field(), 4);
    port.newGameAnswers = {NewGameAnswer::Cancel};

    game.UusiPeli();
    EXPECT_EQ(port.calls, (Calls{"askNewGame", "Cancel", "closeWindow"}));
    EXPECT_TRUE(port.closed);
    EXPECT_EQ(port.colour, WindowColour::Purple);
    // Comparing ids as well as cells tells an untouched worm from one removed and laid again in
    // the same place.
    EXPECT_EQ(field().idsNewestFirst(), before);
    EXPECT_EQ(testing::wormCells(field(), 4), cells);
    EXPECT_EQ(state().Suunta, "alas");
    EXPECT_EQ(state().Pituus, 4);
    EXPECT_EQ(state().Kasvu, 1);
}

// One missing sprite and how far the new worm gets before its read fails. The failing read is
// listed too, since the attempt is logged before the error box.
struct SpriteFailure {
    Sprite missing;
    std::vector<std::string> reads;  // the sprite reads up to the failure
    // The head's picture is read first, so a missing segment picture strikes only at the second
    // piece, when the head is already finished.
    bool headMade;
};

TEST_F(NewGame, AMissingWormSpriteStopsTheNewGameHalfWay) {
    const SpriteFailure cases[] = {
        {Sprite::Head, {HeadFile}, false},
        {Sprite::Segment, {HeadFile, SegmentFile}, true},
    };
    for (const auto& c : cases) {
        FakePort port;
        Game game(port);
        game.FormCreate();
        // The head is in the last column inside, 660, and FormCreate has set the direction to the
        // right, so one tick takes it to 670 and into the border.
        testing::layWorm(game.field(), {{660, 20}, {650, 20}, {640, 20}, {630, 20}});
        // Set by hand to match the worm just laid, as FormCreate left 3. The 4 also serves the
        // check further down: a completed new game would have put it back to 3.
        game.state().Pituus = 4;
        const ObjectId apple = place(game.field(), Kind::Apple, {100, 100});
        game.AloitaPeli(19, 200);
        port.calls.clear();
        port.missingSprites = {c.missing};
        port.newGameAnswers = {NewGameAnswer::Retry};

        game.Timer1Timer();  // runs into the border
        const std::string file(spriteFileName(c.missing));
        Calls expected{"setColour Black",
                       "playCue Death",
                       "setCaption KUOLEMA: Osuit pelialueen reunaan",
                       "stopTimer",
                       "askNewGame",
                       "Retry",
                       "setColour ButtonFace",
                       "setCaption Kiemurala"};
        expected.insert(expected.end(), c.reads.begin(), c.reads.end());
        expected.push_back("showError Cannot open file " + file);
        // The log ends at the error box. Showing the controls, hiding the border and the load
        // command come after the worm is made, so none of them runs, and the tick writes no length
        // either.
        EXPECT_EQ(port.calls, expected) << file;

        // No way back to the editor: controls hidden, border shown, timer stopped.
        EXPECT_FALSE(port.editorControlsVisible);
        EXPECT_TRUE(port.borderVisible);
        EXPECT_FALSE(port.timerRunning);
        EXPECT_EQ(port.colour, WindowColour::ButtonFace);
        // The rest of the new game did not happen.
        EXPECT_EQ(game.state().Pituus, 4);
        EXPECT_TRUE(game.field().contains(apple));

        // The old worm is gone; the half-made segment stays, nameless and picture-less.
        const ObjectId newest = game.field().idsNewestFirst().front();
        // The piece in the making is the last one created, hence the newest. Its tag is set before
        // the sprite is read, while its name, size and place come after, so it is still 105 by 105
        // at 0,0 where a finished piece is 10 by 10 on its cell.
        const ObjectView half = game.field().view(newest);
        EXPECT_EQ(half.Tag, Kind::Segment);
        EXPECT_TRUE(half.Name.empty());
        EXPECT_EQ(half.Width, 105);
        EXPECT_EQ(half.Height, 105);
        EXPECT_EQ(half.Left, 0);
        EXPECT_EQ(half.Top, 0);
        EXPECT_EQ(*half.picture, nullptr);
        // The four old segments were removed before the first read, so only new ones are counted:
        // the half-made piece, and the head if that was finished.
        EXPECT_EQ(game.field().countOfKind(Kind::Segment), c.headMade ? 2u : 1u);
        EXPECT_EQ(game.field().head().has_value(), c.headMade);
        if (c.headMade) {
            EXPECT_EQ(game.field().position(*game.field().head()), (Point{40, 20}));
        }
        // With the segment picture missing, the half-made piece would have become Pala2, but it
        // gets its name only after its picture.
        EXPECT_FALSE(game.field().findByName("Pala2").has_value());
    }
}

TEST(ErrorBox, AddsAFullStopOnlyWhenMissing) {
    // The first text gains a full stop; the second already has one and comes back unchanged, so a
    // message does not end in two.
    EXPECT_EQ(errorBoxText("Cannot open file x.bmp"), "Cannot open file x.bmp.");
    EXPECT_EQ(errorBoxText("Stream write error."), "Stream write error.");
}

}  // namespace
}  // namespace kiemurala
