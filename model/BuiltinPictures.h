#pragma once

#include "model/Picture.h"
#include "model/Sprite.h"

namespace kiemurala {

// The seven pictures drawn into the starting field, made from their pixel
// tables: head, segment, apple, block, brick, man and candy. Every other copy
// of them (the sprite files, the palette glyphs) is made from these.
PicturePtr builtinPicture(Sprite sprite);

// True for the sprites that have a designed picture (all but fireball and explosion).
bool hasBuiltinPicture(Sprite sprite);

}  // namespace kiemurala
