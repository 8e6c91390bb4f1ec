/*
 * Checks the sprite bitmaps from both ends: the committed files, decoded through Qt and read byte
 * by byte, and the code that designs and encodes them. Decoded files are compared with the
 * built-in pictures where those exist, and with the pixel tables for the fireball and the
 * explosion. The encoder is tested on a tiny picture whose bytes can be worked out by hand, then
 * read back through Qt as an independent check.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "AssetTestSupport.h"
#include "model/BuiltinPictures.h"
#include "model/Sprite.h"
#include "tools/BmpWriter.h"
#include "tools/SpriteDesigns.h"

namespace kiemurala {
namespace {

using testing::committedAssets;
using testing::fromUtf8;
using testing::pictureOf;

constexpr Rgb White{255, 255, 255};

// Naming the format ties the decoding to BMP. A failed read gives a null image, which callers must
// rule out before they look at pixels.
QImage decodeCommitted(Sprite sprite) {
    QImageReader reader(committedAssets() + QLatin1Char('/') + fromUtf8(spriteFileName(sprite)), "bmp");
    return reader.read();
}

// Only the top byte is cast before its shift: a byte is promoted to signed int, and 0x80 or more
// moved up by 24 bits would not fit in one. The caller makes sure that four bytes exist at that
// place.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint32_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

TEST(CommittedSprites, TheSevenDesignedSpritesDecodeToTheStartingFieldsPictures) {
    for (Sprite sprite : AllSprites) {
        // Sprites without a built-in picture have nothing to be compared with here; the next test
        // takes the fireball and the explosion from their tables.
        if (!hasBuiltinPicture(sprite)) continue;
        SCOPED_TRACE(std::string(spriteFileName(sprite)));
        const QImage image = decodeCommitted(sprite);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(10, 10));
        const Picture decoded = pictureOf(image);
        // The pointer gets a name so that it lives as long as the reference taken from it.
        const PicturePtr expectedPicture = builtinPicture(sprite);
        const Picture& expected = *expectedPicture;
        // Has to stop the test on a mismatch, since the loops read all 100 pixels from both
        // pictures.
        ASSERT_EQ(decoded.pixels.size(), expected.pixels.size());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(decoded.at(x, y), expected.at(x, y)) << "pixel " << x << ", " << y;
    }
}

TEST(CommittedSprites, FireballAndExplosionDecodeToTheirTables) {
    for (Sprite sprite : {Sprite::Fireball, Sprite::Explosion}) {
        SCOPED_TRACE(std::string(spriteFileName(sprite)));
        const QImage image = decodeCommitted(sprite);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(10, 10));
        const Picture decoded = pictureOf(image);
        const PicturePtr expected =
            assets::pictureFromTable(sprite == Sprite::Fireball ? assets::FireballTable : assets::ExplosionTable);
        EXPECT_EQ(decoded.pixels, expected->pixels);
    }
}

TEST(CommittedSprites, EveryFileIsA10x10TwentyFourBitBitmap) {
    for (Sprite sprite : AllSprites) {
        SCOPED_TRACE(std::string(spriteFileName(sprite)));
        const QByteArray bytes =
            testing::readBytes(committedAssets() + QLatin1Char('/') + fromUtf8(spriteFileName(sprite)));
        // Copied into unsigned bytes, because QByteArray holds char, which may be signed, and the
        // readers above shift and combine the values.
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        // Stops the test for a short file, as the checks below read up to byte 33.
        ASSERT_EQ(data.size(), 54u + 10u * 32u);  // rows of 30 bytes padded to 32
        EXPECT_EQ(data[0], 'B');
        EXPECT_EQ(data[1], 'M');
        EXPECT_EQ(u32At(data, 18), 10u);
        // A positive height means that the rows are stored bottom-up; a top-down file would hold
        // -10 here and fail.
        EXPECT_EQ(u32At(data, 22), 10u);
        EXPECT_EQ(u16At(data, 28), 24u);
        // Compression 0 means plain, uncompressed rows, which the fixed file size above relies on.
        EXPECT_EQ(u32At(data, 30), 0u);
    }
}

TEST(SpriteDesigns, FireballAndExplosionLeaveTheirWhiteBackgroundOut) {
    for (Sprite sprite : {Sprite::Fireball, Sprite::Explosion}) {
        const PicturePtr picture = assets::spritePicture(sprite);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 10);
        EXPECT_EQ(picture->height, 10);
        EXPECT_EQ(picture->transparentColour(), White);
        // A bold figure: at least half of the cell is drawn, and it spans the cell, one pixel
        // from each side in the middle.
        int drawn = 0;
        // Each comparison adds 0 or 1, so this counts the pixels out of 100 that are not
        // background.
        for (const Rgb& colour : picture->pixels) drawn += colour != White;
        EXPECT_GE(drawn, 50);
        EXPECT_NE(picture->at(4, 1), White);
        EXPECT_NE(picture->at(1, 4), White);
        EXPECT_NE(picture->at(8, 5), White);
        EXPECT_NE(picture->at(5, 8), White);
    }
}

TEST(SpriteDesigns, FireballAndExplosionAreNotTheSameAsAnyOtherSprite) {
    std::set<std::vector<std::uint8_t>> files;
    // A set keeps equal files once, so any two sprites with the same picture leave it smaller than
    // the number of sprites. Comparing encoded bytes takes in the size as well as the pixels.
    for (Sprite sprite : AllSprites) files.insert(assets::encodeBmp(*assets::spritePicture(sprite)));
    EXPECT_EQ(files.size(), AllSprites.size());
}

TEST(SpriteDesigns, TheSevenOthersAreTheStartingFieldsPictures) {
    for (Sprite sprite : AllSprites) {
        if (hasBuiltinPicture(sprite)) {
            // Compares the PicturePtr values themselves, not the pixels behind them.
            EXPECT_EQ(assets::spritePicture(sprite), builtinPicture(sprite));
        }
    }
}

TEST(SpriteDesigns, AnUnknownColourLetterIsRefused) {
    assets::PixelTable table = assets::FireballTable;
    // The changed row still has ten letters, so the Z and not the row's length is the reason for
    // the refusal. The change is made in a local copy of the table.
    table[3] = "RROOYZOORR";
    EXPECT_THROW(assets::pictureFromTable(table), std::invalid_argument);
}

TEST(BmpWriter, PadsEachRowToFourBytesAndStoresTheRowsBottomUp) {
    Picture picture;
    picture.width = 3;
    picture.height = 2;
    // Each channel has its own value from 1 to 18, so a swapped row, pixel or colour channel shows
    // up in the bytes. Three pixels take 9 bytes, which makes 3 bytes of padding.
    picture.pixels = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
    const std::vector<std::uint8_t> bmp = assets::encodeBmp(picture);

    ASSERT_EQ(bmp.size(), 54u + 2u * 12u);
    EXPECT_EQ(u32At(bmp, 2), bmp.size());  // bfSize
    EXPECT_EQ(u32At(bmp, 10), 54u);        // bfOffBits
    EXPECT_EQ(u32At(bmp, 14), 40u);        // biSize
    EXPECT_EQ(u32At(bmp, 18), 3u);
    EXPECT_EQ(u32At(bmp, 22), 2u);
    EXPECT_EQ(u16At(bmp, 26), 1u);  // planes
    EXPECT_EQ(u16At(bmp, 28), 24u);
    // Counts the padding too: two rows of 12 bytes, where the bare pixels would take 18.
    EXPECT_EQ(u32At(bmp, 34), 24u);  // biSizeImage
    // The bottom row comes first, blue-green-red, then three zero bytes of padding.
    const std::vector<std::uint8_t> firstRow(bmp.begin() + 54, bmp.begin() + 66);
    EXPECT_EQ(firstRow, (std::vector<std::uint8_t>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));
    const std::vector<std::uint8_t> secondRow(bmp.begin() + 66, bmp.end());
    EXPECT_EQ(secondRow, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));

    QByteArray bytes(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size()));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes, "BMP"));
    // Qt undoes the bottom-up order and the blue-green-red layout, so the pixels must come back in
    // the order they were given.
    EXPECT_EQ(testing::pictureOf(decoded).pixels, picture.pixels);
}

TEST(BmpWriter, RefusesAnEmptyOrInconsistentPicture) {
    EXPECT_THROW(assets::encodeBmp(Picture{}), std::invalid_argument);
    Picture short_;
    short_.width = 2;
    short_.height = 2;
    // One pixel fewer than the 2 x 2 that the sides promise; encoding must throw instead of
    // reading past the end.
    short_.pixels.resize(3);
    EXPECT_THROW(assets::encodeBmp(short_), std::invalid_argument);
}

}  // namespace
}  // namespace kiemurala
