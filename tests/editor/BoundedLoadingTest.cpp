// Loading reads a field file as it streams in and keeps only what counts, so
// files of any size and shape load as they always have, in bounded memory; and
// running out of memory in a handler is shown, not fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/FieldFileReader.h"
#include "editor/IntegerText.h"
#include "model/Kind.h"
#include "support/WholeFileReading.h"

namespace kiemurala {
namespace {

using Calls = std::vector<std::string>;
using testing::allLines;
using testing::cellOfLine;
using testing::fieldFileText;
using testing::lineAt;

// ---- the reader against a reading of the whole file in memory ---------------------------------

// Feeds the text in chunks of `chunk` bytes, as a port would, and checks every
// cell and both settings against the lines of the whole text.
void expectReadAsWhole(const std::string& text, std::size_t chunk, const std::string& what) {
    SCOPED_TRACE(what + ", chunks of " + std::to_string(chunk));
    FieldFileReader reader;
    // feed() answers false once it needs nothing more, which ends the loop. substr() shortens the
    // last chunk by itself, an empty text is never fed at all, and a chunk size of zero would
    // never advance.
    for (std::size_t at = 0; at < text.size() && reader.feed(std::string_view(text).substr(at, chunk)); at += chunk) {
    }
    // The last line may have no break after it, so the reader has to be told that the text is over
    // before its results are read.
    reader.finish();
    const std::vector<std::string_view> lines = allLines(text);
    for (int column = 1; column <= 66; ++column)
        for (int row = 1; row <= 40; ++row) {
            const CellLine expected = cellOfLine(lineAt(lines, FieldFile::lineOf(column, row)));
            const CellLine& cell = reader.cell(column, row);
            ASSERT_EQ(cell.makesObject, expected.makesObject) << "column " << column << " row " << row;
            ASSERT_EQ(cell.tag, expected.tag) << "column " << column << " row " << row;
        }
    for (const auto& [index, setting] : {std::pair{FieldFile::WinLengthLine, &reader.winLength()},
                                         std::pair{FieldFile::TickIntervalLine, &reader.tickInterval()}}) {
        const std::string_view line = lineAt(lines, index);
        EXPECT_EQ(setting->value, parseInteger(line)) << "line " << index;
        // Of a settings line the reader keeps at most 60 bytes. A line of 61 sevens leaves 60 of
        // them and sets goesOn, a line of exactly 60 does not, yet the value above must come from
        // the whole line.
        EXPECT_EQ(setting->firstBytes, line.substr(0, 60)) << "line " << index;
        EXPECT_EQ(setting->goesOn, line.size() > 60) << "line " << index;
    }
}

// A file of about `lines` lines, each picked from texts that matter to the
// format, joined by line breaks of every kind.
std::string randomFile(std::mt19937& random, std::size_t lines, bool longLines) {
    const std::vector<std::string> texts = {"",     "1",       "2",  "3",  "4",   "7",   "8",
                                            "5",    "0",       "2x", " 2", "02",  "25",  " 25",
                                            "$13",  "-",       "x",  "1 ", "100", "0x1", std::string(1, '\0'),
                                            "\xe4", "<b>7</b>"};
    // CR LF stands twice to be picked more often. An empty text between a CR and an LF joins them
    // into one pair, so the number of lines is not exact.
    const std::vector<std::string> breaks = {"\r\n", "\n", "\r", "\r\n", "\n\r"};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        // About one line in fifty is up to 199 bytes of one character, enough to pass the 60 bytes
        // kept of a settings line.
        if (longLines && random() % 50 == 0)
            text += std::string(random() % 200, "2 0x"[random() % 4]);
        else
            text += texts[random() % texts.size()];
        if (i + 1 < lines || random() % 2 == 0) text += breaks[random() % breaks.size()];
    }
    return text;
}

TEST(FieldFileReader, ReadsEveryLineAsTheWholeFileWouldAtAnyChunkSize) {
    std::mt19937 random(11);
    std::vector<std::pair<std::string, std::string>> files = {
        {"a saved field", fieldFileText({{{1, 1}, "2"}, {{66, 40}, "8"}, {{2, 3}, "5"}}, "19", "200")},
        {"LF breaks, none after the last", fieldFileText({{{5, 5}, "7"}}, " 25", "0019", "\n", false)},
        {"CR breaks", fieldFileText({{{5, 6}, "4"}}, "-3", "$FF", "\r")},
        {"a long settings line", fieldFileText({}, std::string(500, ' ') + "25", std::string(61, '7'))},
        {"an empty file", ""},
        {"a CR and an LF on each side of every cut", std::string(2642, '\r') + std::string(10, '\n')},
    };
    // Between 2600 and 2699 texts, around the 2642 lines that count (66 x 40 cells and two
    // settings), so a file may end before the settings or run on past them. Every second file gets
    // long lines.
    for (int i = 0; i < 12; ++i)
        files.emplace_back("random file " + std::to_string(i), randomFile(random, 2600 + random() % 100, i % 2 == 0));
    // One-byte chunks split every CR LF pair, while the last size hands over the text in one
    // piece; the maximum keeps it above zero for the empty file.
    for (const auto& [what, text] : files)
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096},
                                  std::max<std::size_t>(text.size(), 1)})
            expectReadAsWhole(text, chunk, what);
}

