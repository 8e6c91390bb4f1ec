// New fields on demand: the same seed and grade give the same field, every
// field is won by its route at every phase, plays at its grade and has the
// pieces its grade asks for; and the grade's measure agrees with the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/FieldCheck.h"
#include "editor/HeadlessGame.h"
#include "solve/Generator.h"
#include "solve/Replay.h"

namespace kiemurala {
namespace {

const std::vector<std::uint64_t> Seeds{0, 1, 42, 2026, 0xFFFFFFFFFFFFFFFFull};

// How many cells hold each kind code.
std::map<std::string, int> kindCounts(const std::string& bytes) {
    std::map<std::string, int> counts;
    std::size_t start = 0;
    for (std::size_t line = 0; line < 66 * 40; ++line) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string text = bytes.substr(start, end - start);
        if (!text.empty()) ++counts[text];
        start = end + 2;
    }
    return counts;
}

// Whether an empty cell lies between two blocks for at least five cells in a row: a corridor one cell wide.
bool hasCorridor(const std::string& bytes) {
    std::vector<std::string> cells(66, std::string(40, ' '));
    std::size_t start = 0;
    for (std::size_t line = 0; line < 66 * 40; ++line) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string text = bytes.substr(start, end - start);
        cells[line / 40][line % 40] = text.empty() ? '.' : text == "3" ? 'P' : 'x';
        start = end + 2;
    }
    auto at = [&](int c, int r) { return c < 0 || r < 0 || c >= 66 || r >= 40 ? 'P' : cells[c][r]; };
    for (int c = 0; c < 66; ++c)
        for (int r = 0; r < 40; ++r) {
            int along = 0, down = 0;
            while (at(c + along, r) != 'P' && at(c + along, r - 1) == 'P' && at(c + along, r + 1) == 'P') ++along;
            while (at(c, r + down) != 'P' && at(c - 1, r + down) == 'P' && at(c + 1, r + down) == 'P') ++down;
            if (along >= 5 || down >= 5) return true;
        }
    return false;
}

// FNV-1a: a fingerprint of bytes that is the same everywhere.
std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

