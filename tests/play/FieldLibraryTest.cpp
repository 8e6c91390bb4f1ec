// The fields that ship with the game: each is what its map source says, the
// check finds it winnable with only the warnings its designer meant, the
// solver's route shipped beside it wins it at every phase of the fireball timer,
// and the library's index names and grades it as its map does, by the measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/FieldCheck.h"
#include "editor/FieldFile.h"
#include "editor/LibraryIndex.h"
#include "model/StartingField.h"
#include "solve/Replay.h"
#include "support/FakeEditorPort.h"
#include "support/FakePort.h"
#include "tools/FieldGrade.h"
#include "tools/FieldMap.h"

namespace kiemurala {
namespace {

const std::string SourceDir = KIEMURALA_SOURCE_DIR;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string mapPath(const std::string& name) {
    return SourceDir + "/tools/fields/" + name + ".map";
}
std::string routePath(const std::string& name) {
    return SourceDir + "/tools/fields/" + name + ".kmr";
}
std::string fieldPath(const std::string& name) {
    return SourceDir + "/assets/tallennukset/" + name + ".kmu";
}

// Read without a test's checks, for it is read before any test runs too.
LibraryIndexReading shippedIndex() {
    std::ifstream in(SourceDir + "/assets/tallennukset/" + std::string(LibraryIndexFile), std::ios::binary);
    return readLibraryIndex(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The library as its index lists it, in play order, by the names of its map sources.
std::vector<std::string> indexedLibrary() {
    std::vector<std::string> names;
    for (const LibraryEntry& entry : shippedIndex().entries)
        names.push_back(std::filesystem::path(entry.file).stem().string());
    return names;
}
const std::vector<std::string> Library = indexedLibrary();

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

// Its route, played through the game's rules as the window would at every
// order in which the two timers' events can come, wins, and every key of it is
// typed before the win.
TEST_P(FieldLibraryTest, IsWonByItsRouteAtEveryPhase) {
    const RouteReading reading = readRoute(readWhole(routePath(GetParam())));
    ASSERT_TRUE(reading.ok()) << reading.error;
    ASSERT_FALSE(reading.route.empty());
    const std::string bytes = readWhole(fieldPath(GetParam()));
    const EveryPhaseReplay replay = replayAtEveryPhase(bytes, reading.route);
    EXPECT_TRUE(replay.wins) << "at phase " << replay.failedPhase << " us: tick " << replay.failure.tick << ", "
                             << replay.failure.message;
    for (const Microseconds phase :
         distinctPhases(static_cast<std::uint32_t>(fieldmap::parse(readWhole(mapPath(GetParam()))).interval))) {
        const ReplayOutcome outcome = replayRoute(bytes, reading.route, phase);
        EXPECT_EQ(outcome.keysTyped, reading.route.keyCount()) << "phase " << phase;
        EXPECT_EQ(outcome.tick, replay.wonAtTick) << "phase " << phase;
    }
}

// The index gives the field the name and the grade of its map source, and that
// grade is the one its measured difficulty earns.
TEST_P(FieldLibraryTest, IsNamedAndGradedInTheIndexAsItsMeasureSays) {
    const fieldmap::FieldMap map = fieldmap::parse(readWhole(mapPath(GetParam())));
    const LibraryIndexReading index = shippedIndex();
    const auto entry = std::find_if(index.entries.begin(), index.entries.end(),
                                    [&](const LibraryEntry& e) { return e.file == GetParam() + ".kmu"; });
    ASSERT_NE(entry, index.entries.end());
    EXPECT_EQ(entry->name, map.name);
    EXPECT_EQ(gradeWord(entry->grade), map.grade);

    const RouteReading reading = readRoute(readWhole(routePath(GetParam())));
    ASSERT_TRUE(reading.ok()) << reading.error;
    const EveryPhaseReplay replay = replayAtEveryPhase(readWhole(fieldPath(GetParam())), reading.route);
    ASSERT_TRUE(replay.wins);
    const int points = fieldmap::difficultyPoints(fieldmap::measure(map, reading.route, replay.wonAtTick));
    EXPECT_EQ(fieldmap::gradeForPoints(points), map.grade) << points << " points";
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldLibraryTest, ::testing::ValuesIn(Library), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return "f" + name;
});

// The index lists exactly the maps in tools/fields, each with its route, and at
// least thirty of them.
TEST(FieldLibrary, HoldsEveryMapSourceAndItsRoute) {
    const LibraryIndexReading index = shippedIndex();
    ASSERT_TRUE(index.ok()) << index.error;
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir + "/tools/fields"))
        if (entry.path().extension() == ".map") maps.push_back(entry.path().stem().string());
    std::sort(maps.begin(), maps.end());
    std::vector<std::string> listed = Library;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(maps, listed);
    EXPECT_GE(Library.size(), 30u);
    for (const std::string& name : Library) {
        EXPECT_TRUE(std::filesystem::exists(routePath(name))) << name;
        EXPECT_TRUE(std::filesystem::exists(fieldPath(name))) << name;
    }
}

// The measure counts what a field asks: the route's turns apart from its
// shots, and only the men that apples and candy leave to be encircled.
TEST(FieldGrade, CountsTurnsShotsAndTheMenStillNeeded) {
    struct Case {
        std::int32_t winLength;
        int men;
        int menToEncircle;
    };
    // Two apples and a candy give 3 + 2 + 3 = 8 at most without a man.
    for (const Case c : {Case{8, 3, 0}, Case{9, 3, 1}, Case{10, 3, 1}, Case{11, 3, 2}, Case{20, 3, 3}}) {
        fieldmap::FieldMap map;
        map.winLength = c.winLength;
        map.interval = 130;
        map.rows.assign(fieldmap::Rows, std::string(fieldmap::Columns, '.'));
        map.rows[9].replace(10, 4, "OOKT");
        for (int i = 0; i < c.men; ++i) map.rows[20][10 + 3 * i] = 'U';
        Route route;
        route.add(5, '2');
        route.add(9, '0');
        route.add(9, '0');
        route.add(12, '6');
        const fieldmap::FieldMeasure m = fieldmap::measure(map, route, 40);
        EXPECT_EQ(m.menToEncircle, c.menToEncircle) << "win length " << c.winLength;
        EXPECT_EQ(m.turns, 2u);
        EXPECT_EQ(m.shots, 2u);
        EXPECT_EQ(m.apples, 2);
        EXPECT_EQ(m.candy, 1);
        EXPECT_EQ(m.bricks, 1);
        // 12 for the pace, 1 for the way, none for two turns, 3 a man, 6 for shooting, none for one candy.
        EXPECT_EQ(fieldmap::difficultyPoints(m), 12 + 1 + 3 * c.menToEncircle + 6);
    }
}

}  // namespace
}  // namespace kiemurala
