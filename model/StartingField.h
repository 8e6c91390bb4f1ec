#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Field.h"
#include "model/Sprite.h"

namespace kiemurala {

struct StartingObject {
    std::string_view name;
    std::int32_t tag;
    std::int32_t x;
    std::int32_t y;
};

// The level on the field when the program starts: the three-segment worm
// first, then 61 objects, in creation order.
extern const std::array<StartingObject, 64> StartingFieldTable;

// The sprite whose designed picture an object of this kind shows ("Pala1" the head).
Sprite startingSprite(const StartingObject& object);

// Makes the starting field's objects, with their built-in pictures, in order.
void createStartingField(Field& field);

}  // namespace kiemurala
