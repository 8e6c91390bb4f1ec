#pragma once

#include <array>
#include <string_view>

#include "model/Picture.h"
#include "model/Sprite.h"

namespace kiemurala::assets {

// A 10 x 10 pixel table, top row first, one letter per pixel.
using PixelTable = std::array<std::string_view, 10>;

// The fireball and the explosion have no picture in the starting field; these
// are their designs. Both leave their white background out, as the round
// sprites do: the bottom-left pixel is white.
extern const PixelTable FireballTable;
extern const PixelTable ExplosionTable;

// Turns a table of the letters below into a picture; throws on an unknown letter.
//   .  white (255, 255, 255)       R  red (255, 0, 0)
//   O  orange (255, 140, 0)        Y  yellow (255, 230, 0)
//   W  pale yellow (255, 255, 190)
PicturePtr pictureFromTable(const PixelTable& table);

// The picture written to a sprite's file: the starting field's picture for
// the seven designed sprites, the tables above for the fireball and explosion.
PicturePtr spritePicture(Sprite sprite);

}  // namespace kiemurala::assets
