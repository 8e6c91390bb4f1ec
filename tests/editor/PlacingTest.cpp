/*
 * Checks what a mouse press in the editor does to the field: which cell it falls in, what object
 * appears there, and when it changes nothing. The tests call FormMouseDown with a pointer position
 * and a palette kind, then compare a snapshot of the field and the fake port's call log with what
 * is expected. Some table tests build a new Bench for each case, so no object carries over; the
 * PlacingKinds tests keep one fixture field for a whole test and give each row its own cell.
 * Sprite reads and error messages appear in the log, so an empty log shows that a press got as far
 * as neither.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "model/Kind.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::EditorFixture;
using testing::FakeEditorPort;
using testing::FakePort;
using testing::ObjectState;
using testing::place;
using testing::snapshot;

// None is in the list, so loops over it also cover a press with no button down. A palette kind
// added to the enum has to be added here too, or these loops silently skip it.
constexpr PaletteKind AllPaletteKinds[] = {PaletteKind::None,  PaletteKind::Apple, PaletteKind::Block,
                                           PaletteKind::Brick, PaletteKind::Man,   PaletteKind::Candy};

// What each palette button places.
const struct {
    // None has no row, because a press with it reads no sprite; it has a test of its own.
    PaletteKind down;
    std::int32_t tag;
    Sprite sprite;
    // Compared as text with the log, after "readSprite " and in the error message, so it must
    // match character for character.
    const char* file;
} Palette[] = {
    {PaletteKind::Apple, Kind::Apple, Sprite::Apple, "Punainen10x10Omppu.bmp"},
    {PaletteKind::Block, Kind::Block, Sprite::Block, "Palikka10x10.bmp"},
    {PaletteKind::Brick, Kind::Brick, Sprite::Brick, "Tiili10x10.bmp"},
    {PaletteKind::Man, Kind::Man, Sprite::Man, "Ukko10x10.bmp"},
    {PaletteKind::Candy, Kind::Candy, Sprite::Candy, "Karkki10x10.bmp"},
};

// A game with its editor, for tables whose every row needs an untouched field.
struct Bench {
    // Members are initialised in the order they are declared, and each initialiser uses the ones
    // above it, so this order has to stay.
    FakePort port;
    Game game{port};
    FakeEditorPort files;
    Editor editor{game, port, files};
    // Points the second fake at the port's own call list, so whatever it logs lands in the same
    // sequence and an empty list speaks for both.
    Bench() { files.log = &port.calls; }
};

// ---- where a press places ----------------------------------------------------------

TEST(Placing, APressInsideTheFieldPlacesInTheCellUnderThePointer) {
    // The cell is the press rounded down to tens: (669, 409) gives (660, 400), while (20, 20) is
    // already a corner and stays. 11 and 669 across, and 11 and 409 down, are the outermost
    // presses that still place.
    const struct {
        std::int32_t x, y;
        Point cell;
    } cases[] = {
        {11, 11, {10, 10}},     {669, 409, {660, 400}}, {15, 25, {10, 20}},   {20, 20, {20, 20}},
        {11, 409, {10, 400}},   {669, 11, {660, 10}},   {105, 99, {100, 90}}, {340, 210, {340, 210}},
        {659, 399, {650, 390}}, {661, 401, {660, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("press at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        Bench bench;
        bench.editor.FormMouseDown(c.x, c.y, PaletteKind::Apple);
        const auto all = snapshot(bench.game.field());
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].at, c.cell);
        EXPECT_EQ(all[0].tag, Kind::Apple);
        EXPECT_EQ(all[0].width, 10);
        EXPECT_EQ(all[0].height, 10);
        EXPECT_TRUE(all[0].visible);
        EXPECT_EQ(all[0].name, "");
        // Comparing the whole log also proves that the sprite was read once and that nothing else
        // was called.
        EXPECT_EQ(bench.port.calls, (Calls{"readSprite Punainen10x10Omppu.bmp"}));
    }
}

TEST(Placing, APressOnTheBorderLinesOrOutsideThemDoesNothing) {
    // The border lines themselves are outside: x = 10 places nothing, though x = 11 places in the
    // cell whose corner is 10. The INT_MIN and INT_MAX rows would expose arithmetic that overflows
    // before the range is checked.
    const struct {
        std::int32_t x, y;
    } cases[] = {
        {10, 100},      {670, 100},     {100, 10},    {100, 410},         {10, 10},
        {670, 410},     {10, 410},      {670, 10},    {9, 100},           {671, 100},
        {100, 9},       {100, 411},     {0, 0},       {-5, 100},          {100, -5},
        {700, 200},     {300, 500},     {1000, 1000}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
        {INT_MIN, 100}, {100, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("press at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        // None matters here as well: inside the field it would add an object without any read, so
        // both the field and the log are checked.
        for (const PaletteKind down : AllPaletteKinds) {
            Bench bench;
            bench.editor.FormMouseDown(c.x, c.y, down);
            EXPECT_TRUE(bench.game.field().empty());
            EXPECT_TRUE(bench.port.calls.empty());
        }
    }
}

// ---- what a press places ---------------------------------------------------------------

using PlacingKinds = EditorFixture;

TEST_F(PlacingKinds, EachPaletteButtonGivesItsKindAndReadsItsSpriteOnceTheObjectLiesInItsCell) {
    // Rows share one field, so each gets its own cell, at x = 10, 20 and so on up to 50; otherwise
    // the first row's object would block the rest.
    int column = 1;
    for (const auto& p : Palette) {
        SCOPED_TRACE(p.file);
        const Point cell{10 * column, 50};
        ++column;
        port.calls.clear();

        // The object already lies in its cell, sized to a picture it does not have yet.
        int reads = 0;
        // Runs in the middle of the press, which pins the order: the object is created and
        // positioned first, and gets its kind and size only after the read. A failed ASSERT leaves
        // just this lambda. It captures locals of this iteration by reference, so each row
        // installs a new one before pressing.
        port.onReadSprite = [&](Sprite) {
            ++reads;
            const auto here = objectsAt(cell);
            ASSERT_EQ(here.size(), 1u);
            EXPECT_EQ(here[0].tag, Kind::None);
            EXPECT_EQ(here[0].width, 0);
            EXPECT_EQ(here[0].height, 0);
            EXPECT_FALSE(here[0].hasPicture);
        };

        editor.FormMouseDown(cell.x + 3, cell.y + 7, p.down);
        // Also proves that the checks inside the handler really ran.
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(port.calls, (Calls{std::string("readSprite ") + p.file}));
        const auto here = objectsAt(cell);
        ASSERT_EQ(here.size(), 1u);
        EXPECT_EQ(here[0].tag, p.tag);
        EXPECT_EQ(here[0].width, 10);
        EXPECT_EQ(here[0].height, 10);
        EXPECT_TRUE(here[0].visible);
        EXPECT_EQ(*field().view(here[0].id).picture, FakePort::pictureFor(p.sprite));
        // The newest object of the field.
        EXPECT_EQ(field().idsNewestFirst().front(), here[0].id);
    }
    // One object per row: no press was blocked and none placed two.
    EXPECT_EQ(field().size(), std::size(Palette));
}

TEST_F(PlacingKinds, WithNoPaletteButtonDownAPressPlacesAnInvisibleKindZeroObjectThatBlocksItsCell) {
    editor.FormMouseDown(123, 345, PaletteKind::None);
    EXPECT_TRUE(port.calls.empty()) << "no sprite is read";
    const auto all = objects();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at, (Point{120, 340}));
    EXPECT_EQ(all[0].tag, Kind::None);
    EXPECT_EQ(all[0].width, 0);
    EXPECT_EQ(all[0].height, 0);
    EXPECT_FALSE(all[0].hasPicture);

    // Presses reach the window on it, since it shows nothing, and find the cell taken.
    for (const PaletteKind down : AllPaletteKinds) {
        // Both presses, the cell's first and last pixel, round down to (120, 340). None is among
        // the kinds, so a second invisible object would show up in the comparison below.
        editor.FormMouseDown(120, 340, down);
        editor.FormMouseDown(129, 349, down);
    }
    EXPECT_EQ(objects(), all);
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(PlacingKinds, ASpriteThatCannotBeReadLeavesAnEmptyKindZeroObjectInItsCell) {
    int column = 1;
    for (const auto& p : Palette) {
        SCOPED_TRACE(p.file);
        const Point cell{10 * column, 400};
        ++column;
        // Assignment replaces the whole set, so only this row's sprite fails.
        port.missingSprites = {p.sprite};
        port.calls.clear();

        editor.FormMouseDown(cell.x + 5, cell.y + 5, p.down);
        EXPECT_EQ(port.calls,
                  (Calls{std::string("readSprite ") + p.file, std::string("showError Cannot open file ") + p.file}));
        const auto here = objectsAt(cell);
        ASSERT_EQ(here.size(), 1u);
        EXPECT_EQ(here[0].tag, Kind::None);
        EXPECT_EQ(here[0].width, 0);
        EXPECT_EQ(here[0].height, 0);
        EXPECT_FALSE(here[0].hasPicture);
        // A failed read does not hide the object; it shows nothing because it has no picture and
        // no size.
        EXPECT_TRUE(here[0].visible);

        // It blocks the cell like any kind-0 object, even once the sprite can be read.
        port.missingSprites.clear();
        port.calls.clear();
        editor.FormMouseDown(cell.x, cell.y + 9, PaletteKind::Apple);
        EXPECT_TRUE(port.calls.empty());
        EXPECT_EQ(objectsAt(cell), here);
    }
    // The error list is not cleared between rows, so it ends with one entry for each failed read.
    EXPECT_EQ(port.errors.size(), std::size(Palette));
}

TEST_F(PlacingKinds, PlacingTouchesNeitherTheGameStateNorTheSettings) {
    game.state().VoittoPituus = 19;
    game.state().Kasvu = 2;
    // A copy taken by value before the presses; a reference would only compare the state with
    // itself.
    const GameState before = game.state();
    // The kind's numeric value picks the column, so a kind of value 3 would go to (230, 200) and
    // no two kinds share a cell.
    for (const auto& p : Palette) editor.FormMouseDown(200 + 10 * static_cast<int>(p.down), 200, p.down);
    editor.FormMouseDown(100, 100, PaletteKind::None);
    EXPECT_EQ(game.state().VoittoPituus, before.VoittoPituus);
    EXPECT_EQ(game.state().Pituus, before.Pituus);
    EXPECT_EQ(game.state().Kasvu, before.Kasvu);
    EXPECT_EQ(game.state().Suunta, before.Suunta);
    EXPECT_EQ(game.state().VoiKaantya, before.VoiKaantya);
    // rfind with start 0 can match only at the beginning, so this is a prefix test: sprite reads
    // are the only calls allowed.
    for (const auto& call : port.calls) EXPECT_EQ(call.rfind("readSprite ", 0), 0u) << call;
    EXPECT_EQ(files.winLengthText, "19");
    EXPECT_EQ(files.tickIntervalText, "200");
}

// ---- taken cells -----------------------------------------------------------------------

TEST(PlacingOnTakenCells, ASecondPressInATakenCellDoesNothingWhateverThePaletteShows) {
    // What already lies at (100, 100), made as the game makes it.
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each row can build its
        // occupant in whichever new field it is handed.
        void (*make)(Field&);
    } occupants[] = {
        {"an apple",
         [](Field& f) {
             place(f, Kind::Apple, {100, 100});
         }},
        {"a block",
         [](Field& f) {
             place(f, Kind::Block, {100, 100});
         }},
        {"a brick",
         [](Field& f) {
             place(f, Kind::Brick, {100, 100});
         }},
        {"a man",
         [](Field& f) {
             place(f, Kind::Man, {100, 100});
         }},
        {"a candy",
         [](Field& f) {
             place(f, Kind::Candy, {100, 100});
         }},
        {"a fireball in flight",
         [](Field& f) {
             testing::placeFireball(f, {100, 100}, "alas");
         }},
        {"an explosion",
         [](Field& f) {
             place(f, Kind::Explosion, {100, 100});
         }},
        {"a hidden spent fireball",
         [](Field& f) {
             const ObjectId id = place(f, Kind::SpentFireball, {100, 100});
             // Being hidden must not free the cell.
             f.setVisible(id, false);
         }},
        {"a kind-0 object of 0 x 0",
         [](Field& f) {
             const ObjectId id = f.create();
             // Without a picture, auto-size brings the object to 0 x 0; the next row leaves it out
             // and keeps 105 x 105.
             f.setAutoSize(id);
             f.setPosition(id, {100, 100});
         }},
        {"a kind-0 object of 105 x 105",
         [](Field& f) {
             const ObjectId id = f.create();
             f.setPosition(id, {100, 100});
         }},
        {"the worm's head",
         [](Field& f) {
             testing::layWorm(f, {{100, 100}, {90, 100}, {80, 100}});
         }},
        {"the worm's tail",
         [](Field& f) {
             testing::layWorm(f, {{120, 100}, {110, 100}, {100, 100}});
         }},
    };
    for (const auto& o : occupants) {
        SCOPED_TRACE(o.what);
        for (const PaletteKind down : AllPaletteKinds) {
            Bench bench;
            o.make(bench.game.field());
            // Taken after the occupant is made, and covers the whole field, so a change to any
            // part of the worm would show too.
            const auto before = snapshot(bench.game.field());
            for (const Point press : {Point{100, 100}, Point{101, 101}, Point{109, 109}, Point{105, 100}})
                bench.editor.FormMouseDown(press.x, press.y, down);
            EXPECT_EQ(snapshot(bench.game.field()), before);
            EXPECT_TRUE(bench.port.calls.empty());
        }
    }
}

TEST_F(PlacingKinds, OnlyAnObjectsTopLeftCornerTakesACell) {
    // A picture-less object of 105 x 105 covers many cells but takes only its own;
    // an object between cells takes none.
    const ObjectId big = field().create();
    field().setPosition(big, {10, 10});
    // Starts one pixel right of the cell corner at 40, so its position equals no cell's.
    const ObjectId between = place(field(), Kind::Block, {41, 20});

    // Rounds to (20, 20), which the big object covers without taking. The next two presses round
    // to (40, 20) and (50, 20), both overlapped by the block; the last rounds to (10, 10), the big
    // object's own corner.
    editor.FormMouseDown(25, 25, PaletteKind::Candy);
    editor.FormMouseDown(45, 25, PaletteKind::Candy);
    editor.FormMouseDown(55, 25, PaletteKind::Candy);
    editor.FormMouseDown(15, 15, PaletteKind::Candy);
    // The two objects from the setup and three candies.
    EXPECT_EQ(field().size(), 5u);
    EXPECT_EQ(objectsAt({20, 20}).size(), 1u);
    EXPECT_EQ(objectsAt({40, 20}).size(), 1u);
    EXPECT_EQ(objectsAt({50, 20}).size(), 1u);
    EXPECT_EQ(objectsAt({10, 10}).size(), 1u) << "the press on the big object's own cell places nothing";
    EXPECT_EQ(field().position(between), (Point{41, 20}));
}

TEST_F(PlacingKinds, ACellIsFreeAgainOnceItsObjectHasMovedOn) {
    testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
    testing::placeFireball(field(), {100, 100}, "oikealle");

    field().advanceWorm({10, 0});  // the worm now lies on (50, 20), (40, 20), (30, 20)
    game.TuliPalloTimerTimer();    // the fireball now lies on (110, 100)

    // These three presses round to (50, 20), (30, 20) and (110, 100): the worm's new head and tail
    // and the fireball's new cell. They come before the presses that place, so the count of four,
    // three worm parts and the fireball, still holds.
    editor.FormMouseDown(55, 25, PaletteKind::Apple);
    editor.FormMouseDown(35, 25, PaletteKind::Apple);
    editor.FormMouseDown(115, 105, PaletteKind::Apple);
    EXPECT_EQ(field().size(), 4u) << "the worm's and the fireball's new cells are taken";

    // The cells just left: (20, 20) by the worm's tail and (100, 100) by the fireball.
    editor.FormMouseDown(25, 25, PaletteKind::Apple);
    editor.FormMouseDown(105, 105, PaletteKind::Block);
    ASSERT_EQ(objectsAt({20, 20}).size(), 1u);
    EXPECT_EQ(objectsAt({20, 20})[0].tag, Kind::Apple);
    ASSERT_EQ(objectsAt({100, 100}).size(), 1u);
    EXPECT_EQ(objectsAt({100, 100})[0].tag, Kind::Block);
}

TEST_F(PlacingKinds, AShatteredBricksCellStaysTakenByItsHiddenSpentFireball) {
    // One cell to the right of the fireball, so a single timer step brings the two together.
    place(field(), Kind::Brick, {110, 100});
    testing::placeFireball(field(), {100, 100}, "oikealle");
    game.TuliPalloTimerTimer();  // the fireball shatters the brick and is spent
    game.TuliPalloTimerTimer();  // the explosion is gone
    const auto before = objects();
    // These checks stop the test if the setup did not leave exactly the hidden fireball, since the
    // presses below would then prove nothing.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0].tag, Kind::SpentFireball);
    ASSERT_FALSE(before[0].visible);

    // Drops whatever the timer steps logged, so the empty log at the end speaks for the presses
    // alone.
    port.calls.clear();
    for (const PaletteKind down : AllPaletteKinds) editor.FormMouseDown(112, 108, down);
    EXPECT_EQ(objects(), before);
    EXPECT_TRUE(port.calls.empty());
}

}  // namespace
}  // namespace kiemurala
