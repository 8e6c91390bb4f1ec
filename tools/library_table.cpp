// Measures the library: for every map source of a folder, with the solver's
// route beside it, the points of difficulty and the grade they give. Prints the
// table of fields in docs/manual/en.md (fi.md has it in Finnish) and the lines
// of the library's index, easiest first.
//   library_table tools/fields
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

#include "solve/Replay.h"
#include "tools/FieldGrade.h"
#include "tools/FieldMap.h"

namespace {

// Reads the file in binary mode, so line ends and non-ASCII letters reach the parsers byte for
// byte; a file that cannot be opened throws.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One field's line in both listings. Rows are gathered before anything is printed, because the
// order depends on the points of them all.
struct Row {
    int gradeRank = 0;
    int points = 0;
    std::string file;
    kiemurala::fieldmap::FieldMap map;
    kiemurala::fieldmap::FieldMeasure measure;
};

// Turns are given even at zero, the other demands only when there are some: 12 turns, no candy, 1
// man and 3 shots read "12 turns, 1 man to encircle, 3 shots at bricks".
std::string asks(const kiemurala::fieldmap::FieldMeasure& m) {
    std::ostringstream text;
    text << m.turns << " turns";
    if (m.candy > 0) text << ", " << m.candy << " candy";
    if (m.menToEncircle > 0)
        text << ", " << m.menToEncircle << (m.menToEncircle == 1 ? " man" : " men") << " to encircle";
    if (m.shots > 0) text << ", " << m.shots << (m.shots == 1 ? " shot" : " shots") << " at bricks";
    return text.str();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: library_table MAP_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace kiemurala;
    std::vector<Row> rows;
    // Any failure, a missing folder included, ends the run before the first line is printed, so
    // standard output holds either the whole table or nothing.
    try {
        for (const auto& entry : fs::directory_iterator(argv[1])) {
            if (entry.path().extension() != ".map") continue;
            Row row;
            row.file = entry.path().stem().string();
            row.map = fieldmap::parse(readWhole(entry.path()));
            // The extension is replaced on a copy of the path: a.map is read together with a.kmr,
            // and a map without its route stops the run.
            const RouteReading reading = readRoute(readWhole(fs::path(entry.path()).replace_extension(".kmr")));
            if (!reading.ok()) throw std::runtime_error(row.file + ".kmr: " + reading.error);
            // The replay runs on the field bytes made from this very map, so the figures follow
            // the map source even when no .kmu has been written from it yet.
            const EveryPhaseReplay replay = replayAtEveryPhase(fieldmap::fieldFile(row.map), reading.route);
            if (!replay.wins) throw std::runtime_error(row.file + ": its route does not win");
            // The winning tick goes into the measure, so this has to come after the check that the
            // route wins.
            row.measure = fieldmap::measure(row.map, reading.route, replay.wonAtTick);
            row.points = fieldmap::difficultyPoints(row.measure);
            const std::string grade = fieldmap::gradeForPoints(row.points);
            row.gradeRank = grade == "helppo" ? 0 : grade == "keskitaso" ? 1 : 2;
            rows.push_back(std::move(row));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    // Equal points fall back to the file name, which keeps the output the same whatever order the
    // folder is listed in: b with 10, a with 10 and c with 7 come out as c, a, b.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return std::tie(a.points, a.file) < std::tie(b.points, b.file); });
    std::cout << "| field | name | grade | win length | ms | route | what it asks | points |\n"
              << "|---|---|---|---:|---:|---:|---|---:|\n";
    for (const Row& row : rows)
        std::cout << "| `" << row.file << "` | " << row.map.name << " | " << fieldmap::gradeForPoints(row.points)
                  << " | " << row.map.winLength << " | " << row.map.interval << " | " << row.measure.ticks
                  << " ticks | " << asks(row.measure) << " | " << row.points << " |\n";
    std::cout << "\n";
    // The index lines are tab-separated and carry the grade worked out from the points. Where the
    // map states another grade, a further column says so.
    for (const Row& row : rows) {
        const std::string grade = fieldmap::gradeForPoints(row.points);
        std::cout << grade << "\t" << row.file << ".kmu\t" << row.map.name
                  << (grade != row.map.grade ? "\t(the map says " + row.map.grade + ")" : "") << "\n";
    }
    return 0;
}
