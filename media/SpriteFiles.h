#pragma once

#include <QImage>
#include <QString>

#include "model/Picture.h"
#include "model/Sprite.h"

namespace kiemurala {

// The messages for a sprite file that cannot be read.
QString cannotOpenFileMessage(const QString& path);  // Cannot open file <native path>
inline constexpr const char* BitmapNotValidMessage = "Bitmap image is not valid";

// Reads a bitmap file into a picture, afresh on every call. A file that cannot
// be opened, that is not a BMP image, or whose headers fail checkSpriteHeader
// (ui/BmpHeader.h: cut short, or larger than any sprite) gives the message above instead.
SpriteResult readBitmapFile(const QString& path);

// Reads a sprite's file from the asset folder (no cache: each call reads the file).
SpriteResult readSpriteFile(Sprite sprite);

// The picture for painting: 32-bit with alpha, the colour of its bottom-left
// pixel fully transparent and every other pixel opaque. Null for an empty picture.
QImage toTransparentImage(const Picture& picture);

}  // namespace kiemurala
