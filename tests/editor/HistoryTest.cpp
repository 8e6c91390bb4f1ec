// Undo and redo: which changes are steps, their order, a game as one step, and
// what a step costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/History.h"
#include "model/Kind.h"
#include "model/StartingField.h"

namespace kiemurala {
namespace {

using Cells = std::map<std::pair<int, int>, std::string>;
using testing::fieldFileText;
using testing::ObjectState;

bool loadCommandRan(const testing::FakePort& port) {
    return std::find(port.calls.begin(), port.calls.end(), "runLoadCommand") != port.calls.end();
}

class Undo : public testing::EditorFixture {
protected:
    std::vector<ObjectState> withKind(bool segments) const {
        std::vector<ObjectState> found;
        for (const ObjectState& s : objects())
            if ((s.tag == Kind::Segment) == segments) found.push_back(s);
        return found;
    }
    std::vector<ObjectState> nonSegments() const { return withKind(false); }
    std::vector<ObjectState> segments() const { return withKind(true); }

    void expectTexts(const std::string& winLength, const std::string& tickInterval) {
        EXPECT_EQ(files.winLengthText, winLength);
        EXPECT_EQ(files.tickIntervalText, tickInterval);
    }

    // "&Valmis!", then the movement tick until the worm dies; Retry brings the
    // fresh worm and the load command, whose dialog takes the next open answer.
    void playUntilDeath(const std::function<void(int tick)>& beforeTick = {}) {
        port.onLoadCommand = [this] { editor.loadAfterGame(); };
        editor.playStarting();
        game.AloitaPeli(19, 200);
        for (int tick = 0; tick < 100; ++tick) {
            if (beforeTick) beforeTick(tick);
            game.Timer1Timer();
            if (loadCommandRan(port)) return;
        }
        FAIL() << "the worm did not die";
    }
};

TEST_F(Undo, TakesPressesBackAndRedoesThemInOrder) {
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    editor.FormMouseDown(25, 15, PaletteKind::Brick);
    editor.FormMouseDown(35, 15, PaletteKind::None);
    const auto all = objects();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(editor.canUndo());
    EXPECT_FALSE(editor.canRedo());

    for (std::size_t left = 2;; --left) {
        editor.undo();
        EXPECT_EQ(objects(), std::vector<ObjectState>(all.begin(), all.begin() + static_cast<long>(left)));
        if (left == 0) break;
    }
    EXPECT_FALSE(editor.canUndo());
    EXPECT_TRUE(editor.canRedo());
    editor.undo();  // nothing left: nothing happens
    EXPECT_TRUE(objects().empty());

    for (std::size_t made = 1; made <= 3; ++made) {
        editor.redo();
        // The same objects under the same ids, in the same order.
        EXPECT_EQ(objects(), std::vector<ObjectState>(all.begin(), all.begin() + static_cast<long>(made)));
    }
    EXPECT_FALSE(editor.canRedo());
    EXPECT_TRUE(port.errors.empty());
}

TEST_F(Undo, ANewChangeAfterAnUndoDropsTheStepsToRedo) {
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    editor.FormMouseDown(25, 15, PaletteKind::Apple);
    editor.FormMouseDown(35, 15, PaletteKind::Apple);
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.history().redoCount(), 2u);
    editor.FormMouseDown(55, 55, PaletteKind::Man);
    EXPECT_FALSE(editor.canRedo());
    editor.redo();
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[1].at, (Point{50, 50}));
    // A press that places nothing is no change and keeps the steps to redo.
    editor.undo();
    editor.FormMouseDown(15, 15, PaletteKind::Man);
    EXPECT_TRUE(editor.canRedo());
}

TEST_F(Undo, HoldsAtLeast200StepsAndForgetsTheOldestBeyond) {
    const std::size_t capacity = editor.history().capacity();
    EXPECT_GE(capacity, 200u);
    const std::size_t presses = capacity + 40;
    for (std::size_t i = 0; i < presses; ++i)
        editor.FormMouseDown(static_cast<std::int32_t>(15 + 10 * (i % 60)),
                             static_cast<std::int32_t>(15 + 10 * (i / 60)), PaletteKind::Candy);
    ASSERT_EQ(objects().size(), presses);
    const auto all = objects();
    EXPECT_EQ(editor.history().undoCount(), capacity);
    while (editor.canUndo()) editor.undo();
    EXPECT_EQ(objects(), std::vector<ObjectState>(all.begin(), all.begin() + 40));
    while (editor.canRedo()) editor.redo();
    EXPECT_EQ(objects(), all);
}

