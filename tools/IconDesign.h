#pragma once

#include <QImage>
#include <array>

#include "model/Picture.h"

namespace kiemurala::icons {

// The sizes of the icon theme's fixed-size folders.
inline constexpr std::array<int, 7> Sizes{16, 22, 32, 48, 64, 128, 256};

// The largest whole-number scale at which a picture fits a square icon.
inline int scaleFor(const Picture& picture, int size) {
    const int longest = picture.width > picture.height ? picture.width : picture.height;
    return longest > 0 && size >= longest ? size / longest : 1;
}

// A picture on a transparent square of `size` pixels: every pixel a block of
// scale x scale, the whole centred; its transparent colour stays transparent.
inline QImage iconImage(const Picture& picture, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int scale = scaleFor(picture, size);
    const int left = (size - picture.width * scale) / 2;
    const int top = (size - picture.height * scale) / 2;
    const Rgb key = picture.transparentColour();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            if (c == key) continue;
            const QRgb colour = qRgb(c.r, c.g, c.b);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) image.setPixel(left + x * scale + dx, top + y * scale + dy, colour);
        }
    return image;
}

}  // namespace kiemurala::icons