TEST(FieldFileReader, StopsAfterTheTickIntervalLine) {
    const std::string field = fieldFileText({{{1, 1}, "2"}}, "19", "200");
    FieldFileReader reader;
    // Without its line break the tick interval line could still go on, so the reader asks for
    // more.
    EXPECT_TRUE(reader.feed(std::string_view(field).substr(0, field.size() - 2)));  // before the last CR LF
    EXPECT_FALSE(reader.feed("\r\n2\r\n3"));
    // One past the last line that counts, although the same chunk held more text after it: that
    // rest was not counted.
    EXPECT_EQ(reader.lineIndex(), FieldFile::TickIntervalLine + 1);
    EXPECT_FALSE(reader.feed("more"));
    reader.finish();
    EXPECT_EQ(reader.tickInterval().value, 200);
}

// ---- loading hostile files through the editor --------------------------------------------------

class HostileLoading : public testing::EditorFixture {
protected:
    std::vector<testing::ObjectState> nonSegments() const {
        std::vector<testing::ObjectState> found;
        for (const auto& s : objects())
            if (s.tag != Kind::Segment) found.push_back(s);
        return found;
    }
};

TEST_F(HostileLoading, HugeFilesLoadAsTheirFirstLinesSayReadingNoFurtherThanNeeded) {
    const std::string field = fieldFileText({{{1, 1}, "2"}, {{3, 4}, "7"}}, "25", "150");
    const std::string megabyte(1 << 20, 'x');
    const struct {
        const char* what;
        std::string text;
        // The 4096 bytes of slack in each case allow the chunk in which the last needed line ends
        // to be read whole.
        std::size_t mostRead;  // how much of the file the load may read
    } cases[] = {
        {"a field, then 20 MB of apple lines",
         field +
             [] {
                 std::string tail;
                 for (int i = 0; i < 7'000'000; ++i) tail += "2\r\n";
                 return tail;
             }(),
         field.size() + 4096},
        {"a field, then one 16 MB line", field + std::string(16 << 20, '2'), field.size() + 4096},
        {"5 MB of line ends", std::string(5 << 20, '\n'), 2642 + 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the check after the loop sees the messages of the last one
        // alone: a single message, though both settings lines are empty there.
        port.errors.clear();
        loadText(c.text);
        EXPECT_LE(files.bytesHandedOver, c.mostRead);
    }
    // The last two were read up to their line 2641, as if nothing followed.
    EXPECT_EQ(port.errors, (Calls{"'' is not a valid integer value"}));
    loadText(field + std::string(16 << 20, '\0'));
    EXPECT_EQ(files.winLengthText, "25");
    EXPECT_EQ(files.tickIntervalText, "150");
    const auto loaded = nonSegments();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].tag, Kind::Apple);
    EXPECT_EQ(loaded[1].tag, Kind::Man);
}

TEST_F(HostileLoading, LongLinesReadAsTheirWholeText) {
    const std::string megabyte(1 << 20, ' ');
    const struct {
        const char* what;
        std::string cell;  // the line of column 2, row 2
        std::string winLength;
        // Kind::None and -1 differ: a 2 with spaces after it still makes an object, but one
        // without a kind, while a line of 1 or an empty line makes none. Cells count from 1 and
        // are ten pixels wide, so column 2, row 2 is (20, 20).
        std::int32_t tag;  // of the object made at (20, 20); -1 for none
        const char* winLengthRead;
    } cases[] = {
        {"\"2\" then a megabyte", "2" + megabyte, "19", Kind::None, "19"},
        {"a megabyte of 2s", std::string(1 << 20, '2'), "19", Kind::None, "19"},
        {"a megabyte of 1s", std::string(1 << 20, '1'), "19", Kind::None, "19"},
        {"\"2\"", "2", "19", Kind::Apple, "19"},
        {"\"1\"", "1", "19", -1, "19"},
        {"a million spaces before 25", "", std::string(1'000'000, ' ') + "25", -1, "25"},
        {"a million zeros before 25", "", std::string(1'000'000, '0') + "25", -1, "25"},
        {"spaces, a sign and zeros", "3", megabyte + "-" + std::string(1'000'000, '0') + "7", Kind::Block, "-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port.errors.clear();
        loadText(fieldFileText({{{2, 2}, c.cell}}, c.winLength, "200"));
        EXPECT_TRUE(port.errors.empty());
        // Leading spaces, a sign and leading zeros are read through to the end, however many there
        // are, and the resulting text is the plain number: the last case gives -7.
        EXPECT_EQ(files.winLengthText, c.winLengthRead);
        const auto loaded = nonSegments();
        if (c.tag < 0) {
            EXPECT_TRUE(loaded.empty());
        } else {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0].at, (Point{20, 20}));
            EXPECT_EQ(loaded[0].tag, c.tag);
        }
    }
}

