/*
 * Saves fields through the editor's save button into an in-memory port and compares the resulting
 * lines with ones built by hand. A saved file has a line for each of the 66 by 40 cells, column by
 * column, and then the win length and the tick interval, so most tests start from the lines of an
 * empty field and fill in the cells they expect. Field and settings are turned into text before
 * the dialog opens, and the write comes after it; several tests depend on that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "model/Kind.h"
#include "model/StartingField.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;
using testing::cellLine;
using testing::place;
using testing::placeFireball;

// The lines of a saved empty field with the given settings lines.
Lines emptyFieldLines(const std::string& winLength = "19", const std::string& tickInterval = "200") {
    // 66 columns of 40 rows make 2640 empty strings, at indexes 0 to 2639; the win length then
    // lands at 2640 and the tick interval at 2641.
    Lines lines(2640);
    lines.push_back(winLength);
    lines.push_back(tickInterval);
    return lines;
}

using Saving = testing::EditorFixture;

TEST_F(Saving, TheStartingFieldWritesEveryCellColumnByColumnThenTheSettings) {
    createStartingField(field());
    const auto before = objects();

    // Every object of the level on its line; no two share a cell, so order does not matter.
    Lines expected = emptyFieldLines();
    for (const StartingObject& o : StartingFieldTable) {
        // Worked out here instead of with cellLine, from pixel positions: an object at x 20, y 30
        // is in column 2, row 3, and gets line (2 - 1) * 40 + (3 - 1) = 42.
        const std::size_t line = static_cast<std::size_t>((o.x / 10 - 1) * 40 + (o.y / 10 - 1));
        ASSERT_EQ(expected[line], "") << "two objects of the level share line " << line;
        expected[line] = std::to_string(o.tag);
    }

    files.saveAnswers = {"level.kmu"};
    editor.Button3Click();
    ASSERT_EQ(files.files.count("level.kmu"), 1u);
    const std::string& text = files.files["level.kmu"];
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends with CR LF too";
    // 2640 cell lines and 2 settings lines. Equal counts of CR and LF, together with the split
    // below, show that no line ends with one of them alone.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2642);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2642);

    const Lines lines = testing::crLfLines(text);
    ASSERT_EQ(lines.size(), 2642u);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[41], "1");
    EXPECT_EQ(lines[81], "1");
    EXPECT_EQ(lines[121], "1");
    EXPECT_EQ(lines[2640], "19");
    EXPECT_EQ(lines[2641], "200");
    EXPECT_EQ(std::count_if(lines.begin(), lines.begin() + 2640, [](const std::string& l) { return !l.empty(); }), 64);
    EXPECT_EQ(objects(), before) << "saving changes no object";

    // Both settings are read before the dialog opens; the file is written after it.
    const auto dialog = std::find(port.calls.begin(), port.calls.end(), "chooseSaveFile");
    ASSERT_NE(dialog, port.calls.end());
    EXPECT_EQ(std::vector<std::string>(dialog, port.calls.end()), (Calls{"chooseSaveFile", "writeFile level.kmu"}));
    // The calls before the dialog are sorted because the order of the two reads does not matter,
    // only that both come first and that nothing else does.
    Calls settingsReads(port.calls.begin(), dialog);
    std::sort(settingsReads.begin(), settingsReads.end());
    EXPECT_EQ(settingsReads, (Calls{"settingText TickInterval", "settingText WinLength"}));
}

TEST_F(Saving, AnEmptyFieldWritesEmptyCellLines) {
    EXPECT_EQ(saveLines(), emptyFieldLines());
    // 2642 line ends of two bytes, plus the two digits of "19" and the three of "200": 5289 bytes.
    EXPECT_EQ(files.files["saved.kmu"].size(), 2642u * 2 + 2 + 3);
}

// When objects share a cell, the one placed last decides the line, even if it is a worm segment,
// hidden or without a picture. A kind-0 object on top writes "0", which differs from the empty
// line of a cell with no object: Block then None gives "0", None then Block gives "3".
TEST_F(Saving, ACellLineHoldsTheCodeOfItsNewestObjectWhateverItsKindOrVisibility) {
    const struct {
        int column, row;
        std::vector<std::int32_t> kindsOldestFirst;
        const char* line;
    } cases[] = {
        {1, 1, {Kind::Apple}, "2"},
        {2, 1, {Kind::Block}, "3"},
        {3, 1, {Kind::Brick}, "4"},
        {4, 1, {Kind::Fireball}, "5"},
        {5, 1, {Kind::Explosion}, "6"},
        {6, 1, {Kind::Man}, "7"},
        {7, 1, {Kind::Candy}, "8"},
        {8, 1, {Kind::SpentFireball}, "100"},
        {9, 1, {Kind::None}, "0"},
        {10, 1, {Kind::Segment}, "1"},
        {11, 1, {Kind::Segment, Kind::Apple}, "2"},
        {12, 1, {Kind::Apple, Kind::Segment}, "1"},
        {13, 1, {Kind::Brick, Kind::SpentFireball}, "100"},
        {14, 1, {Kind::Block, Kind::None}, "0"},
        {15, 1, {Kind::None, Kind::Block}, "3"},
        {66, 40, {Kind::Candy, Kind::Man, Kind::Fireball}, "5"},
        {66, 1, {Kind::Man}, "7"},
        {1, 40, {Kind::Candy}, "8"},
    };
    // The cases all go into one field and one save, so a code written to a wrong line shows up as
    // well. The cells at the ends of column 66 and at the bottom of column 1 pin down the edges of
    // the numbering.
    Lines expected = emptyFieldLines();
    for (const auto& c : cases) {
        const Point at{10 * c.column, 10 * c.row};
        for (const std::int32_t kind : c.kindsOldestFirst) {
            const ObjectId id = place(field(), kind, at);
            if (kind == Kind::SpentFireball) field().setVisible(id, false);
            if (kind == Kind::None) field().setPicture(id, nullptr);
        }
        expected[cellLine(c.column, c.row)] = c.line;
    }
    EXPECT_EQ(saveLines(), expected);
}

TEST_F(Saving, TheWormIsSavedWhereItLiesNow) {
    testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
    // The tail leaves (20, 20) and the other two take the places ahead of them, so the worm covers
    // (40, 30), (40, 20) and (30, 20). The apple can then be the only object in the cell the tail
    // left.
    field().advanceWorm({0, 10});  // head to (40, 30); the others follow
    place(field(), Kind::Apple, {20, 20});

    Lines expected = emptyFieldLines();
    expected[cellLine(4, 3)] = "1";
    expected[cellLine(4, 2)] = "1";
    expected[cellLine(3, 2)] = "1";
    expected[cellLine(2, 2)] = "2";
    EXPECT_EQ(saveLines(), expected);
}

TEST(SavingPositions, AnObjectCountsForTheCellOfItsLeftPlusOneAndTopPlusOne) {
    const struct {
        std::int32_t left, top;
        std::optional<std::size_t> line;
    } cases[] = {
        {20, 20, cellLine(2, 2)},     {19, 20, cellLine(2, 2)},     {28, 20, cellLine(2, 2)},
        {29, 20, cellLine(3, 2)},     {20, 19, cellLine(2, 2)},     {20, 28, cellLine(2, 2)},
        {20, 29, cellLine(2, 3)},     {9, 9, cellLine(1, 1)},       {18, 18, cellLine(1, 1)},
        {660, 400, cellLine(66, 40)}, {668, 408, cellLine(66, 40)}, {659, 399, cellLine(66, 40)},
        {10, 400, cellLine(1, 40)},   {660, 10, cellLine(66, 1)},   {41, 20, cellLine(4, 2)},
        {0, 0, std::nullopt},         {8, 20, std::nullopt},        {20, 8, std::nullopt},
        {-1, 20, std::nullopt},       {-11, 20, std::nullopt},      {-9, -9, std::nullopt},
        {669, 20, std::nullopt},      {670, 20, std::nullopt},      {20, 409, std::nullopt},
        {20, 410, std::nullopt},      {1000, 1000, std::nullopt},   {INT_MAX, 20, std::nullopt},
        {20, INT_MAX, std::nullopt},  {INT_MIN, 20, std::nullopt},  {20, INT_MIN, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("object at " + std::to_string(c.left) + ", " + std::to_string(c.top));
        // A new game for each position keeps the earlier objects out of this save.
        testing::SpriteWatchingPort port;
        Game game(port);
        testing::FakeEditorPort files;
        Editor editor(game, port, files);
        place(game.field(), Kind::Man, {c.left, c.top});

        files.saveAnswers = {"f.kmu"};
        editor.Button3Click();
        Lines expected = emptyFieldLines();
        if (c.line) expected[*c.line] = "7";
        EXPECT_EQ(testing::crLfLines(files.files["f.kmu"]), expected);
    }
}

// Left 0 gives column 0 and left 670 gives column 67, both off the field, while the fireball at
// (10, 10) is in the first cell and is written as "5".
TEST_F(Saving, AFireballThatLeftTheFieldIsNotSavedButItsNeighboursAre) {
    placeFireball(field(), {0, 0}, "vasemmalle");
    placeFireball(field(), {670, 100}, "oikealle");
    placeFireball(field(), {10, 10}, "ylös");
    Lines expected = emptyFieldLines();
    expected[cellLine(1, 1)] = "5";
    EXPECT_EQ(saveLines(), expected);
}

// A text that is no valid 32-bit integer is saved as 0 and raises no error. A leading space is
// accepted but a trailing one is not, "$", "0x" and "X" start a hexadecimal number, and $FFFFFFFF
// wraps to -1, whereas decimal 2147483648 is out of range and gives 0.
TEST(SavingSettings, EachSettingIsSavedAsItsSpinBoxValue) {
    const struct {
        const char* winText;
        const char* tickText;
        const char* winLine;
        const char* tickLine;
    } cases[] = {
        {"19", "200", "19", "200"},
        {"-5", "-12", "-5", "-12"},
        {"abc", "", "0", "0"},
        {"25 ", "1.5", "0", "0"},
        {" 25", "0019", "25", "19"},
        {"+7", "$1F", "7", "31"},
        {"0x10", "X10", "16", "16"},
        {"$FFFFFFFF", "2147483648", "-1", "0"},
        {"-2147483648", "2147483647", "-2147483648", "2147483647"},
        {"0", "-0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.winText + "\", \"" + c.tickText + "\"");
        testing::SpriteWatchingPort port;
        Game game(port);
        testing::FakeEditorPort files;
        Editor editor(game, port, files);
        files.winLengthText = c.winText;
        files.tickIntervalText = c.tickText;

        files.saveAnswers = {"f.kmu"};
        editor.Button3Click();
        EXPECT_EQ(testing::crLfLines(files.files["f.kmu"]), emptyFieldLines(c.winLine, c.tickLine));
        EXPECT_EQ(files.winLengthText, c.winText) << "saving leaves the spin boxes' texts alone";
        EXPECT_EQ(files.tickIntervalText, c.tickText);
        EXPECT_TRUE(port.errors.empty());
    }
}

// No answer is queued for the save dialog, which stands for cancelling it. The dialog is then the
// last call made, so no write is even tried.
TEST_F(Saving, CancellingTheDialogWritesNothing) {
    place(field(), Kind::Apple, {100, 100});
    files.files["old.kmu"] = "old bytes";
    editor.Button3Click();
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_EQ(files.files["old.kmu"], "old bytes");
    EXPECT_EQ(port.calls.back(), "chooseSaveFile");
    EXPECT_TRUE(port.errors.empty());
}

TEST_F(Saving, AnExistingFileIsReplacedWithoutAQuestion) {
    // The old content is far longer than the new file of 5290 bytes, so anything left behind after
    // the new text would show in the comparison.
    files.files["old.kmu"] = std::string(100000, 'x');
    place(field(), Kind::Brick, {30, 40});
    files.saveAnswers = {"old.kmu"};
    editor.Button3Click();
    Lines expected = emptyFieldLines();
    expected[cellLine(3, 4)] = "4";
    EXPECT_EQ(testing::crLfLines(files.files["old.kmu"]), expected);
    EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "askClear"), 0);
}

TEST_F(Saving, AWriteFailureShowsThePortsMessageAndChangesNothing) {
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"/nowhere/f.kmu", "Cannot create file /nowhere/f.kmu"},
        {"full.kmu", "Stream write error"},
    };
    createStartingField(field());
    const auto before = objects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both cases run on the same fixture, so the calls and errors of the first must not be
        // counted in the second.
        port.calls.clear();
        port.errors.clear();
        files.writeErrors[c.path] = c.message;
        files.saveAnswers = {c.path};
        editor.Button3Click();
        EXPECT_EQ(files.files.count(c.path), 0u);
        ASSERT_GE(port.calls.size(), 2u);
        // Only the last two calls are compared, since the settings reads and the dialog come
        // before them.
        EXPECT_EQ(Calls(port.calls.end() - 2, port.calls.end()),
                  (Calls{std::string("writeFile ") + c.path, std::string("showError ") + c.message}));
        EXPECT_EQ(port.errors, (Calls{c.message}));
        EXPECT_EQ(objects(), before);
        EXPECT_EQ(files.winLengthText, "19");
    }
}

TEST_F(Saving, WhatHappensWhileTheDialogIsOpenIsNotSaved) {
    createStartingField(field());
    placeFireball(field(), {500, 300}, "oikealle");
    const ObjectId block = place(field(), Kind::Block, {600, 100});
    const Lines before = saveLines("before.kmu");

    // This runs while the save dialog is open. It changes the field and both settings, and the
    // file must still hold what was there when the button was clicked.
    files.whileBoxOpen = [&] {
        game.TuliPalloTimerTimer();  // the fireball flies on
        field().remove(block);
        place(field(), Kind::Candy, {300, 300});
        files.winLengthText = "50";
        files.tickIntervalText = "75";
    };
    EXPECT_EQ(saveLines("during.kmu"), before);

    // Taken off so that the next save sees the changes of one run only: the fireball has gone from
    // (500, 300) to (510, 300), which is column 51, the block is gone and the candy is there.
    files.whileBoxOpen = nullptr;
    const Lines after = saveLines("after.kmu");
    EXPECT_NE(after, before) << "the changes were real";
    EXPECT_EQ(after[cellLine(51, 30)], "5");
    EXPECT_EQ(after[cellLine(30, 30)], "8");
    EXPECT_EQ(after[cellLine(60, 10)], "");
    EXPECT_EQ(after[2640], "50");
    EXPECT_EQ(after[2641], "75");
}

}  // namespace
}  // namespace kiemurala
