// Painting by dragging: the cells between two pointer positions, and a stroke
// as the editor runs it.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/StrokeWalk.h"
#include "model/Kind.h"
#include "model/StartingField.h"

namespace kiemurala {
namespace {

using testing::ObjectState;

// Turns positions into the top left corners of their cells, as 57 - 57 % 10 = 50. The remainder
// truncates toward zero, so -5 gives 0 and not -10; the caller keeps only positions from 10 up.
std::vector<Point> cellsOf(const std::vector<Point>& presses) {
    std::vector<Point> cells;
    for (const Point p : presses) cells.push_back({p.x - p.x % 10, p.y - p.y % 10});
    return cells;
}

// The cell of the starting point is left out, since the press or the move before it has dealt with
// it. Cells on the way are given by their centres and the last by the pointer's own position, so
// {15, 15} to {57, 18} gives 25, 35 and 45 and then {57, 18}. The axis with more cells sets the
// number of steps: the shallow slope takes four steps right and two down, changing row at the
// first and third. Cells far outside the field are dropped from either end.
TEST(StrokeWalk, GivesEveryCellOnTheLineAfterTheFirstInOrder) {
    const struct {
        const char* what;
        Point from;
        Point to;
        std::vector<Point> presses;
    } cases[] = {
        {"within one cell", {15, 15}, {19, 11}, {}},
        {"to the next cell", {15, 15}, {22, 13}, {{22, 13}}},
        {"a fast sweep right", {15, 15}, {57, 18}, {{25, 15}, {35, 15}, {45, 15}, {57, 18}}},
        {"a fast sweep left", {57, 18}, {15, 15}, {{45, 15}, {35, 15}, {25, 15}, {15, 15}}},
        {"down a column", {101, 21}, {109, 59}, {{105, 35}, {105, 45}, {109, 59}}},
        {"a diagonal, corners touching", {15, 15}, {45, 45}, {{25, 25}, {35, 35}, {45, 45}}},
        {"a shallow slope", {15, 15}, {55, 35}, {{25, 25}, {35, 25}, {45, 35}, {55, 35}}},
        {"in from outside the window", {-300, 25}, {25, 25}, {{5, 25}, {15, 25}, {25, 25}}},
        {"out past the right border", {655, 25}, {2000, 25}, {{665, 25}, {675, 25}, {685, 25}}},
        {"wholly outside, near the field", {700, 500}, {900, 480}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strokePresses(c.from, c.to), c.presses);
    }
}

// A pointer may be reported anywhere, so the walk must neither overflow nor take time in
// proportion to the distance. INT32_MAX - INT32_MIN does not fit in 32 bits, and the line between
// them crosses hundreds of millions of cells, yet the result stays within 140 presses close to the
// field.
TEST(StrokeWalk, AnyMoveOnlyWalksTheCellsNearTheField) {
    const std::pair<Point, Point> moves[] = {
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}},
        {{INT32_MAX, 25}, {INT32_MIN, 25}},
        {{-1000000, -1000000}, {1000000, 1000000}},
    };
    for (const auto& [from, to] : moves) {
        const std::vector<Point> presses = strokePresses(from, to);
        EXPECT_LE(presses.size(), 70u * 2);
        for (const Point p : presses) {
            EXPECT_GE(p.x, -10);
            EXPECT_LE(p.x, 690);
            EXPECT_GE(p.y, -10);
            EXPECT_LE(p.y, 430);
        }
    }
    // The line right across the field crosses all 66 columns, in order, without a gap.
    const std::vector<Point> across = cellsOf(strokePresses({INT32_MIN, 205}, {INT32_MAX, 205}));
    std::vector<std::int32_t> columns;
    for (const Point p : across)
        if (p.x >= 10 && p.x <= 660) columns.push_back(p.x);
    ASSERT_EQ(columns.size(), 66u);
    // Index 0 is x 10 and index 65 is x 660, so a gap, a repeat or a wrong direction fails here.
    for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i], static_cast<std::int32_t>(10 + 10 * i));
}

