/*
 * Helpers for tests that work with asset files: reading and writing whole files, turning a decoded
 * QImage into a Picture to compare with, and pointing the asset variable at another folder for a
 * while. File failures come back as an empty array or false, so the test itself has to check them.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <optional>
#include <string_view>

#include "model/Picture.h"

namespace kiemurala::testing {

inline QString committedAssets() {
    return QStringLiteral(KIEMURALA_COMMITTED_ASSETS);
}

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure too. The folder must exist already, as QFile does not create
    // it.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A picture as an independent decoder sees it: QImage on its own, no code of ours.
inline Picture pictureOf(const QImage& decoded) {
    Picture picture;
    // One known format for each source image, so palette and grey images give plain red, green and
    // blue as well.
    const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            picture.pixels.push_back(Rgb{static_cast<std::uint8_t>(qRed(pixel)),
                                         static_cast<std::uint8_t>(qGreen(pixel)),
                                         static_cast<std::uint8_t>(qBlue(pixel))});
        }
    return picture;
}

// Points KIEMURALA_ASSETS somewhere for the life of the object.
class ScopedAssetFolder {
public:
    explicit ScopedAssetFolder(const QString& folder) {
        if (qEnvironmentVariableIsSet("KIEMURALA_ASSETS")) previous_ = qgetenv("KIEMURALA_ASSETS");
        qputenv("KIEMURALA_ASSETS", folder.toLocal8Bit());
    }
    ~ScopedAssetFolder() {
        if (previous_)
            qputenv("KIEMURALA_ASSETS", *previous_);
        else
            qunsetenv("KIEMURALA_ASSETS");
    }
    ScopedAssetFolder(const ScopedAssetFolder&) = delete;
    ScopedAssetFolder& operator=(const ScopedAssetFolder&) = delete;

private:
    // Empty when the variable was not set at all, which differs from set to an empty value: the
    // destructor unsets it in the first case and restores it in the second.
    std::optional<QByteArray> previous_;
};

}  // namespace kiemurala::testing
