/*
 * Turns built-in pictures into button images with a transparent background, using the bottom-left
 * pixel as the colour to remove. Framed pictures get a white margin first, so that this pixel is
 * white and not part of the picture.
 */
#include "media/PaletteGlyphs.h"

#include "model/BuiltinPictures.h"

namespace {

QRgb rgbOf(kiemurala::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

// Every pixel of the bottom-left pixel's colour becomes transparent.
QImage withTransparentCorner(QImage image) {
    const QRgb key = image.pixel(0, image.height() - 1);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == key) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

}  // namespace

QImage paletteGlyph(kiemurala::Sprite sprite) {
    const kiemurala::PicturePtr picture = kiemurala::builtinPicture(sprite);
    const bool framed = sprite == kiemurala::Sprite::Brick || sprite == kiemurala::Sprite::Block;
    // A width of 10 gives an 11 x 11 glyph, with column 0 and row 10 left white.
    const int size = framed ? picture->width + 1 : picture->width;
    QImage glyph(size, size, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) glyph.setPixel(framed ? x + 1 : x, y, rgbOf(picture->at(x, y)));
    if (framed) {
        // The picture's own near-black corner is drawn solid in the glyph.
        const QRgb corner = sprite == kiemurala::Sprite::Brick ? qRgb(15, 15, 15) : qRgb(0, 0, 0);
        // The shift by one column puts the picture's bottom-left pixel at x = 1.
        glyph.setPixel(1, picture->height - 1, corner);
    }
    return withTransparentCorner(glyph);
}
