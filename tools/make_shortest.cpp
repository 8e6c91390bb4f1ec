// Writes the library's shortest wins: for every route NAME.kmr beside the map
// sources of a folder, the field NAME.kmu of the library's folder, the movement
// tick at which the route wins it (replayed at every phase of the fireball
// timer), whether the solver proved it the shortest (its first comment says
// "(lyhin mahdollinen)", as make_routes writes it) and the field's key, into
// the library's folder as lyhimmat.txt. The chooser and the records line read it.
//   make_shortest tools/fields assets/tallennukset
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "editor/LibraryShortest.h"
#include "records/RecordKey.h"
#include "solve/Replay.h"
#include "solve/Solver.h"

namespace {

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The route file's first comment, without its "# ".
std::string firstComment(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.rfind("# ", 0) == 0 ? line.substr(2) : std::string();
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: make_shortest MAP_FOLDER LIBRARY_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace kiemurala;
    const fs::path maps = argv[1];
    const fs::path library = argv[2];
    std::vector<LibraryShortest> entries;
    try {
        std::vector<fs::path> routes;
        for (const auto& entry : fs::directory_iterator(maps))
            if (entry.path().extension() == RouteExtension) routes.push_back(entry.path());
        std::sort(routes.begin(), routes.end());
        for (const fs::path& path : routes) {
            const std::string text = readWhole(path);
            const RouteReading reading = readRoute(text);
            if (!reading.ok()) throw std::runtime_error(path.string() + ": " + reading.error);
            LibraryShortest entry;
            entry.file = path.stem().string() + ".kmu";
            const std::string bytes = readWhole(library / entry.file);
            const EveryPhaseReplay replay = replayAtEveryPhase(bytes, reading.route);
            if (!replay.wins) throw std::runtime_error(path.string() + ": the route does not win its field");
            entry.ticks = replay.wonAtTick;
            // The verdict make_routes wrote, for a proof or for a route only found.
            SolveResult said;
            said.verdict = SolveVerdict::Won;
            said.ticks = entry.ticks;
            said.shortest = true;
            const std::string comment = firstComment(text);
            if (endsWith(comment, solveVerdictText(said))) {
                entry.proven = true;
            } else {
                said.shortest = false;
                if (!endsWith(comment, solveVerdictText(said)))
                    throw std::runtime_error(path.string() + ": its first comment is not the solver's verdict for " +
                                             std::to_string(entry.ticks) + " ticks: " + comment);
            }
            entry.key = recordKey(bytes);
            entries.push_back(std::move(entry));
        }
        const fs::path out = library / std::string(LibraryShortestFile);
        std::ofstream file(out, std::ios::binary);
        file << writeLibraryShortest(
            entries, {"Kiemuralan kenttäkirjaston lyhimmät voitot: tiedosto, tikit, todistettu tai löydetty, SHA-256.",
                      "\"todistettu\": ratkaisija todisti, ettei lyhyempää reittiä ole; \"löydetty\": lyhin, jonka se "
                      "löysi.",
                      "Kirjoittaa tools/make_shortest tools/fields assets/tallennukset (regenerate_routes)."});
        if (!file) throw std::runtime_error("cannot write " + out.string());
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    for (const LibraryShortest& entry : entries)
        std::cout << entry.file << ": " << entry.ticks << (entry.proven ? " ticks, proven\n" : " ticks, found\n");
    return 0;
}
