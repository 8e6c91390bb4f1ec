// Writes the game's sprite bitmaps and sound cues into a folder:
//   make_assets <folder>
// The committed files in assets/ are this tool's output; a test runs it again
// and compares, so change the recipe here and regenerate rather than editing
// the files by hand.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Sprite.h"
#include "tools/BmpWriter.h"
#include "tools/CueSounds.h"
#include "tools/SpriteDesigns.h"

namespace {

namespace fs = std::filesystem;
using namespace kiemurala;

// File names are UTF-8 ("Punainen10x10Pää.bmp"), whatever the system's narrow encoding.
fs::path utf8Path(std::string_view name) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_assets: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_assets <output folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::cerr << "make_assets: cannot create " << folder << ": " << error.message() << '\n';
        return 1;
    }

    bool ok = true;
    for (Sprite sprite : AllSprites)
        ok = writeFile(folder / utf8Path(spriteFileName(sprite)), assets::encodeBmp(*assets::spritePicture(sprite))) &&
             ok;
    for (Cue cue : {Cue::Eat, Cue::Death, Cue::Shot})
        ok = writeFile(folder / utf8Path(assets::cueFileName(cue)),
                       assets::encodeWav(assets::synthesizeCue(cue), assets::CueSampleRate)) &&
             ok;
    return ok ? 0 : 1;
}