// The drawing depends on nothing but its seed, grade and attempt: these
// fingerprints were taken once and hold on every machine and compiler.
TEST(GeneratorTest, DrawingIsTheSameOnEveryMachine) {
    struct Case {
        std::uint64_t seed;
        Grade grade;
        int attempt;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        {1, Grade::Helppo, 0, 0xc4bc309fd653ac82ull},
        {1, Grade::Keskitaso, 0, 0x52d76895c9ca4c25ull},
        {1, Grade::Vaikea, 0, 0xf1b83cb6a84ac83bull},
        {2026, Grade::Vaikea, 3, 0xac0c797d1fa43e4cull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fingerprint(drawField(c.seed, c.grade, c.attempt)), c.fingerprint)
            << c.seed << " " << gradeWord(c.grade) << " " << c.attempt;
}

// Each grade over a table of seeds: the same seed gives the same field again;
// every field is won by its route at every phase, needs everything on it, plays
// at its grade and has the pieces its grade asks for; and the seeds give
// different fields.
class GeneratedFields : public ::testing::TestWithParam<Grade> {};

TEST_P(GeneratedFields, AreWonPlayAtTheirGradeAndDiffer) {
    const Grade grade = GetParam();
    std::set<std::string> fields;
    std::set<std::int32_t> intervals;
    int withGate = 0, withCorridor = 0;
    for (const std::uint64_t seed : Seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GenerateResult result = generateField(seed, grade);
        ASSERT_TRUE(result.ok()) << result.error;
        const GeneratedField& field = result.field;
        EXPECT_EQ(field.seed, seed);
        EXPECT_EQ(field.grade, grade);
        if (seed == Seeds.front()) {
            const GenerateResult again = generateField(seed, grade);
            EXPECT_EQ(again.field.bytes, field.bytes);
            EXPECT_EQ(again.field.route, field.route);
            EXPECT_EQ(again.field.attempt, field.attempt);
        }

        const EveryPhaseReplay replay = replayAtEveryPhase(field.bytes, field.route);
        EXPECT_TRUE(replay.wins) << "phase " << replay.failedPhase << ": " << replay.failure.message;
        EXPECT_EQ(replay.wonAtTick, field.ticks);
        // The settings it says are the file's, and the file is one the load command reads.
        const HeadlessGame loaded(field.bytes);
        ASSERT_TRUE(loaded.loaded()) << loaded.loadError();
        EXPECT_EQ(loaded.winLength(), field.winLength);
        EXPECT_EQ(static_cast<std::int32_t>(loaded.interval()), field.interval);
        // Everything on the field is needed to win: the win length is all the growth there is.
        const FieldCheckResult check = checkField(loaded.game().field(), "oikealle", std::to_string(field.winLength),
                                                  std::to_string(field.interval));
        EXPECT_TRUE(check.canBeWon());
        EXPECT_EQ(check.longestWorm(), field.winLength);

        const GradeMeasure measure = measureField(field.bytes, field.route, field.ticks);
        EXPECT_EQ(measure, field.measure);
        EXPECT_EQ(measuredGrade(measure), grade) << gradePoints(measure) << " points";
        const std::map<std::string, int> kinds = kindCounts(field.bytes);
        EXPECT_EQ(kinds.count("1") ? kinds.at("1") : 0, 3) << "the worm a new game lays";
        EXPECT_GE(kinds.count("8") ? kinds.at("8") : 0, 1) << "candy in a pocket";
        switch (grade) {
            case Grade::Helppo:
                EXPECT_GE(measure.interval, 220);
                EXPECT_EQ(measure.men, 0);
                EXPECT_FALSE(measure.shoots) << "nothing to shoot open on an easy field";
                break;
            case Grade::Keskitaso:
                EXPECT_GE(measure.interval, 170);
                EXPECT_LE(measure.interval, 200);
                EXPECT_GE(measure.men, 1);
                break;
            case Grade::Vaikea:
                EXPECT_LE(measure.interval, 150);
                EXPECT_GE(measure.men, 1);
                EXPECT_TRUE(measure.shoots) << "a brick gate to shoot open";
                EXPECT_GE(kinds.count("4") ? kinds.at("4") : 0, 1);
                break;
        }

        fields.insert(field.bytes);
        intervals.insert(field.interval);
        if (kinds.count("4")) ++withGate;
        if (hasCorridor(field.bytes)) ++withCorridor;
    }
    EXPECT_EQ(fields.size(), Seeds.size()) << "every seed its own field";
    EXPECT_GE(intervals.size(), 2u) << "more than one speed";
    if (grade == Grade::Vaikea) {
        EXPECT_GE(withGate, 1) << "a brick gate on some field";
    }
    if (grade != Grade::Helppo) {
        EXPECT_GE(withCorridor, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Grades, GeneratedFields, ::testing::Values(Grade::Helppo, Grade::Keskitaso, Grade::Vaikea),
                         [](const ::testing::TestParamInfo<Grade>& info) {
                             return std::string(gradeWord(info.param));
                         });

// Attempts after the first draw anew: no two attempts of a seed draw the same field.
TEST(GeneratorTest, AttemptsDrawDifferentFields) {
    std::set<std::string> drawn;
    for (int attempt = 0; attempt < GenerateAttempts; ++attempt) drawn.insert(drawField(5, Grade::Vaikea, attempt));
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(GenerateAttempts));
}

TEST(GeneratorTest, AStopBeforeTheStartGivesNoField) {
    std::stop_source stop;
    stop.request_stop();
    const GenerateResult result = generateField(1, Grade::Helppo, stop.get_token());
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.attemptsTried, 0);
}

TEST(GradeMeasureTest, PointsAddPaceWayHandsMenShotsAndCandy) {
    struct Case {
        GradeMeasure measure;
        std::int64_t points;
        Grade grade;
    };
    const Case cases[] = {
        {{.ticks = 48, .interval = 250, .turns = 5, .candy = 1}, 1, Grade::Helppo},
        {{.ticks = 49, .interval = 141, .turns = 5}, 11, Grade::Helppo},
        {{.ticks = 50, .interval = 140, .turns = 5}, 13, Grade::Keskitaso},
        {{.ticks = 100, .interval = 200, .shoots = true, .turns = 12, .shots = 2, .candy = 2}, 18, Grade::Keskitaso},
        {{.ticks = 150, .interval = 150, .men = 4, .shoots = true, .turns = 18, .shots = 1, .menToEncircle = 1},
         27,
         Grade::Vaikea},
        {{.ticks = 24, .interval = 300, .men = 3, .turns = 35, .menToEncircle = 3}, 14, Grade::Keskitaso},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradePoints(c.measure), c.points);
        EXPECT_EQ(measuredGrade(c.measure), c.grade);
    }
    EXPECT_EQ(gradeOfPoints(KeskitasoPoints - 1), Grade::Helppo);
    EXPECT_EQ(gradeOfPoints(KeskitasoPoints), Grade::Keskitaso);
    EXPECT_EQ(gradeOfPoints(VaikeaPoints - 1), Grade::Keskitaso);
    EXPECT_EQ(gradeOfPoints(VaikeaPoints), Grade::Vaikea);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Generated fields are graded as the library is: the measure gives every
// library field the grade its index gives it.
TEST(GradeMeasureTest, AgreesWithTheLibrarysIndex) {
    const std::string source = KIEMURALA_SOURCE_DIR;
    const LibraryIndexReading index = readLibraryIndex(readWhole(source + "/assets/tallennukset/kentat.txt"));
    ASSERT_TRUE(index.ok()) << index.error;
    ASSERT_GE(index.entries.size(), 30u);
    for (const LibraryEntry& entry : index.entries) {
        SCOPED_TRACE(entry.file);
        const std::string name = entry.file.substr(0, entry.file.size() - 4);
        const std::string bytes = readWhole(source + "/assets/tallennukset/" + entry.file);
        const RouteReading route = readRoute(readWhole(source + "/tools/fields/" + name + ".kmr"));
        ASSERT_TRUE(route.ok()) << route.error;
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route.route);
        ASSERT_TRUE(replay.wins);
        const GradeMeasure measure = measureField(bytes, route.route, replay.wonAtTick);
        EXPECT_EQ(measuredGrade(measure), entry.grade) << gradePoints(measure) << " points";
    }
}

}  // namespace
}  // namespace kiemurala