TEST_F(HostileLoading, ABadSettingsLineIsQuotedShortAndVisibly) {
    const std::string sixty(60, '7');
    // The quote holds 60 bytes at most. 60 sevens and a space make 61 bytes, so the space gives
    // way to an ellipsis; 59 sevens and a space fit and are quoted whole.
    const struct {
        std::string line;
        // Bytes without a visible form appear as symbols: NUL as U+2400, tab as U+2409. The byte
        // E4 becomes the letter U+00E4, and markup stays as it is.
        std::string message;
    } cases[] = {
        {"25 ", "'25 ' is not a valid integer value"},
        {sixty + " ", "'" + sixty + "\u2026' is not a valid integer value"},
        {std::string(59, '7') + " ", "'" + std::string(59, '7') + " ' is not a valid integer value"},
        {std::string(1 << 20, '9'), "'" + std::string(60, '9') + "\u2026' is not a valid integer value"},
        {std::string("7\0", 2), "'7\u2400' is not a valid integer value"},
        {std::string("\0", 1) + "25", "'\u240025' is not a valid integer value"},
        {"<b>7</b>", "'<b>7</b>' is not a valid integer value"},
        {"\xe4\xe4", "'\u00e4\u00e4' is not a valid integer value"},
        {"1\t", "'1\u2409' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        port.errors.clear();
        loadText(fieldFileText({}, "19", c.line));
        EXPECT_EQ(port.errors, (Calls{c.message}));
    }
}

// ---- running out of memory ---------------------------------------------------------------------

// An editor port that runs out of memory while reading a file.
class ExhaustedFiles : public testing::FakeEditorPort {
public:
    bool exhausted = true;
    std::string readFile(const std::string& path, const ChunkReader& take) override {
        // Thrown before take has been given any data, so the load fails without a single line
        // read.
        if (exhausted) throw std::bad_alloc();
        return FakeEditorPort::readFile(path, take);
    }
};

// Runs each handler twice, first with memory gone and then with it back. The first run must give
// one message and no effect, the second must succeed, which shows that the failure left the game
// usable. The handlers share one game, so each starts from what the earlier ones left.
TEST(OutOfMemory, EachHandlerShowsItAndTheGameGoesOn) {
    testing::SpriteWatchingPort port;
    Game game(port);
    ExhaustedFiles files;
    Editor editor(game, port, files);
    game.FormCreate();
    testing::layWorm(game.field(), {{200, 200}, {190, 200}, {180, 200}});
    bool exhausted = true;
    // Placing, shooting and growing fail here, on reading a sprite; loading fails earlier, in
    // readFile(). The two flags are switched together, so one loop serves all handlers.
    port.onReadSprite = [&](Sprite) {
        if (exhausted) throw std::bad_alloc();
    };
    int placedAt = 600;

    const struct {
        const char* what;
        std::function<void()> handler;
        std::function<bool()> wentThrough;
    } handlers[] = {
        // A failed object keeps its cell, so each try places on the next one.
        {"placing", [&] { editor.FormMouseDown(placedAt += 10, 305, PaletteKind::Apple); },
         [&] { return game.field().countOfKind(Kind::Apple) == 1; }},
        {"loading",
         [&] {
             // File and answer are set on each call because the handler runs twice. Column 60, row
             // 2 is (600, 20), where the check looks for the block.
             files.files["f.kmu"] = fieldFileText({{{60, 2}, "3"}}, "19", "200");
             files.openAnswers = {"f.kmu"};
             editor.Button4Click();
         },
         [&] {
             return !game.field().atNewestFirst({600, 20}, Kind::Block).empty();
         }},
        {"shooting", [&] { game.FormKeyPress('0'); }, [&] { return game.field().countOfKind(Kind::Fireball) == 1; }},
        {"a tick that grows the worm",
         [&] {
             // Set before each tick, so the second try has growth to do whatever the failed one
             // left behind. The worm starts with three segments, hence the expected length of 4.
             game.state().Kasvu = 1;
             game.Timer1Timer();
         },
         [&] { return game.state().Pituus == 4; }},
    };
    game.AloitaPeli(19, 200);
    for (const auto& h : handlers) {
        SCOPED_TRACE(h.what);
        exhausted = files.exhausted = true;
        port.errors.clear();
        h.handler();
        EXPECT_EQ(port.errors, (Calls{"Out of memory"}));
        EXPECT_FALSE(h.wentThrough());
        exhausted = files.exhausted = false;
        port.errors.clear();
        h.handler();
        EXPECT_TRUE(port.errors.empty());
        EXPECT_TRUE(h.wentThrough());
    }
}

}  // namespace
}  // namespace kiemurala
