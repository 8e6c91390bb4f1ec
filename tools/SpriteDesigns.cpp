#include "tools/SpriteDesigns.h"

#include <memory>
#include <stdexcept>

#include "model/BuiltinPictures.h"

namespace kiemurala::assets {

// A ball of fire: a red rim around an orange layer and a yellow core that is
// hottest in the middle, with two flame tongues licking off the top.
const PixelTable FireballTable{
    "...R..R...",  //
    "..RRRRRR..",  //
    ".RROOOORR.",  //
    "RROOYYOORR",  //
    "ROOYWWYOOR",  //
    "ROOYWWYOOR",  //
    "RROOYYOORR",  //
    ".RROOOORR.",  //
    "..RRRRRR..",  //
    "..........",  //
};

// A burst: a bright core, an orange ring and eight red rays, four straight
// and four diagonal. The corners stay empty so the white background shows.
const PixelTable ExplosionTable{
    "....RR....",  //
    ".R..OO..R.",  //
    "..ROYYOR..",  //
    "..OYYYYO..",  //
    "ROYYWWYYOR",  //
    "ROYYWWYYOR",  //
    "..OYYYYO..",  //
    "..ROYYOR..",  //
    ".R..OO..R.",  //
    "....RR....",  //
};

namespace {

Rgb colourOf(char letter) {
    switch (letter) {
        case '.':
            return {255, 255, 255};
        case 'R':
            return {255, 0, 0};
        case 'O':
            return {255, 140, 0};
        case 'Y':
            return {255, 230, 0};
        case 'W':
            return {255, 255, 190};
        default:
            throw std::invalid_argument("unknown colour letter in a sprite table");
    }
}

}  // namespace

PicturePtr pictureFromTable(const PixelTable& table) {
    auto picture = std::make_shared<Picture>();
    picture->width = static_cast<int>(table[0].size());
    picture->height = static_cast<int>(table.size());
    for (std::string_view row : table) {
        if (static_cast<int>(row.size()) != picture->width)
            throw std::invalid_argument("sprite table rows differ in length");
        for (char letter : row) picture->pixels.push_back(colourOf(letter));
    }
    return picture;
}

PicturePtr spritePicture(Sprite sprite) {
    switch (sprite) {
        case Sprite::Fireball:
            return pictureFromTable(FireballTable);
        case Sprite::Explosion:
            return pictureFromTable(ExplosionTable);
        default:
            return builtinPicture(sprite);
    }
}

}  // namespace kiemurala::assets
