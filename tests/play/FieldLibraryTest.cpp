// The fields that ship with the game: each is what its map source says, the
// check finds it winnable with only the warnings its designer meant, and a
// recorded game wins it, key by key and tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/FieldCheck.h"
#include "editor/FieldFile.h"
#include "editor/IntegerText.h"
#include "model/StartingField.h"
#include "support/FakeEditorPort.h"
#include "support/FakePort.h"
#include "tools/FieldMap.h"

namespace kiemurala {
namespace {

const std::string SourceDir = KIEMURALA_SOURCE_DIR;

// The library, gentlest first.
const std::vector<std::string> Library{
    "01-ensiaskel",         "02-karkkitaskut", "03-tiiliportti", "04-ensimmainen-ukko", "05-kapeat-kaytavat",
    "06-puutarha-ja-muuri", "07-ukkorivi",     "08-linnoitus",   "09-labyrintti",       "10-mestarin-kentta",
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string mapPath(const std::string& name) {
    return SourceDir + "/tools/fields/" + name + ".map";
}
std::string keysPath(const std::string& name) {
    return SourceDir + "/tools/fields/" + name + ".keys";
}
std::string fieldPath(const std::string& name) {
    return SourceDir + "/assets/tallennukset/" + name + ".kmu";
}

struct KeyPress {
    long tick;  // pressed after this many movement ticks
    char key;
};

// "tick: key" a line; "#" starts a comment.
std::vector<KeyPress> readKeys(const std::string& text) {
    std::vector<KeyPress> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::string content = fieldmap::trimmed(line);
        if (content.empty()) continue;
        const auto colon = content.find(':');
        EXPECT_NE(colon, std::string::npos) << line;
        if (colon == std::string::npos) continue;
        const std::string key = fieldmap::trimmed(content.substr(colon + 1));
        EXPECT_EQ(key.size(), 1u) << line;
        keys.push_back({std::stol(content.substr(0, colon)), key.empty() ? ' ' : key[0]});
    }
    return keys;
}

// The game as the program starts, with one field loaded through "&Lataa...".
struct LoadedField {
    testing::FakePort port;
    testing::FakeEditorPort files;
    Game game{port};
    Editor editor{game, port, files};

    explicit LoadedField(const std::string& bytes) {
        game.FormCreate();
        createStartingField(game.field());
        files.files["kentta.kmu"] = bytes;
        files.openAnswers.push_back("kentta.kmu");
        editor.Button4Click();
    }
};

class FieldLibraryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FieldLibraryTest, IsWhatItsMapSourceSays) {
    const fieldmap::FieldMap map = fieldmap::parse(readWhole(mapPath(GetParam())));
    EXPECT_FALSE(map.name.empty());
    const std::string bytes = readWhole(fieldPath(GetParam()));
    EXPECT_EQ(bytes, fieldmap::fieldFile(map));

    // Loaded onto the starting worm, the field saves back byte for byte.
    LoadedField loaded(bytes);
    ASSERT_TRUE(loaded.port.errors.empty()) << loaded.port.errors.front();
    EXPECT_EQ(loaded.files.winLengthText, std::to_string(map.winLength));
    EXPECT_EQ(loaded.files.tickIntervalText, std::to_string(map.interval));
    EXPECT_EQ(FieldFile::write(loaded.game.field(), map.winLength, map.interval), bytes);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2642);
}

TEST_P(FieldLibraryTest, CanBeWonWithOnlyTheWarningsItsDesignerMeant) {
    const fieldmap::FieldMap map = fieldmap::parse(readWhole(mapPath(GetParam())));
    LoadedField loaded(readWhole(fieldPath(GetParam())));
    const FieldCheckResult result = checkField(loaded.game.field(), loaded.game.state().Suunta,
                                               loaded.files.winLengthText, loaded.files.tickIntervalText);
    EXPECT_TRUE(result.canBeWon());
    std::vector<std::string> found;
    for (const Finding& finding : result.findings) found.push_back(finding.text);
    ASSERT_EQ(found.size(), map.warnings.size()) << ::testing::PrintToString(found);
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i].rfind(map.warnings[i], 0), 0u) << found[i] << " vs " << map.warnings[i];
}

// The recorded game: keys typed between movement ticks, and the fireball tick
// every 300 ms between them, as the two timers of the window interleave.
TEST_P(FieldLibraryTest, IsWonByItsRecordedGame) {
    LoadedField loaded(readWhole(fieldPath(GetParam())));
    const std::vector<KeyPress> keys = readKeys(readWhole(keysPath(GetParam())));
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(
        std::is_sorted(keys.begin(), keys.end(), [](const KeyPress& a, const KeyPress& b) { return a.tick < b.tick; }));
    Game& game = loaded.game;
    testing::FakePort& port = loaded.port;
    port.newGameAnswers.push_back(NewGameAnswer::Cancel);
    const std::int32_t interval = spinValue(loaded.files.tickIntervalText);
    ASSERT_GT(interval, 0);
    game.AloitaPeli(spinValue(loaded.files.winLengthText), static_cast<std::uint32_t>(interval));

    long tick = 0;
    std::size_t next = 0;
    auto typeKeys = [&] {
        while (next < keys.size() && keys[next].tick == tick) game.FormKeyPress(keys[next++].key);
    };
    auto ended = [&] { return std::find(port.calls.begin(), port.calls.end(), "askNewGame") != port.calls.end(); };
    std::vector<std::string> trail;
    typeKeys();
    long nextFireball = 300, nextMove = interval;
    while (!ended() && tick < 5000) {
        if (nextFireball < nextMove) {
            game.TuliPalloTimerTimer();
            nextFireball += 300;
            continue;
        }
        game.Timer1Timer();
        nextMove += interval;
        ++tick;
        const auto head = game.field().head();
        const Point at = head ? game.field().position(*head) : Point{-1, -1};
        trail.push_back(std::to_string(tick) + ": (" + std::to_string(at.x / 10) + ", " + std::to_string(at.y / 10) +
                        ") " + std::to_string(game.state().Pituus));
        if (!ended()) typeKeys();
    }
    const bool won = std::find(port.calls.begin(), port.calls.end(), "showWin") != port.calls.end();
    std::string lastTicks;
    for (std::size_t i = trail.size() > 12 ? trail.size() - 12 : 0; i < trail.size(); ++i)
        lastTicks += "\n  " + trail[i];
    EXPECT_TRUE(won) << "tick " << tick << ", caption " << port.caption << ", length " << game.state().Pituus
                     << ", the last ticks (column, row) length:" << lastTicks;
    EXPECT_TRUE(port.errors.empty());
    // Every recorded key was typed before the win.
    EXPECT_EQ(next, keys.size()) << "the game was won at tick " << tick;
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldLibraryTest, ::testing::ValuesIn(Library), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return "f" + name;
});

// The library is exactly the maps in tools/fields, each with its recorded game,
// and at least ten of them.
TEST(FieldLibrary, HoldsEveryMapSourceAndItsRecordedGame) {
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir + "/tools/fields"))
        if (entry.path().extension() == ".map") maps.push_back(entry.path().stem().string());
    std::sort(maps.begin(), maps.end());
    EXPECT_EQ(maps, Library);
    EXPECT_GE(Library.size(), 10u);
    for (const std::string& name : Library) {
        EXPECT_TRUE(std::filesystem::exists(keysPath(name))) << name;
        EXPECT_TRUE(std::filesystem::exists(fieldPath(name))) << name;
    }
}

}  // namespace
}  // namespace kiemurala
