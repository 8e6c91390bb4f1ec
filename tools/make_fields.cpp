// Writes the field library: every map source NAME.map of a folder becomes the
// field file NAME.kmu in another.
//   make_fields tools/fields assets/tallennukset
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/FieldMap.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: make_fields MAP_FOLDER FIELD_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    int written = 0;
    // Each map stands alone, so the unspecified order of the folder does not matter. The first
    // failure ends the run, and the fields written before it stay.
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".map") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            const auto map = kiemurala::fieldmap::parse(text);
            // Only the stem is kept, so x/maze.map becomes maze.kmu in the output folder.
            const fs::path out = fs::path(argv[2]) / entry.path().stem().concat(".kmu");
            std::ofstream file(out, std::ios::binary);
            file << kiemurala::fieldmap::fieldFile(map);
            // An output file that could not be opened is caught here too, since writing to it
            // leaves the stream failed; the folder is not created for it.
            if (!file) throw std::runtime_error("cannot write " + out.string());
            ++written;
        } catch (const std::exception& error) {
            std::cerr << entry.path().string() << ": " << error.what() << "\n";
            return 1;
        }
    }
    std::cout << written << " fields written\n";
    return 0;
}