// Full fields loaded one after another: each load holds every object it
// removed and made, so the byte budget, not the step limit, decides how many stay.
TEST_F(Undo, KeepsTheNewestLoadsWithinItsByteBudget) {
    const std::size_t budget = editor.history().byteBudget();
    EXPECT_EQ(budget, std::size_t{16} * 1024 * 1024);
    const char* kinds[] = {"2", "3", "4", "7", "8"};
    auto fullField = [&](std::size_t n) {
        std::map<std::pair<int, int>, std::string> cells;
        for (int column = 1; column <= FieldColumns; ++column)
            for (int row = 1; row <= FieldRows; ++row) cells[{column, row}] = kinds[n % 5];
        return fieldFileText(cells, std::to_string(20 + n), "200");
    };
    std::vector<std::vector<ObjectState>> fields;
    for (std::size_t n = 0; n < 80; ++n) {
        loadText(fullField(n), "full" + std::to_string(n) + ".kmu");
        fields.push_back(objects());
        ASSERT_LE(editor.history().storedBytes(), budget) << "after load " << n;
    }
    // The oldest loads were dropped, far below the step limit.
    const std::size_t kept = editor.history().undoCount();
    EXPECT_LT(kept, fields.size());
    EXPECT_GT(kept, 20u);
    EXPECT_GT(editor.history().storedBytes(), budget - budget / kept - 4096);

    // The newest steps are the ones kept, and undo walks back through them.
    for (std::size_t back = 1; back < kept; ++back) {
        editor.undo();
        ASSERT_EQ(objects(), fields[fields.size() - 1 - back]) << back << " loads back";
        EXPECT_EQ(files.winLengthText, std::to_string(20 + fields.size() - 1 - back));
    }
    // Redo brings them all back, within the budget still.
    while (editor.canRedo()) editor.redo();
    EXPECT_EQ(objects(), fields.back());
    EXPECT_LE(editor.history().storedBytes(), budget);
}

TEST_F(Undo, AClearingIsOneStepOnlyWhenAnsweredYes) {
    createStartingField(field());
    testing::placeFireball(field(), {500, 300}, "ylös");
    const ObjectId spent = testing::place(field(), Kind::SpentFireball, {520, 300});
    field().setVisible(spent, false);
    const auto start = objects();

    files.clearAnswers = {false};
    editor.Button2Click();
    EXPECT_FALSE(editor.canUndo());

    files.clearAnswers = {true};
    editor.Button2Click();
    EXPECT_EQ(objects(), segments());
    editor.undo();
    // Every object back as it was, under its id and in its place in creation order.
    EXPECT_EQ(objects(), start);
    editor.redo();
    EXPECT_EQ(objects(), segments());
    EXPECT_EQ(segments().size(), 3u);
}

TEST_F(Undo, ALoadIsOneStepWithItsObjectsAndItsSettings) {
    createStartingField(field());
    files.winLengthText = "0019";
    files.tickIntervalText = "abc";
    const auto start = objects();
    loadText(fieldFileText({{{1, 1}, "3"}, {{2, 2}, "4"}, {{3, 3}, "5"}, {{66, 40}, "8"}}, "25", "150"));
    const auto loaded = objects();
    ASSERT_EQ(loaded.size(), 3u + 4u);
    expectTexts("25", "150");

    editor.undo();
    EXPECT_EQ(objects(), start);
    expectTexts("0019", "abc");
    editor.redo();
    EXPECT_EQ(objects(), loaded);
    expectTexts("25", "150");
    EXPECT_EQ(editor.history().undoCount(), 1u);
}

TEST_F(Undo, ALoadThatFailsPartWayIsAStepOfWhatItChanged) {
    createStartingField(field());
    const auto start = objects();
    // The tick interval is not a number: only the win length has been set.
    loadText(fieldFileText({{{1, 1}, "3"}}, "25", "x"));
    ASSERT_EQ(port.errors.size(), 1u);
    expectTexts("25", "200");
    EXPECT_EQ(objects(), start);
    editor.undo();
    expectTexts("19", "200");
    EXPECT_EQ(objects(), start);

    // A sprite that cannot be read: the field was cleared and filled up to the failure.
    port.missingSprites = {Sprite::Brick};
    loadText(fieldFileText({{{1, 1}, "3"}, {{2, 2}, "4"}, {{3, 3}, "2"}}, "30", "100"));
    ASSERT_EQ(port.errors.size(), 2u);
    EXPECT_EQ(nonSegments().size(), 2u) << "the block, and the brick left without its kind";
    port.missingSprites.clear();
    editor.undo();
    EXPECT_EQ(objects(), start);
    expectTexts("19", "200");
    // The cancelled load and the failed opening change nothing and are no steps.
    loadText("", "gone.kmu");
    files.files.erase("gone.kmu");
    files.openAnswers = {"gone.kmu"};
    editor.Button4Click();
    EXPECT_FALSE(editor.canUndo());
}

