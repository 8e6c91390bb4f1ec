/*
 * Holds small pictures as letter tables and turns them into pixel pictures, one letter to a pixel.
 * The first request converts all the tables and keeps the results for the rest of the run; later
 * requests hand out those same shared pictures. A sprite without a table gives null, and the check
 * for that shares its switch with the lookup.
 */
#include "model/BuiltinPictures.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace kiemurala {

namespace {

Rgb colourOf(char letter) {
    switch (letter) {
        case '.':
            return {255, 255, 255};
        case 'K':
            return {0, 0, 0};
        // Almost black, for the bottom-left pixel of the block and the brick. toTransparentImage
        // clears every pixel that has that corner's colour: with 'K' there the whole {0, 0, 0}
        // outline would vanish, with 'k' just the one pixel does.
        case 'k':
            return {3, 3, 3};
        case 'R':
            return {255, 0, 0};
        case 'P':
            return {255, 166, 166};
        case 'G':
            return {0, 128, 0};
        case 'L':
            return {0, 255, 0};
        case 'B':
            return {0, 0, 255};
        case 'M':
            return {128, 0, 0};
        case 'A':
            return {128, 255, 255};
        case 'S':
            return {192, 192, 192};
        case 'Y':
            return {128, 128, 128};
        case 'D':
            return {100, 100, 100};
        case 'O':
            return {225, 120, 4};
        default:
            // All tables are converted together, so one bad letter makes the first builtinPicture
            // call throw, whichever sprite it asks for.
            throw std::logic_error("unknown colour letter in a picture table");
    }
}

using Table = std::array<std::string_view, 10>;

// Top row first, left to right.
// clang-format off
constexpr Table HeadTable{"...KKKK...", "..KRRRRK..", ".KRRRRRRK.", "KRRKRRKRRK", "KRRRRRRRRK",
                          "KRKRRRRKRK", "KRRKRRKRRK", ".KRRKKRRK.", "..KRRRRK..", "...KKKK..."};
constexpr Table SegmentTable{"...KKKK...", "..KRRRRK..", ".KRRRRRRK.", "KRRRRRRRRK", "KRRRRRRRRK",
                             "KRRRRRRRRK", "KRRRRRRRRK", ".KRRRRRRK.", "..KRRRRK..", "...KKKK..."};
constexpr Table AppleTable{"....K.GG..", "....KGGG..", "....KGG...", "...RRR....", "..RRRRR...",
                           ".RRPPRRR..", ".RRPRRRR..", ".RRRRRRR..", "..RRRRR...", "...RRR...."};
constexpr Table BlockTable{"KKKKKKKKKK", "KKSSSSSSKK", "KYKSSSSKYK", "KYYKSSKYYK", "KYYYKKYYYK",
                           "KYYYKKYYYK", "KYYKDDKYYK", "KYKDDDDKYK", "KKDDDDDDKK", "kKKKKKKKKK"};
constexpr Table BrickTable{"KKKKKKKKKK", "KOOKOOOKOK", "KOOKOOOKOK", "KKKKKKKKKK", "KOKOOOKOOK",
                           "KOKOOOKOOK", "KKKKKKKKKK", "KOOKOOOKOK", "KOOKOOOKOK", "kKKKKKKKKK"};
constexpr Table ManTable{"....KK....", "...KMMK...", ".B.KAMK.B.", ".B..BB..B.", "..BBBBBB..",
                         "....BB....", "....GG....", "....GG....", "...GGGG...", "..GG..GG.."};
constexpr Table CandyTable{"..........", "..........", ".R.......R", ".RR.GGG.RR", ".RRGGGGGRR",
                           ".RRLLLLLRR", ".RRLLLLLRR", ".RR.GGG.RR", ".R.......R", ".........."};

// clang-format on

PicturePtr fromTable(const Table& table) {
    auto picture = std::make_shared<Picture>();
    // The first row sets the width for all: ten rows of ten letters give 10 x 10 and 100 pixels. A
    // row of another length would break the pixel count that toTransparentImage insists on.
    picture->width = static_cast<int>(table[0].size());
    picture->height = static_cast<int>(table.size());
    for (std::string_view row : table)
        for (char letter : row) picture->pixels.push_back(colourOf(letter));
    return picture;
}

const Table* tableOf(Sprite sprite) {
    switch (sprite) {
        case Sprite::Head:
            return &HeadTable;
        case Sprite::Segment:
            return &SegmentTable;
        case Sprite::Apple:
            return &AppleTable;
        case Sprite::Block:
            return &BlockTable;
        case Sprite::Brick:
            return &BrickTable;
        case Sprite::Man:
            return &ManTable;
        case Sprite::Candy:
            return &CandyTable;
        case Sprite::Fireball:
        case Sprite::Explosion:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

bool hasBuiltinPicture(Sprite sprite) {
    return tableOf(sprite) != nullptr;
}

PicturePtr builtinPicture(Sprite sprite) {
    // The order must follow the enumerators' values, because the sprite's own value is the index
    // below.
    static const std::array<PicturePtr, 7> pictures{
        fromTable(HeadTable),  fromTable(SegmentTable), fromTable(AppleTable), fromTable(BlockTable),
        fromTable(BrickTable), fromTable(ManTable),     fromTable(CandyTable)};
    // Has to come before the indexing, as sprites without a table have no place in the array.
    if (!hasBuiltinPicture(sprite)) return nullptr;
    return pictures[static_cast<std::size_t>(sprite)];
}

}  // namespace kiemurala
