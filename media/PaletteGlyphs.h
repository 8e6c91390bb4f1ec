#pragma once

#include <QImage>

#include "model/Sprite.h"

// The palette buttons' glyphs, made from the starting field's pictures. The
// brick and block glyphs are 11 x 11: the picture moved one pixel right, a white
// column on the left and a white row at the bottom, so the picture itself is
// drawn fully opaque.
QImage paletteGlyph(kiemurala::Sprite sprite);