class Stroke : public testing::EditorFixture {
protected:
    // Keeps the order in which objects() gives them, so comparing with a list also checks the
    // order in which a stroke placed its cells.
    std::vector<Point> cellsOfKind(std::int32_t kind) const {
        std::vector<Point> cells;
        for (const ObjectState& s : objects())
            if (s.tag == kind) cells.push_back(s.at);
        return cells;
    }
};

// The press fills (10, 20), the first move goes on to (90, 20), and the second starts from there
// and goes down to (90, 60): nine cells in the row and four below it. The corner is not placed
// twice, and all thirteen bricks form a single undo step.
TEST_F(Stroke, AFastSweepFillsEveryCellItCrossesAsOneStep) {
    editor.FormMouseDown(15, 25, PaletteKind::Brick);
    editor.strokeTo(98, 27, PaletteKind::Brick);
    editor.strokeTo(98, 61, PaletteKind::Brick);
    editor.endStroke();
    EXPECT_EQ(cellsOfKind(Kind::Brick), (std::vector<Point>{{10, 20},
                                                            {20, 20},
                                                            {30, 20},
                                                            {40, 20},
                                                            {50, 20},
                                                            {60, 20},
                                                            {70, 20},
                                                            {80, 20},
                                                            {90, 20},
                                                            {90, 30},
                                                            {90, 40},
                                                            {90, 50},
                                                            {90, 60}}));
    EXPECT_EQ(editor.history().undoCount(), 1u);
    EXPECT_EQ(editor.history().last()->kind, StepKind::Stroke);
    // A placed brick has its full size and its picture, as one placed by a single press does.
    for (const ObjectState& s : objects()) {
        EXPECT_EQ(s.width, 10);
        EXPECT_TRUE(s.hasPicture);
    }
    editor.undo();
    EXPECT_TRUE(objects().empty());
}

TEST_F(Stroke, PlacesByTheRulesOfAPressAndSkipsTakenCells) {
    createStartingField(field());
    const auto before = objects();
    // Along row y 80: the blocks at 130 and 140 and the bricks at 150 and 160 stay as they are.
    editor.FormMouseDown(105, 85, PaletteKind::Candy);
    editor.strokeTo(205, 85, PaletteKind::Candy);
    EXPECT_TRUE(port.errors.empty());
    std::vector<Point> candy;
    for (const ObjectState& s : objects())
        if (s.tag == Kind::Candy && s.at.y == 80) candy.push_back(s.at);
    EXPECT_EQ(candy, (std::vector<Point>{{100, 80}, {110, 80}, {120, 80}, {190, 80}, {200, 80}}));
    const auto after = objects();
    // New objects come after the existing ones, so if the first before.size() entries are
    // unchanged, the stroke has neither altered nor removed an object of the level.
    EXPECT_EQ(std::vector<ObjectState>(after.begin(), after.begin() + static_cast<long>(before.size())), before);
    // Out past the border lines nothing is placed: the field stops at x 660.
    editor.strokeTo(900, 85, PaletteKind::Candy);
    EXPECT_EQ(objectsAt({660, 80}).size(), 1u);
    EXPECT_TRUE(objectsAt({670, 80}).empty());
}

// A press must land inside a cell of the field to open a stroke: x 10 and y 410 are on the border
// lines, and (700, 450) is beyond them. Moves that follow such a press are ignored, even when they
// lead onto the field, and ending a stroke that never began does nothing.
TEST_F(Stroke, StartsOnlyWithAPressThatReachedThePlacingHandlerInsideTheField) {
    // A press on a border line or outside places nothing and starts no stroke.
    for (const Point press : {Point{10, 50}, Point{50, 410}, Point{700, 450}}) {
        editor.FormMouseDown(press.x, press.y, PaletteKind::Apple);
        EXPECT_FALSE(editor.strokeActive());
        editor.strokeTo(60, 60, PaletteKind::Apple);
    }
    // And without any press there is no stroke either.
    editor.endStroke();
    editor.strokeTo(100, 100, PaletteKind::Apple);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(editor.history().undoCount(), 0u);
}

