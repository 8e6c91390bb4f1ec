/*
 * Drives the editor's load command through fake ports and compares the shared transcript of port
 * calls, the error boxes and snapshots of the field with what a load must give. A load asks for a
 * path, reads the file, sets the win length and then the tick interval, removes every object but
 * the worm's segments, and makes objects from the cell lines column by column. A failure stops it
 * at that point, so the failing cases show how far it got. The last group starts the load from a
 * game's final tick, where the failure is thrown through the tick instead of shown by the command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/EditorFixture.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "play/HandlerError.h"
#include "play/Messages.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using Cells = std::map<std::pair<int, int>, std::string>;
using testing::cellLine;
using testing::fieldFileText;
using testing::ObjectState;
using testing::place;
using testing::placeFireball;

// These are whole transcript entries, not file names, so a test can compare them directly with
// port.calls and see which sprites were read and in what order.
const std::string AppleFile = "readSprite Punainen10x10Omppu.bmp";
const std::string BlockFile = "readSprite Palikka10x10.bmp";
const std::string BrickFile = "readSprite Tiili10x10.bmp";
const std::string ManFile = "readSprite Ukko10x10.bmp";
const std::string CandyFile = "readSprite Karkki10x10.bmp";

// A field that holds one of everything: the starting level, the worm, and what play leaves behind.
class Loading : public testing::EditorFixture {
protected:
    // Gives the failure and cancel tests a field where a lost or changed object of any sort would
    // show in the snapshot.
    void fillField() {
        createStartingField(field());
        placeFireball(field(), {500, 300}, "ylös");
        place(field(), Kind::Explosion, {510, 300});
        const ObjectId spent = place(field(), Kind::SpentFireball, {520, 300});
        field().setVisible(spent, false);
        // A click with no palette kind leaves an object of kind zero in the clicked cell, here
        // {530, 300}.
        editor.FormMouseDown(535, 305, PaletteKind::None);
        placeFireball(field(), {20, 20}, "alas");  // over the worm's tail
        // Filling the field goes through the same port, so the transcript is emptied to leave only
        // what the test itself causes.
        port.calls.clear();
    }

    // Keeps the order of objects() and whole states, ids included, so comparing two results also
    // proves that the segments are the same objects and not copies made anew.
    std::vector<ObjectState> segments() const {
        std::vector<ObjectState> found;
        for (const ObjectState& s : objects())
            if (s.tag == Kind::Segment) found.push_back(s);
        return found;
    }

    std::vector<ObjectState> nonSegments() const {
        std::vector<ObjectState> found;
        for (const ObjectState& s : objects())
            if (s.tag != Kind::Segment) found.push_back(s);
        return found;
    }

    // Matches a whole transcript entry; for entries that carry an argument which may vary, use
    // callsStartingWith.
    bool called(const std::string& call) const {
        return std::find(port.calls.begin(), port.calls.end(), call) != port.calls.end();
    }

    // The calls that start with `prefix`, in order.
    Calls callsStartingWith(const std::string& prefix) const {
        Calls found;
        // rfind from position 0 tests only the start of the entry, so a prefix found further in
        // does not count.
        for (const auto& call : port.calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }

    void expectSettingTexts(const std::string& winLength, const std::string& tickInterval) {
        EXPECT_EQ(files.winLengthText, winLength);
        EXPECT_EQ(files.tickIntervalText, tickInterval);
    }
};

// Kind and cell of an object, what a field file keeps of it.
using KindAt = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

// Leaves out the id, picture and size, so objects made by different loads can be compared as
// equal.
KindAt kindAt(const ObjectState& s) {
    return {s.tag, s.at.x, s.at.y};
}

// ---- cancelling ------------------------------------------------------------------------

TEST_F(Loading, CancellingTheDialogChangesNothing) {
    fillField();
    const auto before = objects();
    // No answer is queued in files.openAnswers, and the fake dialog then acts as cancelled.
    editor.Button4Click();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(port.calls, (Calls{"chooseOpenFile"}));
    expectSettingTexts("19", "200");

    // Also after a load has gone through.
    loadText(fieldFileText({{{5, 5}, "7"}, {{6, 6}, "0"}}, "30", "150"));
    const auto loaded = objects();
    // Three segments of the worm, which the load left alone, and two made from the file: the man
    // and the kind zero object of the "0" line.
    ASSERT_EQ(loaded.size(), 3u + 2u);
    port.calls.clear();
    editor.Button4Click();
    EXPECT_EQ(objects(), loaded);
    EXPECT_EQ(port.calls, (Calls{"chooseOpenFile"}));
    expectSettingTexts("30", "150");

    // And through the command a new game runs.
    EXPECT_NO_THROW(editor.load());
    // load() is the variant that throws, so a cancel must count as a normal return there and not
    // as a failure.
    EXPECT_EQ(objects(), loaded);
    EXPECT_TRUE(port.errors.empty());
}

// ---- what a load makes ---------------------------------------------------------------------

TEST_F(Loading, ASavedFieldComesBackColumnByColumnWithTheSameKindsOnTheSameCells) {
    // The head comes first in the list, so the worm's head lies at {40, 20}.
    testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
    // Made in an order unlike the file's, so the load's own order shows.
    place(field(), Kind::Apple, {660, 400});
    place(field(), Kind::Man, {300, 200});
    place(field(), Kind::Block, {10, 10});
    place(field(), Kind::Candy, {300, 190});
    place(field(), Kind::Brick, {10, 400});
    placeFireball(field(), {50, 50}, "alas");
    place(field(), Kind::Explosion, {60, 60});
    // Hidden before the save, so that the visibility check further down shows that a load does not
    // carry this over.
    field().setVisible(place(field(), Kind::SpentFireball, {70, 70}), false);
    editor.FormMouseDown(85, 85, PaletteKind::None);
    place(field(), Kind::Apple, {40, 20});  // on the worm's head, newer than it
    files.winLengthText = "25";
    files.tickIntervalText = "150";
    const auto saved = saveLines("round.kmu");
    const auto worm = segments();
    // A value other than zero, so that a load which reset the growth would be noticed.
    game.state().Kasvu = 2;
    const GameState stateBefore = game.state();

    // When each sprite is read, the old objects are gone and the object being made lies in its cell.
    std::vector<std::size_t> objectsAtRead;
    // Looks at the field from inside the sprite read, the one moment when an object is already in
    // its cell but has no kind, size or picture yet. This order decides what stays behind when a
    // sprite cannot be read.
    port.onReadSprite = [&](Sprite) {
        objectsAtRead.push_back(field().size());
        const ObjectState newest = testing::stateOf(field().view(field().idsNewestFirst().front()));
        EXPECT_EQ(newest.tag, Kind::None);
        EXPECT_EQ(newest.width, 0);
        EXPECT_FALSE(newest.hasPicture);
    };
    port.calls.clear();
    files.openAnswers = {"round.kmu"};
    editor.Button4Click();

    // Both settings are set before any sprite is read. The sprites then follow the columns: block
    // (1,1), brick (1,40), apple (4,2), candy (30,19), man (30,20) and apple (66,40).
    EXPECT_EQ(port.calls,
              (Calls{"chooseOpenFile", "readFile round.kmu", "setSetting WinLength 25", "setSetting TickInterval 150",
                     BlockFile, BrickFile, AppleFile, CandyFile, ManFile, AppleFile}));
    // The first read sees the three segments and the block being made, 4 objects. After the
    // apple's 6, the four kind zero objects in columns 5 to 8 read no sprite but raise the count
    // to 10, so the candy is number 11.
    EXPECT_EQ(objectsAtRead, (std::vector<std::size_t>{4, 5, 6, 11, 12, 13}));
    EXPECT_EQ(segments(), worm) << "the worm is not touched";

    const struct {
        std::int32_t tag;
        Point at;
        bool picture;
    } expected[] = {
        {Kind::Block, {10, 10}, true},   {Kind::Brick, {10, 400}, true},  {Kind::Apple, {40, 20}, true},
        {Kind::None, {50, 50}, false},   {Kind::None, {60, 60}, false},   {Kind::None, {70, 70}, false},
        {Kind::None, {80, 80}, false},   {Kind::Candy, {300, 190}, true}, {Kind::Man, {300, 200}, true},
        {Kind::Apple, {660, 400}, true},
    };
    const auto made = nonSegments();
    // Stops on a wrong count, because the loop uses the index of one list in the other.
    ASSERT_EQ(made.size(), std::size(expected));
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].tag, expected[i].tag);
        EXPECT_EQ(made[i].at, expected[i].at);
        EXPECT_EQ(made[i].hasPicture, expected[i].picture);
        // The size comes with the sprite: an object that gets no picture keeps width and height 0.
        EXPECT_EQ(made[i].width, expected[i].picture ? 10 : 0);
        EXPECT_EQ(made[i].height, expected[i].picture ? 10 : 0);
        EXPECT_TRUE(made[i].visible);
        EXPECT_EQ(made[i].name, "");
        if (i > 0) {
            EXPECT_GT(made[i].id, made[i - 1].id) << "created in file order";
        }
    }
    // Ids grow with each creation, so the first loaded object is already newer than the whole
    // worm.
    EXPECT_GT(made.front().id, worm.back().id);

    // Nothing of the game state moves; the settings wait in the spin boxes.
    EXPECT_EQ(game.state().VoittoPituus, stateBefore.VoittoPituus);
    EXPECT_EQ(game.state().Pituus, stateBefore.Pituus);
    EXPECT_EQ(game.state().Kasvu, stateBefore.Kasvu);
    EXPECT_EQ(game.state().Suunta, stateBefore.Suunta);
    expectSettingTexts("25", "150");

    // Saved again, only the codes that a load cannot make come back as "0".
    auto resaved = saveLines("again.kmu");
    // The fireball, the explosion and the spent fireball came back as kind zero, so their three
    // lines change to "0". The object at {80, 80} was of kind zero before the save, so its line
    // needs no change.
    auto expectedLines = saved;
    for (const auto& [column, row] : {std::pair{5, 5}, std::pair{6, 6}, std::pair{7, 7}})
        expectedLines[cellLine(column, row)] = "0";
    EXPECT_EQ(resaved, expectedLines);
}

TEST_F(Loading, TheStartingLevelSurvivesASaveAndALoad) {
    createStartingField(field());
    saveLines("level.kmu");
    // Answers the question of the clear command with yes; the three objects that remain are the
    // worm's segments.
    files.clearAnswers = {true};
    editor.Button2Click();
    ASSERT_EQ(field().size(), 3u);

    files.openAnswers = {"level.kmu"};
    editor.Button4Click();
    // The load makes objects in column order and the table has an order of its own. A multiset
    // ignores the order but still counts duplicates, which a plain set would hide.
    std::multiset<KindAt> expected, loaded;
    for (const StartingObject& o : StartingFieldTable) expected.insert({o.tag, o.x, o.y});
    for (const ObjectState& s : objects()) loaded.insert(kindAt(s));
    EXPECT_EQ(loaded, expected);
    EXPECT_TRUE(port.errors.empty());
}

TEST_F(Loading, SegmentAndEmptyLinesMakeNothingAndTheWormStays) {
    const auto wormIds = testing::layWorm(field(), {{40, 20}, {30, 20}, {20, 20}});
    const auto worm = objects();
    // The "1" lines lie both on the worm's cells and on free ones, and (1,1) has an empty line.
    // Neither sort may make an object, wherever it stands.
    loadText(fieldFileText(
        {{{2, 2}, "1"}, {{3, 2}, "1"}, {{4, 2}, "1"}, {{10, 10}, "1"}, {{66, 40}, "1"}, {{1, 1}, ""}}, "19", "200"));
    EXPECT_EQ(objects(), worm);
    EXPECT_TRUE(callsStartingWith("readSprite").empty());
    EXPECT_EQ(field().head(), wormIds[0]);

    // A loaded object may share a cell with a segment.
    loadText(fieldFileText({{{4, 2}, "2"}, {{2, 2}, "0"}}, "19", "200"));
    // Cell (4,2) is {40, 20}, where the head lies. The segment comes first in the list because it
    // is the older of the two.
    ASSERT_EQ(objectsAt({40, 20}).size(), 2u);
    EXPECT_EQ(objectsAt({40, 20})[0].id, wormIds[0]);
    EXPECT_EQ(objectsAt({40, 20})[1].tag, Kind::Apple);
    ASSERT_EQ(objectsAt({20, 20}).size(), 2u);
    EXPECT_EQ(objectsAt({20, 20})[1].tag, Kind::None);
    // The loaded objects share cells with the worm but do not join its chain.
    EXPECT_EQ(field().chainLength(), 3u);
}

TEST_F(Loading, AnyOtherCellTextLoadsAsAnEmptyKindZeroObject) {
    // Cell lines are compared as exact text, unlike the settings lines. "+2", "02" and "$2" all
    // read as the integer 2, yet none of them makes an apple.
    const std::vector<std::string> texts = {"5",  "6",  "100", "0",   " 2", "02", "2 ", "-1", "abc", "+2",  "1 ",
                                            " 1", "01", "x2",  "2\t", "9",  "22", "$2", "-0", "\t",  "2.0", "Ä"};
    Cells cells;
    // Rows count from 1, so text number i goes to row i + 1 of column 5; the 22 texts fit well
    // within the 40 rows.
    for (std::size_t i = 0; i < texts.size(); ++i) cells[{5, static_cast<int>(i) + 1}] = texts[i];
    loadText(fieldFileText(cells, "19", "200"));

    EXPECT_TRUE(callsStartingWith("readSprite").empty()) << "no sprite is read for them";
    EXPECT_TRUE(port.errors.empty());
    const auto all = objects();
    ASSERT_EQ(all.size(), texts.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("\"" + texts[i] + "\"");
        EXPECT_EQ(all[i].at, (Point{50, 10 * (static_cast<int>(i) + 1)}));
        EXPECT_EQ(all[i].tag, Kind::None);
        EXPECT_EQ(all[i].width, 0);
        EXPECT_EQ(all[i].height, 0);
        EXPECT_FALSE(all[i].hasPicture);
        EXPECT_TRUE(all[i].visible);
    }

    // They take their cells for placing, and a save writes "0" for each.
    port.calls.clear();
    // The click falls in cell (5,1), held by the first of these objects. It has no width or
    // height, so the cell must count as taken by position, and the click makes nothing and reads
    // no sprite.
    editor.FormMouseDown(55, 15, PaletteKind::Apple);
    EXPECT_EQ(objects(), all);
    EXPECT_TRUE(port.calls.empty());
    const auto lines = saveLines();
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(lines[cellLine(5, static_cast<int>(i) + 1)], "0");
}

TEST_F(Loading, EachKindLineMakesItsKindWithItsSprite) {
    const struct {
        const char* line;
        std::int32_t tag;
        Sprite sprite;
        const std::string& read;
    } kinds[] = {
        {"2", Kind::Apple, Sprite::Apple, AppleFile}, {"3", Kind::Block, Sprite::Block, BlockFile},
        {"4", Kind::Brick, Sprite::Brick, BrickFile}, {"7", Kind::Man, Sprite::Man, ManFile},
        {"8", Kind::Candy, Sprite::Candy, CandyFile},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.line);
        port.calls.clear();
        // Each load removes the object of the round before, and this test lays no worm, so exactly
        // one object is left to check.
        loadText(fieldFileText({{{33, 20}, k.line}}, "19", "200"));
        EXPECT_EQ(callsStartingWith("readSprite"), (Calls{k.read}));
        const auto all = objects();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].tag, k.tag);
        EXPECT_EQ(all[0].at, (Point{330, 200}));
        EXPECT_EQ(all[0].width, 10);
        EXPECT_EQ(*field().view(all[0].id).picture, testing::FakePort::pictureFor(k.sprite));
    }
}

TEST_F(Loading, EveryObjectButTheSegmentsGoesFirst) {
    fillField();
    const auto worm = segments();
    // at(0) throws if the starting level has nothing in this cell, which ends the test before a
    // wrong id is used.
    const ObjectId oldApple = objectsAt({140, 90}).at(0).id;
    ASSERT_EQ(field().tag(oldApple), Kind::Apple);

    // The file puts an apple in the cell where the old one lies, so only the id can tell a new
    // object from one that was kept.
    loadText(fieldFileText({{{14, 9}, "2"}}, "19", "200"));
    EXPECT_EQ(segments(), worm);
    const auto rest = nonSegments();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].at, (Point{140, 90}));
    EXPECT_EQ(rest[0].tag, Kind::Apple);
    EXPECT_NE(rest[0].id, oldApple) << "a new apple, not the old one kept";
    // Kinds that play leaves behind are removed too, although no line of a file can make them.
    EXPECT_EQ(field().countOfKind(Kind::Fireball) + field().countOfKind(Kind::Explosion) +
                  field().countOfKind(Kind::SpentFireball),
              0u);
}

// ---- the file's text ------------------------------------------------------------------------

TEST(LoadingLineBreaks, EveryLineBreakAndAMissingLastOneLoadTheSame) {
    // The cells include all but one corner of the 66 by 40 grid, so a line lost or gained at any
    // break would move or drop at least one of them.
    const Cells cells = {{{1, 1}, "2"},  {{1, 2}, "3"},   {{2, 40}, "5"},
                         {{66, 1}, "7"}, {{66, 40}, "8"}, {{30, 20}, "4"}};
    // The lines joined by line breaks in turn; the order keeps a lone CR from meeting an LF.
    const auto mixed = [&](bool finalBreak) {
        const std::string crLf = fieldFileText(cells, "33", "99");
        std::vector<std::string> lines = testing::crLfLines(crLf);
        // An empty line after a CR gives "\r\r\n", still two breaks. Were LF next after CR, the
        // same empty line would give "\r\n", one break, and every later line would move up by one.
        const char* breaks[] = {"\r\n", "\n", "\r"};
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            // The last line gets a break only when asked for; the lines before it need theirs in
            // both forms.
            if (i + 1 < lines.size() || finalBreak) text += breaks[i % 3];
        }
        return text;
    };
    const struct {
        const char* what;
        std::string text;
    } variants[] = {
        {"CR LF", fieldFileText(cells, "33", "99")},
        {"CR LF, no final break", fieldFileText(cells, "33", "99", "\r\n", false)},
        {"LF", fieldFileText(cells, "33", "99", "\n")},
        {"LF, no final break", fieldFileText(cells, "33", "99", "\n", false)},
        {"CR", fieldFileText(cells, "33", "99", "\r")},
        {"CR, no final break", fieldFileText(cells, "33", "99", "\r", false)},
        {"mixed", mixed(true)},
        {"mixed, no final break", mixed(false)},
        {"CR LF, more lines after the settings",
         fieldFileText(cells, "33", "99") + "2\r\n3\r\nabc\r\n\r\n" + std::string(3000, '\n') + "7"},
        {"LF, more lines after the settings", fieldFileText(cells, "33", "99", "\n") + "-1\n8"},
    };

    std::vector<ObjectState> reference;
    Calls referenceCalls;
    for (const auto& v : variants) {
        SCOPED_TRACE(v.what);
        // Each variant gets a game and ports of its own. Ids and transcripts then start from the
        // same point, so whole snapshots can be compared between variants.
        testing::SpriteWatchingPort port;
        Game game(port);
        testing::FakeEditorPort files;
        files.log = &port.calls;
        Editor editor(game, port, files);
        files.files["f.kmu"] = v.text;
        files.openAnswers = {"f.kmu"};
        editor.Button4Click();

        EXPECT_TRUE(port.errors.empty());
        EXPECT_EQ(files.winLengthText, "33");
        EXPECT_EQ(files.tickIntervalText, "99");
        const auto loaded = testing::snapshot(game.field());
        EXPECT_EQ(loaded.size(), cells.size());
        // The first variant, CR LF with a final break, sets the reference; the others must match
        // its objects and its calls.
        if (reference.empty()) {
            reference = loaded;
            referenceCalls = port.calls;
        } else {
            EXPECT_EQ(loaded, reference);
            EXPECT_EQ(port.calls, referenceCalls);
        }
    }
}

TEST_F(Loading, AFileWithoutBothSettingsLinesFailsBeforeAnyObjectChanges) {
    const std::string cellsOnly = fieldFileText({{{3, 3}, "2"}}, "", "");
    // Two empty settings lines are two CR LF pairs, 4 bytes. Cutting them off leaves the 66 * 40 =
    // 2,640 cell lines.
    const std::string firstCells = cellsOnly.substr(0, cellsOnly.size() - 4);  // 2,640 lines
    ASSERT_EQ(std::count(firstCells.begin(), firstCells.end(), '\n'), 2640);
    const struct {
        const char* what;
        std::string text;
        const char* winLengthSet;  // nullptr when the win length is not set
    } cases[] = {
        {"an empty file", "", nullptr},
        {"one empty line", "\r\n", nullptr},
        {"100 lines", std::string(100, '\n'), nullptr},
        {"the cell lines only", firstCells, nullptr},
        {"2,639 lines, no final break", firstCells.substr(0, firstCells.size() - 2), nullptr},
        {"2,641 lines", firstCells + "25\r\n", "25"},
        {"2,641 lines, no final break", firstCells + "25", "25"},
        {"2,641 lines and an empty one", firstCells + "25\r\n\r\n", "25"},
        {"2,641 lines by LF", firstCells + "-4\n", "-4"},
    };
    // Once is enough for all the cases: a failed load must leave the objects as they were, so each
    // case starts from the same field.
    fillField();
    const auto before = objects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port.calls.clear();
        port.errors.clear();
        // The cases with 2,641 lines do change the win length, so both texts are put back before
        // each load.
        files.winLengthText = "19";
        files.tickIntervalText = "200";
        loadText(c.text);
        // A line past the end of the file reads as empty text, so the message is the same whether
        // the settings line is absent or blank.
        EXPECT_EQ(port.errors, (Calls{"'' is not a valid integer value"}));
        EXPECT_EQ(objects(), before);
        EXPECT_TRUE(callsStartingWith("readSprite").empty());
        EXPECT_TRUE(callsStartingWith("setSetting TickInterval").empty());
        // The win length is set before the interval's line is read, and it is not taken back when
        // that line fails. A file with 2,641 lines thus leaves "25" in one box and the old "200"
        // in the other.
        if (c.winLengthSet) {
            EXPECT_EQ(callsStartingWith("setSetting"), (Calls{std::string("setSetting WinLength ") + c.winLengthSet}));
            expectSettingTexts(c.winLengthSet, "200");
        } else {
            EXPECT_TRUE(callsStartingWith("setSetting").empty());
            expectSettingTexts("19", "200");
        }
        EXPECT_EQ(port.calls.back(), "showError '' is not a valid integer value");
    }
}

TEST_F(Loading, SettingsLinesAreReadAsIntegers) {
    // settingsSet lists the calls made before the load ended: none when the win length is bad, one
    // when only the interval is bad. "$13" is 16 + 3 = 19 and "0x0C8" is 12 * 16 + 8 = 200.
    const struct {
        const char* winLine;
        const char* tickLine;
        Calls settingsSet;
        const char* error;  // nullptr when the load goes through
    } cases[] = {
        {" 25", "200", {"setSetting WinLength 25", "setSetting TickInterval 200"}, nullptr},
        {"0019", "0200", {"setSetting WinLength 19", "setSetting TickInterval 200"}, nullptr},
        {"-5", "-100", {"setSetting WinLength -5", "setSetting TickInterval -100"}, nullptr},
        {"+3", "0", {"setSetting WinLength 3", "setSetting TickInterval 0"}, nullptr},
        {"$13", "0x0C8", {"setSetting WinLength 19", "setSetting TickInterval 200"}, nullptr},
        {"-2147483648",
         "2147483647",
         {"setSetting WinLength -2147483648", "setSetting TickInterval 2147483647"},
         nullptr},
        {"25 ", "200", {}, "'25 ' is not a valid integer value"},
        {"", "200", {}, "'' is not a valid integer value"},
        {" ", "200", {}, "' ' is not a valid integer value"},
        {"2147483648", "200", {}, "'2147483648' is not a valid integer value"},
        {"1.5", "200", {}, "'1.5' is not a valid integer value"},
        {"19", "abc", {"setSetting WinLength 19"}, "'abc' is not a valid integer value"},
        {"30", "-", {"setSetting WinLength 30"}, "'-' is not a valid integer value"},
    };
    fillField();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.winLine + "\", \"" + c.tickLine + "\"");
        // Taken anew for each case, because the cases that go through replace the objects.
        const auto before = objects();
        port.calls.clear();
        port.errors.clear();
        loadText(fieldFileText({{{40, 30}, "8"}}, c.winLine, c.tickLine));
        EXPECT_EQ(callsStartingWith("setSetting"), c.settingsSet);
        if (c.error) {
            EXPECT_EQ(port.errors, (Calls{c.error}));
            EXPECT_EQ(objects(), before);
        } else {
            EXPECT_TRUE(port.errors.empty());
            const auto all = objects();
            // Holds from the first good case on: the load removes all but the segments and adds
            // the one candy of the file.
            EXPECT_EQ(segments().size() + 1, all.size());
            ASSERT_EQ(objectsAt({400, 300}).size(), 1u);
            EXPECT_EQ(objectsAt({400, 300})[0].tag, Kind::Candy);
        }
    }
    // The spin box shows the value, not the text of the line.
    loadText(fieldFileText({}, "0019", "  007"));
    // "0019" and "  007" arrive as 19 and 7, because the text is read to an integer and then
    // written again.
    expectSettingTexts("19", "7");
}

TEST_F(Loading, AFileThatCannotBeReadShowsThePortsMessageAndChangesNothing) {
    fillField();
    const auto before = objects();
    files.files["locked.kmu"] = fieldFileText({{{1, 1}, "2"}}, "5", "5");
    // The file has good contents, so if the load went on after the read error, its objects and its
    // settings of 5 would show up below.
    files.readErrors["locked.kmu"] = "Cannot open file locked.kmu";

    for (const char* path : {"missing.kmu", "locked.kmu"}) {
        SCOPED_TRACE(path);
        port.calls.clear();
        port.errors.clear();
        files.openAnswers = {path};
        editor.Button4Click();
        // Nothing may come between the failed read and the error box: no setting and no sprite.
        EXPECT_EQ(port.calls, (Calls{"chooseOpenFile", std::string("readFile ") + path,
                                     std::string("showError Cannot open file ") + path}));
        EXPECT_EQ(objects(), before);
        expectSettingTexts("19", "200");
    }
}

TEST_F(Loading, ASpriteFailureStopsTheLoadWithWhatItHadDone) {
    fillField();
    const auto worm = segments();
    port.missingSprites = {Sprite::Brick};
    // In column order the load makes the apple at (1,1), then meets the brick at (2,5). The block
    // at (2,6) and the man at (3,1) come later and are never reached.
    loadText(fieldFileText({{{1, 1}, "2"}, {{2, 5}, "4"}, {{2, 6}, "3"}, {{3, 1}, "7"}}, "30", "150"));

    EXPECT_EQ(Calls(port.calls.end() - 3, port.calls.end()),
              (Calls{AppleFile, BrickFile, "showError Cannot open file Tiili10x10.bmp"}));
    EXPECT_EQ(port.errors.size(), 1u);
    // Both settings were set before the first sprite was read, and the failure does not bring the
    // old ones back.
    expectSettingTexts("30", "150");
    EXPECT_EQ(segments(), worm);

    const auto rest = nonSegments();
    ASSERT_EQ(rest.size(), 2u) << "the old objects stay removed and the rest of the file is not made";
    EXPECT_EQ(rest[0].at, (Point{10, 10}));
    EXPECT_EQ(rest[0].tag, Kind::Apple);
    EXPECT_TRUE(rest[0].hasPicture);
    // The brick's object was put in its cell before its sprite was read, so it stays there without
    // kind, size or picture.
    EXPECT_EQ(rest[1].at, (Point{20, 50}));
    EXPECT_EQ(rest[1].tag, Kind::None);
    EXPECT_EQ(rest[1].width, 0);
    EXPECT_EQ(rest[1].height, 0);
    EXPECT_FALSE(rest[1].hasPicture);
}

// ---- the load of a new game -------------------------------------------------------------------

TEST_F(Loading, TheNewGamesLoadThrowsItsFailureInsteadOfShowingIt) {
    const struct {
        const char* what;
        const char* path;
        std::string text;
        const char* message;
    } cases[] = {
        {"a file that cannot be read", "missing.kmu", "", "Cannot open file missing.kmu"},
        {"a settings line", "f.kmu", fieldFileText({}, "19", "x"), "'x' is not a valid integer value"},
        {"a sprite", "g.kmu", fieldFileText({{{7, 7}, "4"}}, "19", "200"), "Cannot open file Tiili10x10.bmp"},
    };
    // Set for all three cases, but only the last file has a brick, so the first two fail on their
    // own causes.
    port.missingSprites = {Sprite::Brick};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty text marks the case whose path is not given to the fake port, so that reading
        // it fails.
        if (!c.text.empty()) files.files[c.path] = c.text;
        files.openAnswers = {c.path};
        port.calls.clear();
        try {
            editor.load();
            // Reached only when load() returns normally, which would mean that the failure was
            // swallowed.
            ADD_FAILURE() << "no failure";
        } catch (const HandlerError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The caller must show the error; if load() showed it as well, the user would see it
        // twice.
        EXPECT_TRUE(port.errors.empty());
        EXPECT_TRUE(callsStartingWith("showError").empty());
    }
}

// The game ends at the next tick with a win (a win length of 3), after which the
// tick would show the length; Retry then runs the load of a new game.
class LoadingAfterAGame : public Loading {
protected:
    // Sets up a game that is already won. The base set-up must run first, since the rest works on
    // the field and ports it prepares, and the transcript is cleared last so that it begins with
    // the tick.
    void SetUp() override {
        Loading::SetUp();
        testing::layWorm(field(), {{100, 100}, {90, 100}, {80, 100}});
        game.state().Pituus = 3;
        game.state().Suunta = "oikealle";
        place(field(), Kind::Block, {300, 300});
        place(field(), Kind::Man, {500, 200});
        // The win length equals the worm's length of 3, so the first tick ends the game with a
        // win.
        game.AloitaPeli(3, 200);
        port.newGameAnswers = {NewGameAnswer::Retry};
        // Calls the variant that throws, so a failed load travels out through the game's tick, as
        // the tests below require.
        port.onLoadCommand = [this] { editor.load(); };
        port.calls.clear();
    }

    // The tick stopped at the failure, shown once: no length display for the new game.
    void expectTheTickEnded() {
        EXPECT_EQ(port.errors.size(), 1u);
        EXPECT_EQ(callsStartingWith("showError").size(), 1u);
        EXPECT_EQ(port.calls.back().rfind("showError ", 0), 0u) << "the failure is the last thing the tick does";
        EXPECT_TRUE(callsStartingWith("setLengthText").empty());
        EXPECT_EQ(port.lengthText, "3 / 19") << "as before the game";
        EXPECT_EQ(game.state().Pituus, 3);
        EXPECT_EQ(field().chainLength(), 3u);
        // The worm was laid at {100, 100} for the game, so a head at {40, 20} shows that the new
        // worm was in place before the load failed.
        EXPECT_EQ(field().position(field().head().value()), (Point{40, 20})) << "the fresh worm";
        EXPECT_TRUE(port.editorControlsVisible);
        EXPECT_FALSE(port.timerRunning);
    }

    // The calls from the load command on.
    Calls fromTheLoad() const {
        const auto load = std::find(port.calls.begin(), port.calls.end(), "runLoadCommand");
        // Without the load command the result is empty, and a comparison with the expected calls
        // fails in plain sight.
        if (load == port.calls.end()) return {};
        return Calls(load, port.calls.end());
    }
};

TEST_F(LoadingAfterAGame, ASpriteFailureEndsTheTickAndIsShownOnce) {
    port.missingSprites = {Sprite::Brick};
    files.files["next.kmu"] = fieldFileText({{{1, 1}, "2"}, {{2, 2}, "4"}, {{3, 3}, "3"}}, "25", "100");
    files.openAnswers = {"next.kmu"};

    game.Timer1Timer();
    EXPECT_TRUE(called("showWin"));
    // The transcript ends with the error box. The block at (3,3) would come after the brick, so
    // its sprite is not read.
    EXPECT_EQ(fromTheLoad(), (Calls{"runLoadCommand", "chooseOpenFile", "readFile next.kmu", "setSetting WinLength 25",
                                    "setSetting TickInterval 100", AppleFile, BrickFile,
                                    "showError Cannot open file Tiili10x10.bmp"}));
    expectTheTickEnded();
    // The game's objects are gone; the load got as far as the brick.
    const auto rest = nonSegments();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(kindAt(rest[0]), (KindAt{Kind::Apple, 10, 10}));
    // The brick that failed is left as a kind zero object at (2,2), the same as after a failed
    // load from the button.
    EXPECT_EQ(kindAt(rest[1]), (KindAt{Kind::None, 20, 20}));
}

TEST_F(LoadingAfterAGame, ASettingsFailureEndsTheTickAndIsShownOnce) {
    // The block and the man of the set-up, noted before the tick so that they can be compared
    // after it.
    const auto left = nonSegments();
    // The trailing space makes the win length unreadable. It is the first setting, so the load
    // fails before it sets anything or removes any object.
    files.files["next.kmu"] = fieldFileText({{{1, 1}, "2"}}, "25 ", "100");
    files.openAnswers = {"next.kmu"};

    game.Timer1Timer();
    EXPECT_EQ(fromTheLoad(), (Calls{"runLoadCommand", "chooseOpenFile", "readFile next.kmu",
                                    "showError '25 ' is not a valid integer value"}));
    expectTheTickEnded();
    EXPECT_EQ(nonSegments(), left) << "what the game left on the field stays";
    expectSettingTexts("19", "200");
}

TEST_F(LoadingAfterAGame, AFileThatCannotBeReadEndsTheTickAndIsShownOnce) {
    const auto left = nonSegments();
    // No file of this name is given to the fake port, so the failure comes from the read itself.
    files.openAnswers = {"gone.kmu"};
    game.Timer1Timer();
    EXPECT_EQ(fromTheLoad(),
              (Calls{"runLoadCommand", "chooseOpenFile", "readFile gone.kmu", "showError Cannot open file gone.kmu"}));
    expectTheTickEnded();
    EXPECT_EQ(nonSegments(), left);
}

TEST_F(LoadingAfterAGame, AFailingLoadAfterADeathIsShownOnceToo) {
    place(field(), Kind::Brick, {110, 100});  // the worm dies on it at the next tick
    // With a win length of 19 the worm of 3 cannot win at the next tick, so the brick ends the
    // game instead.
    game.AloitaPeli(19, 200);
    port.calls.clear();
    port.missingSprites = {Sprite::Man};
    files.files["next.kmu"] = fieldFileText({{{9, 9}, "7"}}, "25", "100");
    files.openAnswers = {"next.kmu"};

    game.Timer1Timer();
    EXPECT_EQ(port.caption, "Kiemurala");
    EXPECT_EQ(fromTheLoad(),
              (Calls{"runLoadCommand", "chooseOpenFile", "readFile next.kmu", "setSetting WinLength 25",
                     "setSetting TickInterval 100", ManFile, "showError Cannot open file Ukko10x10.bmp"}));
    expectTheTickEnded();
    // The old block, man and brick were removed before the new man's sprite failed, so only his
    // unfinished object is left.
    ASSERT_EQ(nonSegments().size(), 1u);
    EXPECT_EQ(kindAt(nonSegments()[0]), (KindAt{Kind::None, 90, 90}));
}

TEST_F(LoadingAfterAGame, ALoadThatGoesThroughLetsTheTickFinish) {
    files.files["next.kmu"] = fieldFileText({{{4, 2}, "7"}, {{9, 9}, "8"}}, "40", "90");
    files.openAnswers = {"next.kmu"};
    game.Timer1Timer();
    // The length display comes after the last sprite: the tick goes on with its remaining work
    // only when the load returns normally.
    EXPECT_EQ(fromTheLoad(), (Calls{"runLoadCommand", "chooseOpenFile", "readFile next.kmu", "setSetting WinLength 40",
                                    "setSetting TickInterval 90", ManFile, CandyFile, "setLengthText 3 / 3"}));
    EXPECT_TRUE(port.errors.empty());
    EXPECT_EQ(game.state().VoittoPituus, 3) << "the loaded win length counts from the next start of play";
    const auto rest = nonSegments();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(kindAt(rest[0]), (KindAt{Kind::Man, 40, 20}));
    EXPECT_EQ(kindAt(rest[1]), (KindAt{Kind::Candy, 90, 90}));
    EXPECT_EQ(objectsAt({40, 20}).size(), 2u) << "the man shares the fresh head's cell";
}

TEST_F(LoadingAfterAGame, CancellingKeepsTheFieldAsTheGameLeftIt) {
    const auto left = nonSegments();
    game.Timer1Timer();
    // No file is chosen, so the load returns without an error and the tick still shows the length.
    EXPECT_EQ(fromTheLoad(), (Calls{"runLoadCommand", "chooseOpenFile", "setLengthText 3 / 3"}));
    EXPECT_EQ(nonSegments(), left);
    EXPECT_EQ(left.size(), 2u);
    expectSettingTexts("19", "200");
    EXPECT_TRUE(port.errors.empty());
}

}  // namespace
}  // namespace kiemurala
