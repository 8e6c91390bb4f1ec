/*
 * Checks the level a new game starts with against two independent descriptions, a table of rows
 * and a drawn map, and checks the built-in pictures against letter drawings. Most level tests fill
 * a fresh Field through createStartingField and compare the objects it yields, while the first
 * reads the program's table directly. Picture tests turn each letter into a colour and compare
 * pixel by pixel, first for the pictures on their own and then for the one each object of the
 * level shows. Table, map and program must agree, so a change to the level has to be made in all
 * of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/BuiltinPictures.h"
#include "model/Field.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "support/FieldBuilders.h"

namespace kiemurala {
namespace {

// The level as it was designed: name, kind, x, y, in creation order.
struct Expected {
    // Empty for everything but the three segments, whose names tell the head from the rest.
    const char* name;
    // A plain number rather than a Kind constant, so these expected rows stay put if the constants
    // are renumbered.
    std::int32_t kind;
    // Pixels of the top left corner. Every object is 10 by 10, so x 40, y 20 is column 4, row 2 of
    // the map below.
    std::int32_t x, y;
};

// Row order matters: the tests compare by index, and the head has to be the first row because
// field.head() is checked against the first object made.
constexpr Expected Level[64] = {
    {"Pala1", 1, 40, 20}, {"Pala2", 1, 30, 20}, {"Pala3", 1, 20, 20}, {"", 3, 130, 80},  {"", 3, 140, 80},
    {"", 3, 120, 90},     {"", 3, 120, 100},    {"", 3, 120, 110},    {"", 3, 130, 120}, {"", 3, 140, 120},
    {"", 3, 170, 80},     {"", 3, 180, 80},     {"", 3, 190, 90},     {"", 3, 190, 100}, {"", 3, 190, 110},
    {"", 3, 180, 120},    {"", 3, 170, 120},    {"", 4, 150, 80},     {"", 4, 160, 80},  {"", 4, 150, 120},
    {"", 4, 160, 120},    {"", 2, 140, 90},     {"", 2, 140, 100},    {"", 2, 170, 110}, {"", 2, 170, 100},
    {"", 7, 240, 160},    {"", 7, 260, 160},    {"", 7, 280, 160},    {"", 4, 250, 160}, {"", 4, 270, 160},
    {"", 3, 240, 180},    {"", 3, 240, 190},    {"", 3, 250, 200},    {"", 3, 260, 200}, {"", 3, 270, 200},
    {"", 3, 280, 190},    {"", 3, 280, 180},    {"", 2, 280, 170},    {"", 2, 240, 170}, {"", 8, 260, 180},
    {"", 2, 120, 270},    {"", 2, 360, 110},    {"", 2, 180, 300},    {"", 2, 260, 80},  {"", 2, 140, 180},
    {"", 4, 130, 270},    {"", 4, 120, 260},    {"", 4, 260, 70},     {"", 7, 390, 210}, {"", 7, 390, 240},
    {"", 7, 390, 270},    {"", 7, 420, 270},    {"", 7, 420, 210},    {"", 7, 450, 270}, {"", 7, 450, 240},
    {"", 7, 450, 210},    {"", 8, 420, 240},    {"", 4, 410, 250},    {"", 4, 430, 250}, {"", 4, 430, 230},
    {"", 4, 410, 230},    {"", 2, 310, 300},    {"", 2, 460, 220},    {"", 2, 410, 240},
};

// The same level drawn as a map of columns 1..50, rows 1..31: H head, S other
// segment, O apple, P block, T brick, U man, K candy.
constexpr std::array<std::string_view, 31> Map{
    "..................................................",  // 1
    ".SSH..............................................",  // 2
    "..................................................",  // 3
    "..................................................",  // 4
    "..................................................",  // 5
    "..................................................",  // 6
    ".........................T........................",  // 7
    "............PPTTPP.......O........................",  // 8
    "...........P.O....P...............................",  // 9
    "...........P.O..O.P...............................",  // 10
    "...........P....O.P................O..............",  // 11
    "............PPTTPP................................",  // 12
    "..................................................",  // 13
    "..................................................",  // 14
    "..................................................",  // 15
    ".......................UTUTU......................",  // 16
    ".......................O...O......................",  // 17
    ".............O.........P.K.P......................",  // 18
    ".......................P...P......................",  // 19
    "........................PPP.......................",  // 20
    "......................................U..U..U.....",  // 21
    ".............................................O....",  // 22
    "........................................T.T.......",  // 23
    "......................................U.OK..U.....",  // 24
    "........................................T.T.......",  // 25
    "...........T......................................",  // 26
    "...........OT.........................U..U..U.....",  // 27
    "..................................................",  // 28
    "..................................................",  // 29
    ".................O............O...................",  // 30
    "..................................................",  // 31
};

// Turns an object into its letter on the map. The head and the other segments share one kind, so
// only the name separates H from S; the name is ignored for the other kinds.
char mapLetter(const std::string& name, std::int32_t kind) {
    switch (kind) {
        case Kind::Segment:
            return name == "Pala1" ? 'H' : 'S';
        case Kind::Apple:
            return 'O';
        case Kind::Block:
            return 'P';
        case Kind::Brick:
            return 'T';
        case Kind::Man:
            return 'U';
        case Kind::Candy:
            return 'K';
        default:
            // This letter never occurs in the map, so an object of an unexpected kind fails the
            // comparison instead of passing unnoticed.
            return '?';
    }
}

// Fills the caller's field and collects its objects in the order forEach visits them, which the
// tests rely on as creation order. The field is the caller's so that it outlives the views, whose
// pictures are reached through pointers.
std::vector<ObjectView> startingObjects(Field& field) {
    createStartingField(field);
    std::vector<ObjectView> views;
    field.forEach([&](const ObjectView& view) { views.push_back(view); });
    return views;
}

// Looks at the table alone, without making a field, so a failure here points to the data and not
// to the code that creates objects from it. The number of objects is settled by the next test.
TEST(StartingField, TheTableInTheProgramIsTheDesignedLevel) {
    for (std::size_t i = 0; i < 64; ++i) {
        const StartingObject& object = StartingFieldTable[i];
        EXPECT_EQ(object.name, Level[i].name) << "row " << i + 1;
        EXPECT_EQ(object.tag, Level[i].kind) << "row " << i + 1;
        EXPECT_EQ(object.x, Level[i].x) << "row " << i + 1;
        EXPECT_EQ(object.y, Level[i].y) << "row " << i + 1;
    }
}

TEST(StartingField, MakesTheSixtyFourObjectsInOrder) {
    Field field;
    const auto objects = startingObjects(field);
    // Fatal on a mismatch, because the loop indexes both lists up to 64.
    ASSERT_EQ(objects.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i) {
        const ObjectView& o = objects[i];
        // Adds the row, counted from 1, to every failure message inside this pass of the loop.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(o.Name, Level[i].name);
        EXPECT_EQ(o.Tag, Level[i].kind);
        EXPECT_EQ(o.Left, Level[i].x);
        EXPECT_EQ(o.Top, Level[i].y);
        EXPECT_EQ(o.Width, 10);
        EXPECT_EQ(o.Height, 10);
        EXPECT_TRUE(o.Visible);
        EXPECT_TRUE(o.HelpKeyword.empty());
        // The view holds a pointer to the object's picture pointer, so both levels are checked;
        // the outer one must be fatal because the next line dereferences it.
        ASSERT_NE(o.picture, nullptr);
        EXPECT_NE(*o.picture, nullptr);
        EXPECT_FALSE(isOutside(ReunaBounds, o.Left, o.Top, o.Width, o.Height));
    }
    // The head reference designates the first object, and the three form the worm.
    EXPECT_EQ(field.head(), objects[0].id);
    EXPECT_EQ(field.chainLength(), 3u);
    // A fresh level has no encircled man yet, which the field reports as an empty optional.
    EXPECT_EQ(field.newestEncircledMan(), std::nullopt);
}

TEST(StartingField, CountsByKind) {
    Field field;
    createStartingField(field);
    // 3 + 14 + 21 + 13 + 11 + 2 = 64, the size of the level.
    const std::map<std::int32_t, std::size_t> expected{
        {Kind::Segment, 3}, {Kind::Apple, 14}, {Kind::Block, 21}, {Kind::Brick, 13}, {Kind::Man, 11}, {Kind::Candy, 2},
    };
    // Sums the expected counts, not the field's, so it proves that the list above accounts for the
    // whole level.
    std::size_t total = 0;
    for (const auto& [kind, count] : expected) {
        EXPECT_EQ(field.countOfKind(kind), count) << "kind " << kind;
        total += count;
    }
    EXPECT_EQ(total, 64u);
    // The remaining kinds must be absent at the start.
    for (std::int32_t kind : {Kind::None, Kind::Fireball, Kind::Explosion, Kind::SpentFireball})
        EXPECT_EQ(field.countOfKind(kind), 0u) << "kind " << kind;
}

// Compares in both directions: a dot on the map must have no object, and a letter must have an
// object of that very kind.
TEST(StartingField, MatchesTheMapCellForCell) {
    Field field;
    const auto objects = startingObjects(field);
    std::map<std::pair<int, int>, char> made;
    for (const ObjectView& o : objects) {
        // Off-grid positions have to stop the test, since the division below would hide them: x
        // 125 would also land in column 12.
        ASSERT_EQ(o.Left % 10, 0);
        ASSERT_EQ(o.Top % 10, 0);
        const auto cell = std::make_pair(o.Left / 10, o.Top / 10);
        // Checked before the assignment, which would silently replace the earlier object in the
        // same cell.
        EXPECT_EQ(made.count(cell), 0u) << "two objects on column " << cell.first << " row " << cell.second;
        made[cell] = mapLetter(std::string(o.Name), o.Tag);
    }
    std::size_t drawn = 0;
    for (int row = 1; row <= 31; ++row) {
        // Guards the indexing below against a row that was drawn too short or too long.
        ASSERT_EQ(Map[row - 1].size(), 50u);
        for (int column = 1; column <= 50; ++column) {
            // Columns and rows count from 1 but the strings from 0: the head in column 4, row 2 is
            // read from Map[1][3], an H.
            const char letter = Map[row - 1][column - 1];
            const auto it = made.find({column, row});
            if (letter == '.') {
                EXPECT_EQ(it, made.end()) << "column " << column << " row " << row << " should be empty";
                continue;
            }
            ++drawn;
            ASSERT_NE(it, made.end()) << "nothing at column " << column << " row " << row;
            EXPECT_EQ(it->second, letter) << "column " << column << " row " << row;
        }
    }
    EXPECT_EQ(drawn, 64u);
    // Nothing lies outside the drawn part of the field.
    for (const auto& [cell, letter] : made) {
        // The loop above visits only drawn cells, so an object in column 51 would otherwise go
        // unseen.
        EXPECT_LE(cell.first, 50);
        EXPECT_LE(cell.second, 31);
    }
}

// ---- the designed pictures ---------------------------------------------------

Rgb colourOf(char letter) {
    // Built once, on the first call. Case matters: K is pure black and k the near-black of one
    // corner. These letters are separate from those of the map, where K is a candy.
    static const std::map<char, Rgb> colours{
        {'.', {255, 255, 255}}, {'K', {0, 0, 0}},       {'k', {3, 3, 3}},       {'R', {255, 0, 0}},
        {'P', {255, 166, 166}}, {'G', {0, 128, 0}},     {'L', {0, 255, 0}},     {'B', {0, 0, 255}},
        {'M', {128, 0, 0}},     {'A', {128, 255, 255}}, {'S', {192, 192, 192}}, {'Y', {128, 128, 128}},
        {'D', {100, 100, 100}}, {'O', {225, 120, 4}},
    };
    // Throws for a letter without a colour, so a slip in a drawing fails the test rather than
    // yielding some default.
    return colours.at(letter);
}

struct DesignedPicture {
    Sprite sprite;
    const char* name;
    // Top row first, ten letters to a row, read as rows[y][x].
    std::array<std::string_view, 10> rows;
    Rgb transparent;
};

// Found by sprite, never by position, so the order is free. The last member repeats the colour of
// the bottom left letter: white for a dot, {3, 3, 3} for the k of block and brick.
const DesignedPicture Pictures[] = {
    {Sprite::Head,
     "head",
     {"...KKKK...", "..KRRRRK..", ".KRRRRRRK.", "KRRKRRKRRK", "KRRRRRRRRK", "KRKRRRRKRK", "KRRKRRKRRK", ".KRRKKRRK.",
      "..KRRRRK..", "...KKKK..."},
     {255, 255, 255}},
    {Sprite::Segment,
     "segment",
     {"...KKKK...", "..KRRRRK..", ".KRRRRRRK.", "KRRRRRRRRK", "KRRRRRRRRK", "KRRRRRRRRK", "KRRRRRRRRK", ".KRRRRRRK.",
      "..KRRRRK..", "...KKKK..."},
     {255, 255, 255}},
    {Sprite::Apple,
     "apple",
     {"....K.GG..", "....KGGG..", "....KGG...", "...RRR....", "..RRRRR...", ".RRPPRRR..", ".RRPRRRR..", ".RRRRRRR..",
      "..RRRRR...", "...RRR...."},
     {255, 255, 255}},
    {Sprite::Block,
     "block",
     {"KKKKKKKKKK", "KKSSSSSSKK", "KYKSSSSKYK", "KYYKSSKYYK", "KYYYKKYYYK", "KYYYKKYYYK", "KYYKDDKYYK", "KYKDDDDKYK",
      "KKDDDDDDKK", "kKKKKKKKKK"},
     {3, 3, 3}},
    {Sprite::Brick,
     "brick",
     {"KKKKKKKKKK", "KOOKOOOKOK", "KOOKOOOKOK", "KKKKKKKKKK", "KOKOOOKOOK", "KOKOOOKOOK", "KKKKKKKKKK", "KOOKOOOKOK",
      "KOOKOOOKOK", "kKKKKKKKKK"},
     {3, 3, 3}},
    {Sprite::Man,
     "man",
     {"....KK....", "...KMMK...", ".B.KAMK.B.", ".B..BB..B.", "..BBBBBB..", "....BB....", "....GG....", "....GG....",
      "...GGGG...", "..GG..GG.."},
     {255, 255, 255}},
    {Sprite::Candy,
     "candy",
     {"..........", "..........", ".R.......R", ".RR.GGG.RR", ".RRGGGGGRR", ".RRLLLLLRR", ".RRLLLLLRR", ".RR.GGG.RR",
      ".R.......R", ".........."},
     {255, 255, 255}},
};

// The size checks come first and are fatal because the loops read 100 pixels. A fatal failure
// leaves only this helper, so the caller carries on with its next picture or object.
void expectPicture(const Picture& picture, const DesignedPicture& designed) {
    ASSERT_EQ(picture.width, 10) << designed.name;
    ASSERT_EQ(picture.height, 10) << designed.name;
    ASSERT_EQ(picture.pixels.size(), 100u) << designed.name;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(picture.at(x, y),
                      colourOf(designed.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]))
                << designed.name << " pixel x " << x << " y " << y;
}

TEST(StartingFieldPictures, EveryPixelIsAsDesigned) {
    for (const auto& designed : Pictures) {
        ASSERT_TRUE(hasBuiltinPicture(designed.sprite)) << designed.name;
        const PicturePtr picture = builtinPicture(designed.sprite);
        ASSERT_NE(picture, nullptr) << designed.name;
        expectPicture(*picture, designed);
    }
    // Sprites without a built-in picture are reported as such, and asking for one anyway gives
    // null.
    EXPECT_FALSE(hasBuiltinPicture(Sprite::Fireball));
    EXPECT_FALSE(hasBuiltinPicture(Sprite::Explosion));
    EXPECT_EQ(builtinPicture(Sprite::Fireball), nullptr);
}

TEST(StartingFieldPictures, TheTransparentColourIsTheBottomLeftPixel) {
    const Rgb nearBlack{3, 3, 3};
    for (const auto& designed : Pictures) {
        const Picture& picture = *builtinPicture(designed.sprite);
        EXPECT_EQ(picture.transparentColour(), designed.transparent) << designed.name;
        EXPECT_EQ(picture.transparentColour(), picture.at(0, 9)) << designed.name;
        // The near-black is kept for that one corner: nothing else of the
        // block or brick is see-through, and no other picture uses it.
        int nearBlackPixels = 0;
        // Each comparison adds 1 when true, which makes the sum a count of matching pixels.
        for (const Rgb& pixel : picture.pixels) nearBlackPixels += pixel == nearBlack;
        // One such pixel for block and brick, none for the other pictures.
        EXPECT_EQ(nearBlackPixels, designed.transparent == nearBlack ? 1 : 0) << designed.name;
    }
}

TEST(StartingFieldPictures, EachObjectShowsThePictureOfItsKind) {
    Field field;
    const auto objects = startingObjects(field);
    // Segments are left out because their picture depends on the name as well as the kind.
    const std::map<std::int32_t, Sprite> byKind{{Kind::Apple, Sprite::Apple},
                                                {Kind::Block, Sprite::Block},
                                                {Kind::Brick, Sprite::Brick},
                                                {Kind::Man, Sprite::Man},
                                                {Kind::Candy, Sprite::Candy}};
    for (const ObjectView& o : objects) {
        // For a kind outside the map, at() throws and the test fails.
        const Sprite sprite =
            o.Tag == Kind::Segment ? (o.Name == "Pala1" ? Sprite::Head : Sprite::Segment) : byKind.at(o.Tag);
        const DesignedPicture* designed = nullptr;
        for (const auto& d : Pictures)
            if (d.sprite == sprite) designed = &d;
        // Stays null when no drawing exists for the sprite, so this must stop the test before the
        // dereference below.
        ASSERT_NE(designed, nullptr);
        SCOPED_TRACE("object at " + std::to_string(o.Left) + "," + std::to_string(o.Top));
        // The first star gives the picture pointer, the second the picture itself.
        expectPicture(**o.picture, *designed);
    }
}

}  // namespace
}  // namespace kiemurala
