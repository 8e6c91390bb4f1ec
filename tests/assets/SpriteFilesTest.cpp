/*
 * Checks how sprite bitmaps become pictures, how the asset folder is located, and how a picture
 * becomes an image with transparency. The fixture points the asset folder at a temporary
 * directory, so a test stores bytes with put() and then sees what readSpriteFile() makes of them:
 * a picture, or an error text and no picture. Damaged input is made by patching or cutting a valid
 * encoding, or by building a header byte by byte.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "AssetTestSupport.h"
#include "media/AssetFolder.h"
#include "media/BmpHeader.h"
#include "media/SpriteFiles.h"
#include "model/BuiltinPictures.h"
#include "tools/BmpWriter.h"
#include "tools/SpriteDesigns.h"

namespace kiemurala {
namespace {

using testing::committedAssets;
using testing::fromUtf8;
using testing::ScopedAssetFolder;

QByteArray bmpBytes(const Picture& picture) {
    const std::vector<std::uint8_t> bmp = assets::encodeBmp(picture);
    return QByteArray(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size()));
}

// Stores the value least significant byte first, as BMP headers do: 100000 is 0x000186A0 and
// becomes A0 86 01 00. The shift binds tighter than the mask, so each round picks one byte. The
// array must already reach to at + 3.
void putU32(QByteArray& bytes, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Sprites read from a scratch asset folder of the test's own making.
class SpriteFilesTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after the folder because members are built in order and destroyed in reverse: the
    // path must exist before it is used here, and this goes away before the directory is deleted.
    ScopedAssetFolder useIt{folder.path()};

    QString pathOf(Sprite sprite) const { return QDir(folder.path()).filePath(fromUtf8(spriteFileName(sprite))); }
    // A failed assertion returns from this helper alone. The test that called it is marked as
    // failed but runs on.
    void put(Sprite sprite, const QByteArray& bytes) const { ASSERT_TRUE(testing::writeBytes(pathOf(sprite), bytes)); }
    static std::string notValid() { return BitmapNotValidMessage; }
};

TEST_F(SpriteFilesTest, AValidFileGivesItsPicture) {
    const PicturePtr apple = builtinPicture(Sprite::Apple);
    put(Sprite::Apple, bmpBytes(*apple));
    const SpriteResult result = readSpriteFile(Sprite::Apple);
    EXPECT_EQ(result.error, "");
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->width, 10);
    EXPECT_EQ(result.picture->height, 10);
    EXPECT_EQ(result.picture->pixels, apple->pixels);
}

TEST_F(SpriteFilesTest, TheHeadIsFoundUnderItsNameWithTheUmlaut) {
    put(Sprite::Head, bmpBytes(*builtinPicture(Sprite::Head)));
    const SpriteResult result = readSpriteFile(Sprite::Head);
    ASSERT_TRUE(result.picture) << result.error;
    EXPECT_EQ(result.picture->pixels, builtinPicture(Sprite::Head)->pixels);
}

TEST_F(SpriteFilesTest, AMissingFileCannotBeOpenedAndTheMessageNamesItsFullPath) {
    const SpriteResult result = readSpriteFile(Sprite::Head);
    EXPECT_FALSE(result.picture);
    const QString expected = QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(pathOf(Sprite::Head)));
    EXPECT_EQ(result.error, expected.toStdString());
    // The literal is checked separately because pathOf() takes its name from spriteFileName() and
    // would repeat a wrong name unnoticed.
    EXPECT_NE(result.error.find("Punainen10x10Pää.bmp"), std::string::npos);
}

TEST_F(SpriteFilesTest, AFolderInPlaceOfTheFileCannotBeOpened) {
    // A directory takes the name, so a mere test for existence would pass; the result has to be
    // the same as for a missing file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(fromUtf8(spriteFileName(Sprite::Brick))));
    const SpriteResult result = readSpriteFile(Sprite::Brick);
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.error, cannotOpenFileMessage(pathOf(Sprite::Brick)).toStdString());
}

// Three reads of one path with three states of the file: a picture kept from an earlier call would
// fail the second check, and would hide the removal in the third.
TEST_F(SpriteFilesTest, EachReadSeesTheFileAsItIsNow) {
    put(Sprite::Fireball, bmpBytes(*assets::spritePicture(Sprite::Fireball)));
    EXPECT_EQ(readSpriteFile(Sprite::Fireball).picture->pixels, assets::spritePicture(Sprite::Fireball)->pixels);

    put(Sprite::Fireball, bmpBytes(*assets::spritePicture(Sprite::Explosion)));
    EXPECT_EQ(readSpriteFile(Sprite::Fireball).picture->pixels, assets::spritePicture(Sprite::Explosion)->pixels);

    ASSERT_TRUE(QFile::remove(pathOf(Sprite::Fireball)));
    EXPECT_EQ(readSpriteFile(Sprite::Fireball).error, cannotOpenFileMessage(pathOf(Sprite::Fireball)).toStdString());
}

TEST_F(SpriteFilesTest, GarbageIsNotAValidBitmap) {
    put(Sprite::Man, "This is not a picture at all, just some words in a file.\n");
    const SpriteResult result = readSpriteFile(Sprite::Man);
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.error, notValid());
}

TEST_F(SpriteFilesTest, AnEmptyFileIsNotAValidBitmap) {
    put(Sprite::Man, QByteArray());
    EXPECT_EQ(readSpriteFile(Sprite::Man).error, notValid());
}

TEST_F(SpriteFilesTest, ATruncatedBitmapIsNotValidWhereverItIsCut) {
    const QByteArray whole = bmpBytes(*builtinPicture(Sprite::Candy));
    // 2 bytes keep just the signature, 14 the file header, 30 and 53 break off inside the next
    // header, 54 keeps the headers but no pixel, 100 leaves 46 bytes of pixels, and the last
    // length lacks a single byte.
    for (qsizetype length :
         {qsizetype{2}, qsizetype{14}, qsizetype{30}, qsizetype{53}, qsizetype{54}, qsizetype{100}, whole.size() - 1}) {
        put(Sprite::Candy, whole.left(length));
        const SpriteResult result = readSpriteFile(Sprite::Candy);
        EXPECT_FALSE(result.picture) << "cut at " << length;
        EXPECT_EQ(result.error, notValid()) << "cut at " << length;
    }
    put(Sprite::Candy, whole);
    EXPECT_TRUE(readSpriteFile(Sprite::Candy).picture);
}

// The PNG data is a sound image, so a loader that picks its decoder by content would accept it.
// The test demands that the content be a bitmap, whatever the file is called.
TEST_F(SpriteFilesTest, AnImageOfAnotherFormatNamedBmpIsNotValid) {
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(toTransparentImage(*builtinPicture(Sprite::Candy)).save(&buffer, "PNG"));
    put(Sprite::Candy, png);
    EXPECT_EQ(readSpriteFile(Sprite::Candy).error, notValid());
}

TEST_F(SpriteFilesTest, ABitmapWithoutPixelsIsNotValid) {
    QByteArray bytes = bmpBytes(*builtinPicture(Sprite::Block));
    putU32(bytes, 18, 0);  // width 0
    put(Sprite::Block, bytes);
    EXPECT_EQ(readSpriteFile(Sprite::Block).error, notValid());

    // Starts from a fresh encoding so that the width is good again and the zero height is the one
    // defect.
    bytes = bmpBytes(*builtinPicture(Sprite::Block));
    putU32(bytes, 22, 0);  // height 0
    put(Sprite::Block, bytes);
    EXPECT_EQ(readSpriteFile(Sprite::Block).error, notValid());
}

TEST_F(SpriteFilesTest, HugeClaimedDimensionsAreRefusedWithoutCrashing) {
    QByteArray bytes = bmpBytes(*builtinPicture(Sprite::Block));
    // Ten thousand million pixels: the product no longer fits in 32 bits, and at three bytes each
    // it would take 30 GB, while the file holds just the bytes of a small sprite.
    putU32(bytes, 18, 100000);
    putU32(bytes, 22, 100000);
    put(Sprite::Block, bytes);
    EXPECT_EQ(readSpriteFile(Sprite::Block).error, notValid());

    // Run-length coded, so the file's length proves nothing: the decoder itself must refuse.
    putU32(bytes, 28, 8);  // 8 bits per pixel
    // Must follow the write at 28. That one covers bytes 28 to 31, the 16-bit pixel depth and the
    // low half of this field, and would wipe out the 1 if it came later.
    putU32(bytes, 30, 1);  // BI_RLE8
    put(Sprite::Block, bytes);
    EXPECT_EQ(readSpriteFile(Sprite::Block).error, notValid());

    putU32(bytes, 18, 0x7FFFFFFF);
    // Read as a signed 32-bit number this is -2147483648, whose positive counterpart does not fit
    // in 32 bits, so taking the absolute value in an int overflows.
    putU32(bytes, 22, 0x80000000);  // the most negative height: top-down
    putU32(bytes, 28, 24);
    putU32(bytes, 30, 0);
    put(Sprite::Block, bytes);
    EXPECT_EQ(readSpriteFile(Sprite::Block).error, notValid());
}

// A run-length coded 8-bit bitmap of any claimed size in 64 bytes: a two-colour
// palette and a single end-of-bitmap code, so every pixel is left at colour 0.
QByteArray tinyRunLengthBitmap(std::uint32_t width, std::uint32_t height) {
    // 14 bytes of file header, 40 of info header, 8 of palette and a 2-byte code make 64. Fields
    // not set below rely on the zero fill, as do the black palette entry at 58 and the first byte
    // of the end code at 62.
    QByteArray bytes(64, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 2, 64);
    putU32(bytes, 10, 62);  // pixels after the 54 bytes of headers and 8 of palette
    putU32(bytes, 14, 40);
    putU32(bytes, 18, width);
    putU32(bytes, 22, height);
    bytes[26] = 1;                  // planes
    bytes[28] = 8;                  // bits per pixel
    putU32(bytes, 30, 1);           // BI_RLE8
    putU32(bytes, 34, 2);           // image size
    putU32(bytes, 46, 2);           // colours used
    putU32(bytes, 54, 0x00FFFFFF);  // white, black
    bytes[63] = 1;                  // 00 01: end of bitmap
    return bytes;
}

// 24-bit rows of one colour, every row in the file.
QByteArray plainBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The limit is inclusive: MaxSpriteSide loads and one more is refused, for each side by itself and
// for both encodings. The run-length files matter because 64 bytes can claim 5600 x 5600, over 31
// million pixels, so comparing the file length with the size cannot catch them.
TEST_F(SpriteFilesTest, ASpriteLargerThanAnyTheGameUsesIsRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"a 64-byte damaged file claiming 5600 x 5600", tinyRunLengthBitmap(5600, 5600), false},
        {"run-length coded, one pixel too wide", tinyRunLengthBitmap(MaxSpriteSide + 1, 10), false},
        {"run-length coded, one pixel too tall", tinyRunLengthBitmap(10, MaxSpriteSide + 1), false},
        {"run-length coded at the largest size", tinyRunLengthBitmap(MaxSpriteSide, MaxSpriteSide), true},
        {"every row there, one pixel too wide", plainBitmap(MaxSpriteSide + 1, 10), false},
        {"every row there, one pixel too tall", plainBitmap(10, MaxSpriteSide + 1), false},
        {"every row there at the largest size", plainBitmap(MaxSpriteSide, MaxSpriteSide), true},
    };
    for (const Case& c : cases) {
        put(Sprite::Apple, c.bytes);
        const SpriteResult result = readSpriteFile(Sprite::Apple);
        if (c.loads) {
            ASSERT_TRUE(result.picture) << c.what << ": " << result.error;
            EXPECT_EQ(result.picture->width, MaxSpriteSide) << c.what;
            EXPECT_EQ(result.picture->height, MaxSpriteSide) << c.what;
        } else {
            // The message is evaluated just when the expectation fails, which means a picture
            // exists, so reading its width there cannot hit a null pointer.
            EXPECT_FALSE(result.picture) << c.what << " loaded as " << result.picture->width << " x "
                                         << result.picture->height;
            EXPECT_EQ(result.error, notValid()) << c.what;
        }
    }
}

TEST_F(SpriteFilesTest, ASpriteOfAnotherSizeOrLayoutStillLoads) {
    // 13 x 7, written by Qt rather than by our writer.
    QImage image(13, 7, QImage::Format_RGB32);
    // The factors keep the channels within a byte (at most 228, 216 and 216) and give each pixel
    // its own colour, so a shifted or mirrored row would show.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) image.setPixel(x, y, qRgb(x * 19, y * 36, (x + y) * 12));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    put(Sprite::Man, bytes);
    const SpriteResult result = readSpriteFile(Sprite::Man);
    ASSERT_TRUE(result.picture) << result.error;
    EXPECT_EQ(result.picture->width, 13);
    EXPECT_EQ(result.picture->height, 7);
    EXPECT_EQ(result.picture->pixels, testing::pictureOf(image).pixels);
}

TEST_F(SpriteFilesTest, ATopDownBitmapLoadsTheRightWayUp) {
    const PicturePtr man = builtinPicture(Sprite::Man);
    QByteArray bytes = bmpBytes(*man);
    // Negative height: the rows are stored top row first.
    putU32(bytes, 22, static_cast<std::uint32_t>(-10));
    QByteArray rows;
    // The writer stores the bottom row first, so row 9, at 54 + 9 * 32 = 342, is the top one and
    // goes first here. A row takes 32 bytes: 10 pixels of 3 bytes and 2 of padding. Reordering the
    // rows along with the sign keeps the picture the same.
    for (int row = 9; row >= 0; --row) rows += bytes.mid(54 + row * 32, 32);
    bytes = bytes.left(54) + rows;
    put(Sprite::Man, bytes);
    const SpriteResult result = readSpriteFile(Sprite::Man);
    ASSERT_TRUE(result.picture) << result.error;
    EXPECT_EQ(result.picture->pixels, man->pixels);
}

// Compares the files with the designs in code, so a sprite file that no longer matches its design
// fails here, under its file name.
TEST(CommittedSpriteFiles, EveryCommittedSpriteReadsThroughTheGamesReader) {
    ScopedAssetFolder useCommitted(committedAssets());
    for (Sprite sprite : AllSprites) {
        const SpriteResult result = readSpriteFile(sprite);
        ASSERT_TRUE(result.picture) << spriteFileName(sprite) << ": " << result.error;
        EXPECT_EQ(result.picture->pixels, assets::spritePicture(sprite)->pixels) << spriteFileName(sprite);
    }
}

TEST(AssetFolder, TheEnvironmentVariableNamesTheFolder) {
    QTemporaryDir folder;
    ScopedAssetFolder useIt(folder.path());
    EXPECT_EQ(assetFolder(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(assetPath(QStringLiteral("Omena.wav")), QDir::cleanPath(folder.path() + QStringLiteral("/Omena.wav")));
}

// The path is resolved as text against the current directory: where/.. drops out and leaves
// some/assets. The test creates no such folder, so it need not exist.
TEST(AssetFolder, ARelativeFolderIsMadeAbsolute) {
    ScopedAssetFolder useIt(QStringLiteral("some/where/../assets"));
    EXPECT_EQ(assetFolder(), QDir::cleanPath(QDir::currentPath() + QStringLiteral("/some/assets")));
    EXPECT_TRUE(QDir::isAbsolutePath(assetPath(QStringLiteral("Tiili10x10.bmp"))));
}

TEST(AssetFolder, WithoutTheVariableTheFolderIsFoundFromWhereTheProgramLies) {
    ScopedAssetFolder empty(QString{});
    EXPECT_EQ(assetFolder(), assetFolderFor(QString{}, QCoreApplication::applicationDirPath()));
    // This test program has no assets/ beside it: the installed layout's place is taken.
    EXPECT_EQ(assetFolder(),
              QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kiemurala")));
}

TEST(TransparentImage, OnlyTheBottomLeftColourBecomesTransparent) {
    for (Sprite sprite : AllSprites) {
        SCOPED_TRACE(std::string(spriteFileName(sprite)));
        const PicturePtr held = assets::spritePicture(sprite);
        const Picture& picture = *held;
        const QImage image = toTransparentImage(picture);
        ASSERT_EQ(image.size(), QSize(picture.width, picture.height));
        EXPECT_TRUE(image.hasAlphaChannel());
        const Rgb key = picture.transparentColour();
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const QRgb pixel = image.pixel(x, y);
                const Rgb colour = picture.at(x, y);
                // Transparency goes by colour, not by place: a pixel anywhere in the picture that
                // equals the key colour has to vanish.
                if (colour == key) {
                    EXPECT_EQ(qAlpha(pixel), 0) << x << ", " << y;
                } else {
                    EXPECT_EQ(qAlpha(pixel), 255) << x << ", " << y;
                    EXPECT_EQ(pixel, qRgb(colour.r, colour.g, colour.b)) << x << ", " << y;
                }
            }
    }
}

TEST(TransparentImage, BlockAndBrickLoseOnlyTheirCornerPixel) {
    for (Sprite sprite : {Sprite::Block, Sprite::Brick}) {
        const QImage image = toTransparentImage(*builtinPicture(sprite));
        // The count of one together with the transparent pixel at (0, 9), the bottom left of 10 x
        // 10, proves that no other pixel was lost. The comparison yields 0 or 1, which is what
        // gets added.
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) transparent += qAlpha(image.pixel(x, y)) == 0;
        EXPECT_EQ(transparent, 1);
        EXPECT_EQ(qAlpha(image.pixel(0, 9)), 0);
        EXPECT_EQ(qAlpha(image.pixel(1, 9)), 255);  // plain black, not the near-black corner
    }
}

TEST(TransparentImage, AnEmptyPictureGivesANullImage) {
    EXPECT_TRUE(toTransparentImage(Picture{}).isNull());
    // The size calls for 16 pixels and the vector has 3, so converting by width and height alone
    // would read past its end.
    Picture inconsistent;
    inconsistent.width = 4;
    inconsistent.height = 4;
    inconsistent.pixels.resize(3);
    EXPECT_TRUE(toTransparentImage(inconsistent).isNull());
}

}  // namespace
}  // namespace kiemurala
