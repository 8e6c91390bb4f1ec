// Writes the library's routes: for every map source NAME.map of a folder, the
// solver's route that wins the field in the fewest movement ticks there are,
// proven so by the solver, beside it as NAME.kmr. Where the solver's budget
// runs out before the proof, the route is the shortest it found: its first
// comment says so ("lyhin löydetty"), and the field is named on standard error.
//   make_routes tools/fields
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "solve/Solver.h"
#include "tools/FieldMap.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_routes MAP_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> maps;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".map") maps.push_back(entry.path());
    std::sort(maps.begin(), maps.end());
    for (const fs::path& path : maps) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            const auto map = kiemurala::fieldmap::parse(text);
            // The answer within the state budget does not depend on the machine; the time limit is only a bound.
            kiemurala::SolveOptions options;
            options.timeLimit = std::chrono::minutes(5);
            const kiemurala::SolveResult result = kiemurala::solveField(kiemurala::fieldmap::fieldFile(map), options);
            if (result.verdict != kiemurala::SolveVerdict::Won)
                throw std::runtime_error(kiemurala::solveVerdictText(result) + " " + result.reason);
            if (!result.shortest) std::cerr << path.string() << ": not proven the shortest: " << result.reason << "\n";
            const fs::path out = fs::path(path).replace_extension(".kmr");
            std::ofstream file(out, std::ios::binary);
            file << kiemurala::writeRoute(result.route,
                                          {map.name + ": " + kiemurala::solveVerdictText(result), result.reason,
                                           "The solver's route (make_routes): \"N: KEYS\", the keys typed after N "
                                           "movement ticks."});
            if (!file) throw std::runtime_error("cannot write " + out.string());
            std::cout << out.filename().string() << ": " << result.ticks << " ticks, " << result.statesExplored
                      << " states, " << result.elapsed.count() / 1000 << " ms\n";
        } catch (const std::exception& error) {
            std::cerr << path.string() << ": " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}