TEST_F(Undo, GoesOnWhereTheFireballTickTookAnObjectMeanwhile) {
    editor.FormMouseDown(15, 15, PaletteKind::Brick);
    editor.FormMouseDown(25, 15, PaletteKind::Brick);
    const auto placed = objects();
    // A fireball shattered the first brick and its explosion is gone.
    field().remove(placed[0].id);
    editor.undo();
    editor.undo();
    EXPECT_TRUE(objects().empty());
    editor.redo();
    EXPECT_EQ(objects(), std::vector<ObjectState>{placed[0]});
    EXPECT_TRUE(port.errors.empty());
}

TEST_F(Undo, ReadsSpritesAgainAndReportsOneThatCannotBeRead) {
    editor.FormMouseDown(15, 15, PaletteKind::Block);
    editor.undo();
    port.calls.clear();
    port.missingSprites = {Sprite::Block};
    editor.redo();
    EXPECT_EQ(port.calls,
              (std::vector<std::string>{"readSprite Palikka10x10.bmp", "showError Cannot open file Palikka10x10.bmp"}));
    // It stays in its cell without a picture or kind, as a press leaves it; the step was redone.
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects()[0].tag, Kind::None);
    EXPECT_FALSE(objects()[0].hasPicture);
    EXPECT_TRUE(editor.canUndo());
    editor.undo();
    EXPECT_TRUE(objects().empty());
}

// The worm runs right from (40, 20), turns down onto an apple and shoots a
// fireball out of its tail, which shatters a brick at (10, 20); a block at
// (50, 60) ends the game.
class GameStep : public Undo {
protected:
    void SetUp() override {
        Undo::SetUp();
        testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
        editor.FormMouseDown(15, 25, PaletteKind::Brick);
        editor.FormMouseDown(55, 35, PaletteKind::Apple);
        editor.FormMouseDown(55, 65, PaletteKind::Block);
        editor.FormMouseDown(305, 305, PaletteKind::Man);
        editor.FormMouseDown(315, 305, PaletteKind::Candy);
        beforePlay = nonSegments();
        stepsBeforePlay = editor.history().undoCount();
    }

    void play() {
        playUntilDeath([this](int tick) {
            if (tick == 1) game.FormKeyPress('2');
            if (tick == 2) game.FormKeyPress('0');
            if (tick >= 2) game.TuliPalloTimerTimer();
        });
    }

    std::vector<ObjectState> beforePlay;
    std::size_t stepsBeforePlay = 0;
};

TEST_F(GameStep, UndoPutsBackEveryObjectButTheWormAsItWasWhenPlayStarted) {
    play();
    ASSERT_TRUE(port.editorControlsVisible);
    const auto worm = segments();
    const auto afterGame = nonSegments();
    ASSERT_EQ(worm.size(), 3u);
    EXPECT_EQ(worm[0].at, (Point{40, 20}));
    EXPECT_EQ(field().countOfKind(Kind::Apple), 0u) << "eaten";
    EXPECT_EQ(field().countOfKind(Kind::Brick), 0u) << "shattered";
    EXPECT_EQ(field().countOfKind(Kind::SpentFireball), 1u);
    EXPECT_EQ(editor.history().undoCount(), stepsBeforePlay + 1);
    EXPECT_EQ(editor.history().last()->kind, StepKind::Game);

    editor.undo();
    EXPECT_EQ(nonSegments(), beforePlay);
    EXPECT_EQ(segments(), worm) << "the fresh worm stays";
    EXPECT_EQ(field().countOfKind(Kind::SpentFireball) + field().countOfKind(Kind::Explosion), 0u);

    editor.redo();
    EXPECT_EQ(nonSegments(), afterGame);
    editor.undo();
    // The steps before the game come next.
    editor.undo();
    EXPECT_EQ(nonSegments(), std::vector<ObjectState>(beforePlay.begin(), beforePlay.end() - 1));
}

TEST_F(GameStep, TheLoadThatEndsAGameIsAStepAfterIt) {
    files.files["next.kmu"] = fieldFileText({{{5, 5}, "7"}}, "30", "120");
    files.openAnswers = {"next.kmu"};
    play();
    ASSERT_EQ(editor.history().undoCount(), stepsBeforePlay + 2);
    EXPECT_EQ(nonSegments().size(), 1u);
    editor.undo();
    expectTexts("19", "200");
    EXPECT_EQ(field().countOfKind(Kind::Apple), 0u) << "the field as the game left it";
    EXPECT_EQ(field().countOfKind(Kind::SpentFireball), 1u);
    editor.undo();
    EXPECT_EQ(nonSegments(), beforePlay);
}