TEST_F(Stroke, APressOnATakenCellStillStartsOne) {
    testing::place(field(), Kind::Block, {50, 50});
    editor.FormMouseDown(55, 55, PaletteKind::Apple);
    EXPECT_TRUE(editor.strokeActive());
    // The press placed nothing, so there is no step yet. The step appears with the first object
    // the stroke makes, here at (60, 50).
    EXPECT_EQ(editor.history().undoCount(), 0u);
    editor.strokeTo(75, 55, PaletteKind::Apple);
    EXPECT_EQ(cellsOfKind(Kind::Apple), (std::vector<Point>{{60, 50}, {70, 50}}));
    EXPECT_EQ(editor.history().undoCount(), 1u);
}

// With no palette button down, a press still makes an object of kind 0, but dragging adds no more
// of them, and the press remains the one step.
TEST_F(Stroke, PlacesNothingWithoutAPaletteButtonThoughThePressPlacesItsKindZeroObject) {
    editor.FormMouseDown(15, 15, PaletteKind::None);
    editor.strokeTo(95, 15, PaletteKind::None);
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects()[0].at, (Point{10, 10}));
    EXPECT_EQ(objects()[0].tag, Kind::None);
    EXPECT_EQ(editor.history().undoCount(), 1u);
}

TEST_F(Stroke, PaintsNothingDuringPlay) {
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    // The editor is told before the game starts, while the stroke from the press is still open.
    // The move after that must place nothing, which leaves the apple as the only object.
    editor.playStarting();
    game.AloitaPeli(19, 200);
    editor.strokeTo(95, 15, PaletteKind::Apple);
    // A press on the bare surface during play (beside the field) starts none either.
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    editor.strokeTo(95, 95, PaletteKind::Apple);
    EXPECT_FALSE(editor.strokeActive());
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(Stroke, AnErrorBoxEndsItAndWhatItMadeIsOneStep) {
    editor.FormMouseDown(15, 15, PaletteKind::Man);
    // The press had its picture; the next man, at (20, 10), is the first to fail. The walk stops
    // there, so one error is shown and the cells at 30 and 40 are not tried.
    port.missingSprites = {Sprite::Man};
    editor.strokeTo(45, 15, PaletteKind::Man);
    EXPECT_EQ(port.errors, (std::vector<std::string>{"Cannot open file Ukko10x10.bmp"}));
    EXPECT_FALSE(editor.strokeActive());
    // The picture can be read again, so if the next move places nothing, it is because the stroke
    // has ended and not because the sprite is missing.
    port.missingSprites.clear();
    editor.strokeTo(95, 15, PaletteKind::Man);
    // The man of the press and the kind-0 object the failure left; nothing after the error.
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[1].tag, Kind::None);
    EXPECT_EQ(objects()[1].at, (Point{20, 10}));
    EXPECT_EQ(editor.history().undoCount(), 1u);
    // One undo removes both the man and the kind-0 object, since the failed placing belongs to the
    // same step as the press.
    editor.undo();
    EXPECT_TRUE(objects().empty());
}

// Clearing the field, with the question answered yes, closes the open stroke. The two steps are
// the apple's stroke and the clearing, and the later move neither paints nor adds to either of
// them.
TEST_F(Stroke, AnotherChangeEndsIt) {
    editor.FormMouseDown(15, 15, PaletteKind::Apple);
    files.clearAnswers = {true};
    editor.Button2Click();
    EXPECT_FALSE(editor.strokeActive());
    editor.strokeTo(95, 15, PaletteKind::Apple);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(editor.history().undoCount(), 2u);
}

}  // namespace
}  // namespace kiemurala
