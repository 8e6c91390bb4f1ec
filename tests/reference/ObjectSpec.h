#pragma once

#include <cstdint>
#include <string>

#include "model/Field.h"
#include "model/Kind.h"
#include "reference/ReferenceGame.h"

namespace kiemurala::reference {

// One field object described as plainly as the builders need it.
struct ObjectSpec {
    std::int32_t tag = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    PicturePtr picture;  // none: the object never got a picture
    bool autoSize = true;
    std::string name;
    bool visible = true;
    std::string helpKeyword;
};

inline ObjectId build(Field& field, const ObjectSpec& spec) {
    const ObjectId id = field.create();
    field.setTag(id, spec.tag);
    if (spec.picture) field.setPicture(id, spec.picture);
    if (spec.autoSize) field.setAutoSize(id);
    field.setPosition(id, {spec.left, spec.top});
    if (!spec.name.empty()) field.setName(id, spec.name);
    if (!spec.visible) field.setVisible(id, false);
    if (!spec.helpKeyword.empty()) field.setHelpKeyword(id, spec.helpKeyword);
    return id;
}

inline ReferenceObject* build(ReferenceGame& game, const ObjectSpec& spec) {
    ReferenceObject* object = game.create();
    game.setTag(object, spec.tag);
    if (spec.picture) game.setPicture(object, spec.picture);
    if (spec.autoSize) game.setAutoSize(object);
    game.setPosition(object, spec.left, spec.top);
    if (!spec.name.empty()) game.setName(object, spec.name);
    if (!spec.visible) game.setVisible(object, false);
    if (!spec.helpKeyword.empty()) game.setHelpKeyword(object, spec.helpKeyword);
    return object;
}

// Every object whose kind is not 1 goes, newest first, as clearing and loading do.
inline void removeFieldObjects(Field& field) {
    for (ObjectId id : field.idsNewestFirst())
        if (field.tag(id) != Kind::Segment) field.remove(id);
}

inline void removeFieldObjects(ReferenceGame& game) {
    const auto& list = game.Components();
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)]->Tag != Kind::Segment)
            game.freeObject(list[static_cast<std::size_t>(i)].get());
}

}  // namespace kiemurala::reference
