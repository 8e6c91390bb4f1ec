#pragma once

#include <cstdint>
#include <string>

#include "model/Field.h"
#include "model/Kind.h"
#include "reference/ReferenceGame.h"

namespace kiemurala::reference {

// One field object described as plainly as the builders need it.
struct ObjectPlan {
    std::int32_t tag = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    PicturePtr picture;  // none: the object never got a picture
    bool autoSize = true;
    std::string name;
    bool visible = true;
    std::string helpKeyword;
};

inline ObjectId build(Field& field, const ObjectPlan& plan) {
    const ObjectId id = field.create();
    field.setTag(id, plan.tag);
    if (plan.picture) field.setPicture(id, plan.picture);
    if (plan.autoSize) field.setAutoSize(id);
    field.setPosition(id, {plan.left, plan.top});
    if (!plan.name.empty()) field.setName(id, plan.name);
    if (!plan.visible) field.setVisible(id, false);
    if (!plan.helpKeyword.empty()) field.setHelpKeyword(id, plan.helpKeyword);
    return id;
}

inline ReferenceObject* build(ReferenceGame& game, const ObjectPlan& plan) {
    ReferenceObject* object = game.create();
    game.setTag(object, plan.tag);
    if (plan.picture) game.setPicture(object, plan.picture);
    if (plan.autoSize) game.setAutoSize(object);
    game.setPosition(object, plan.left, plan.top);
    if (!plan.name.empty()) game.setName(object, plan.name);
    if (!plan.visible) game.setVisible(object, false);
    if (!plan.helpKeyword.empty()) game.setHelpKeyword(object, plan.helpKeyword);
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
