/*
 * Turns BMP files into the game's own Picture and a Picture into a Qt image with one colour
 * see-through. A sprite's name becomes a path; readBitmapFile opens it, has headersAreWhole judge
 * the first bytes and the file's length, then lets Qt decode the same open file. Failures come
 * back as text in the SpriteResult, whose picture then stays unset.
 */
#include "ui/SpriteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <memory>

#include "ui/AssetFolder.h"

namespace kiemurala {

namespace {

// Little-endian, as BMP stores its numbers: the bytes 36 00 give 0x36, or 54. The step through
// uint8_t keeps a byte of 0x80 or more from being sign-extended. The caller makes sure that at + 1
// lies inside the array.
std::uint32_t readU16(const QByteArray& bytes, int at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}
std::uint32_t readU32(const QByteArray& bytes, int at) {
    return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
}

// Qt decodes a BMP whose pixel rows are cut short and fills in the missing
// rows, but a cut-short sprite is a broken file. So check the headers here: the
// signature, a non-empty size and, for uncompressed rows, that every row is there.
bool headersAreWhole(QFile& file) {
    // peek leaves the read position at the start, where the decoder must find the signature
    // afterwards.
    const QByteArray head = file.peek(54);
    // 18 bytes reach just past the info header's size field at offset 14, the last one read before
    // the header kind is known.
    if (head.size() < 18 || head[0] != 'B' || head[1] != 'M') return false;
    const std::uint32_t pixelOffset = readU32(head, 10);
    const std::uint32_t infoSize = readU32(head, 14);

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {  // OS/2 BITMAPCOREHEADER
        if (head.size() < 26) return false;
        width = readU16(head, 18);
        height = readU16(head, 20);
        bitsPerPixel = readU16(head, 24);
    } else if (infoSize >= 40) {  // BITMAPINFOHEADER and its later extensions
        if (head.size() < 54) return false;
        width = static_cast<std::int32_t>(readU32(head, 18));
        height = static_cast<std::int32_t>(readU32(head, 22));  // negative: rows top-down
        bitsPerPixel = readU16(head, 28);
        compression = readU32(head, 30);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || bitsPerPixel == 0) return false;

    constexpr std::uint32_t BiRgb = 0, BiBitfields = 3, BiAlphaBitfields = 6;
    if (compression != BiRgb && compression != BiBitfields && compression != BiAlphaBitfields)
        return true;  // run-length coded: its length says nothing, leave it to the decoder

    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
    // 4 words, so 16 bytes. With width and depth at least 1 the result is at least 4, so the
    // division below is never by zero.
    const std::int64_t rowSize = (width * bitsPerPixel + 31) / 32 * 4;
    const std::int64_t available = file.size() - static_cast<std::int64_t>(pixelOffset);
    // Divides rather than multiplying row size by height, which could overflow 64 bits with the
    // largest header values.
    return available >= 0 && available / rowSize >= (height < 0 ? -height : height);
}

}  // namespace

QString cannotOpenFileMessage(const QString& path) {
    return QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path));
}

SpriteResult readBitmapFile(const QString& path) {
    SpriteResult result;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.error = cannotOpenFileMessage(path).toStdString();
        return result;
    }

    // Stays null when the headers are refused, so that case and a failed decode share the error
    // below.
    QImage image;
    if (headersAreWhole(file)) {
        // BMP only, whatever the content looks like: a PNG named .bmp is not a bitmap.
        QImageReader reader(&file, "bmp");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        image = reader.read();
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        result.error = BitmapNotValidMessage;
        return result;
    }

    // One format for every colour depth: each pixel is then a 32-bit QRgb, which the cast of the
    // scan line relies on. Alpha is dropped.
    image = image.convertToFormat(QImage::Format_ARGB32);
    auto picture = std::make_shared<Picture>();
    picture->width = image.width();
    picture->height = image.height();
    picture->pixels.reserve(static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            picture->pixels.push_back(Rgb{static_cast<std::uint8_t>(qRed(line[x])),
                                          static_cast<std::uint8_t>(qGreen(line[x])),
                                          static_cast<std::uint8_t>(qBlue(line[x]))});
    }
    result.picture = std::move(picture);
    return result;
}

SpriteResult readSpriteFile(Sprite sprite) {
    const std::string_view name = spriteFileName(sprite);
    return readBitmapFile(assetPath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
}

QImage toTransparentImage(const Picture& picture) {
    // A pixel count that does not match the size would make the loops read outside the picture;
    // such a picture gives a null image.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return {};
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const Rgb transparent = picture.transparentColour();
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const Rgb colour = picture.at(x, y);
            line[x] = colour == transparent ? qRgba(0, 0, 0, 0) : qRgb(colour.r, colour.g, colour.b);
        }
    }
    return image;
}

}  // namespace kiemurala