TEST_F(GameStep, NoUndoOrRedoDuringPlay) {
    editor.undo();
    editor.playStarting();
    game.AloitaPeli(19, 200);
    const auto during = objects();
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.canRedo());
    editor.undo();
    editor.redo();
    EXPECT_EQ(objects(), during);
}

// --- What a step costs ---------------------------------------------------------------

// Every cell but one taken by a brick, and the worm.
void fillField(Field& field) {
    for (int column = 1; column <= FieldColumns; ++column)
        for (int row = 3; row <= FieldRows; ++row) testing::place(field, Kind::Brick, {10 * column, 10 * row});
}

std::size_t pressStepBytes(bool fullField) {
    testing::FakePort port;
    Game game(port);
    testing::FakeEditorPort files;
    Editor editor(game, port, files);
    if (fullField) fillField(game.field());
    const std::size_t empty = editor.history().storedBytes();
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    EXPECT_EQ(editor.history().undoCount(), 1u);
    return editor.history().storedBytes() - empty;
}

std::size_t gameStepBytes(bool fullField) {
    testing::FakePort port;
    Game game(port);
    testing::FakeEditorPort files;
    Editor editor(game, port, files);
    game.FormCreate();
    testing::layWorm(game.field(), {{40, 10}, {30, 10}, {20, 10}});
    if (fullField) fillField(game.field());
    testing::place(game.field(), Kind::Apple, {50, 10});
    testing::place(game.field(), Kind::Block, {80, 10});
    port.onLoadCommand = [&] { editor.loadAfterGame(); };
    editor.playStarting();
    game.AloitaPeli(19, 200);
    for (int tick = 0; tick < 10 && !loadCommandRan(port); ++tick) game.Timer1Timer();
    EXPECT_EQ(editor.history().undoCount(), 1u);
    return editor.history().storedBytes();
}

TEST(StepCost, DoesNotGrowWithTheField) {
    const std::size_t press = pressStepBytes(false);
    EXPECT_EQ(pressStepBytes(true), press);
    EXPECT_GT(press, 0u);
    EXPECT_LT(press, 1000u);
    // A game that ate one apple keeps that apple, whatever else lies on the field.
    const std::size_t game = gameStepBytes(false);
    EXPECT_EQ(gameStepBytes(true), game);
    EXPECT_LT(game, 1000u);
}

// Steps of a known size in a history with a small budget.
TEST(ByteBudget, DropsTheOldestStepsFirstAndAlwaysKeepsTheNewest) {
    auto stepOf = [](std::size_t records, ObjectId firstId) {
        EditStep step;
        for (std::size_t i = 0; i < records; ++i)
            step.added.push_back(ObjectRecord{firstId + i, 2, {10, 10}, true, true, {}});
        step.added.shrink_to_fit();  // as the history keeps it
        return step;
    };
    const std::size_t stepBytes = stepOf(10, 1).storedBytes();
    const std::size_t budget = sizeof(History) + 4 * stepBytes;
    History history(256, budget);
    for (ObjectId n = 0; n < 6; ++n) {
        history.record(stepOf(10, 100 * n));
        EXPECT_EQ(history.undoCount(), std::min<std::size_t>(n + 1, 4));
        EXPECT_LE(history.storedBytes(), budget);
        EXPECT_EQ(history.last()->added.front().id, 100 * n);
    }
    // The oldest kept is the third recorded.
    std::vector<ObjectId> order;
    while (history.canUndo()) order.push_back(history.takeUndo()->added.front().id);
    EXPECT_EQ(order, (std::vector<ObjectId>{500, 400, 300, 200}));
    // Moving steps to the redo side and back holds the same bytes.
    EXPECT_EQ(history.storedBytes(), sizeof(History) + 4 * stepBytes);
    while (history.canRedo()) history.takeRedo();
    EXPECT_EQ(history.storedBytes(), sizeof(History) + 4 * stepBytes);

    // A stroke that grows past the budget drops the older steps as it grows.
    for (int cell = 0; cell < 30; ++cell) history.extendLast(stepOf(1, 1000 + static_cast<ObjectId>(cell)));
    EXPECT_LE(history.storedBytes(), budget);
    EXPECT_LT(history.undoCount(), 4u);
    EXPECT_EQ(history.last()->added.size(), 40u);

    // One step larger than the whole budget stays, alone.
    history.record(stepOf(100, 5000));
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.last()->added.size(), 100u);
    EXPECT_GT(history.storedBytes(), budget);
    history.record(stepOf(1, 9000));
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.last()->added.front().id, 9000u);
}

TEST(StepCost, GrowsWithWhatChanged) {
    EditStep small;
    small.added.resize(1);
    EditStep large;
    large.added.resize(100);
    EXPECT_GE(large.storedBytes() - small.storedBytes(), 99 * sizeof(ObjectRecord));
}

}  // namespace
}  // namespace kiemurala
