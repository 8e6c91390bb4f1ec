/*
 * Turns BMP files into plain RGB pictures, and such pictures into images with a see-through
 * background for painting. A read goes from the path through opening the file, a check of its
 * headers and Qt's BMP decoder to a row-by-row copy of the colours. A failure before that copy
 * ends the read with a message in the result and no picture. Nothing is kept between calls.
 */
#include "media/SpriteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <memory>
#include <span>

#include "media/AssetFolder.h"
#include "media/BmpHeader.h"

namespace kiemurala {

namespace {

// Qt decodes a BMP whose pixel rows are cut short and fills in the missing
// rows, and decodes whatever size a damaged header claims; a cut-short or
// huge sprite is a broken file. So the headers are checked first.
bool headersAreAcceptable(QFile& file) {
    // Peeking leaves the file at its start, so the decoder later reads the same headers again. A
    // file shorter than the headers gives fewer bytes, and the check is told that real length.
    const QByteArray head = file.peek(static_cast<qint64>(BmpHeaderSize));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                              static_cast<std::size_t>(head.size()));
    return checkSpriteHeader(bytes, file.size()).has_value();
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

    QImage image;
    if (headersAreAcceptable(file)) {
        // BMP only, whatever the content looks like: a PNG named .bmp is not a bitmap.
        QImageReader reader(&file, "bmp");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        image = reader.read();
    }
    // Rejected headers leave the image null, so they end here with the same message as a failed
    // decode.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        result.error = BitmapNotValidMessage;
        return result;
    }

    // With one 32-bit format for every bit depth, each row below can be read as QRgb; the bytes of
    // a palette image would otherwise be taken for colours.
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
    // The loops below visit the whole width by height rectangle, so a pixel list of any other
    // length is refused with a null image.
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
            // The match is by colour, not by place: a pixel inside the figure that has the
            // corner's colour turns clear too.
            line[x] = colour == transparent ? qRgba(0, 0, 0, 0) : qRgb(colour.r, colour.g, colour.b);
        }
    }
    return image;
}

}  // namespace kiemurala
