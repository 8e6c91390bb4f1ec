/*
 * Builds the opening level from a fixed table, each row becoming one field object in table order.
 * A row's tag picks its sprite through spriteOfKind, except for the worm's head, which is picked
 * by name. The pictures come from builtinPicture and not from the port's readSprite. Nothing is
 * removed first, so objects already on the field stay beside the new ones.
 */
#include "model/StartingField.h"

#include <string>

#include "model/BuiltinPictures.h"
#include "model/Kind.h"

namespace kiemurala {

// clang-format off
const std::array<StartingObject, 64> StartingFieldTable{{
    {"Pala1", 1, 40, 20},  {"Pala2", 1, 30, 20},  {"Pala3", 1, 20, 20},  {"", 3, 130, 80},   {"", 3, 140, 80},
    {"", 3, 120, 90},      {"", 3, 120, 100},     {"", 3, 120, 110},     {"", 3, 130, 120},  {"", 3, 140, 120},
    {"", 3, 170, 80},      {"", 3, 180, 80},      {"", 3, 190, 90},      {"", 3, 190, 100},  {"", 3, 190, 110},
    {"", 3, 180, 120},     {"", 3, 170, 120},     {"", 4, 150, 80},      {"", 4, 160, 80},   {"", 4, 150, 120},
    {"", 4, 160, 120},     {"", 2, 140, 90},      {"", 2, 140, 100},     {"", 2, 170, 110},  {"", 2, 170, 100},
    {"", 7, 240, 160},     {"", 7, 260, 160},     {"", 7, 280, 160},     {"", 4, 250, 160},  {"", 4, 270, 160},
    {"", 3, 240, 180},     {"", 3, 240, 190},     {"", 3, 250, 200},     {"", 3, 260, 200},  {"", 3, 270, 200},
    {"", 3, 280, 190},     {"", 3, 280, 180},     {"", 2, 280, 170},     {"", 2, 240, 170},  {"", 8, 260, 180},
    {"", 2, 120, 270},     {"", 2, 360, 110},     {"", 2, 180, 300},     {"", 2, 260, 80},   {"", 2, 140, 180},
    {"", 4, 130, 270},     {"", 4, 120, 260},     {"", 4, 260, 70},      {"", 7, 390, 210},  {"", 7, 390, 240},
    {"", 7, 390, 270},     {"", 7, 420, 270},     {"", 7, 420, 210},     {"", 7, 450, 270},  {"", 7, 450, 240},
    {"", 7, 450, 210},     {"", 8, 420, 240},     {"", 4, 410, 250},     {"", 4, 430, 250},  {"", 4, 430, 230},
    {"", 4, 410, 230},     {"", 2, 310, 300},     {"", 2, 460, 220},     {"", 2, 410, 240},
}};
// clang-format on

Sprite startingSprite(const StartingObject& object) {
    // The three worm rows share tag 1, which maps to the body sprite, so only the name tells the
    // head apart. The candy stands in for a tag without a sprite, such as 0; the table's own tags
    // (1, 2, 3, 4, 7 and 8) have one each.
    return object.name == "Pala1" ? Sprite::Head : spriteOfKind(object.tag).value_or(Sprite::Candy);
}

void createStartingField(Field& field) {
    for (const StartingObject& object : StartingFieldTable) {
        const ObjectId id = field.create();
        field.setTag(id, object.tag);
        field.setPicture(id, builtinPicture(startingSprite(object)));
        field.setAutoSize(id);
        field.setPosition(id, {object.x, object.y});
        if (!object.name.empty()) field.setName(id, std::string(object.name));
    }
}

}  // namespace kiemurala
