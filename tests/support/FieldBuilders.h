#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/Field.h"
#include "model/Kind.h"
#include "support/FakePort.h"

namespace kiemurala {
// Readable positions in test failures.
inline void PrintTo(Point p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace kiemurala

namespace kiemurala::testing {

// A 10 x 10 object of a kind at a position, made as the editor makes one.
inline ObjectId place(Field& field, std::int32_t kind, Point at) {
    const ObjectId id = field.create();
    if (const auto sprite = spriteOfKind(kind)) field.setPicture(id, FakePort::pictureFor(*sprite));
    field.setAutoSize(id);
    field.setTag(id, kind);
    field.setPosition(id, at);
    return id;
}

// A fireball in flight, as the fire key leaves one.
inline ObjectId placeFireball(Field& field, Point at, std::string direction) {
    const ObjectId id = place(field, Kind::Fireball, at);
    field.setHelpKeyword(id, std::move(direction));
    return id;
}

// A segment named "Pala" followed by `number`.
inline ObjectId placeSegment(Field& field, int number, Point at) {
    const ObjectId id = field.create();
    field.setTag(id, Kind::Segment);
    field.setPicture(id, FakePort::pictureFor(number == 1 ? Sprite::Head : Sprite::Segment));
    field.setAutoSize(id);
    field.setPosition(id, at);
    field.setName(id, "Pala" + std::to_string(number));
    return id;
}

// A worm "Pala1".."PalaN" on the given cells, head first. Returns the ids, head first.
inline std::vector<ObjectId> layWorm(Field& field, const std::vector<Point>& cells) {
    std::vector<ObjectId> ids;
    for (std::size_t k = 0; k < cells.size(); ++k)
        ids.push_back(placeSegment(field, static_cast<int>(k + 1), cells[k]));
    return ids;
}

inline Point positionOf(const Field& field, std::string_view name) {
    const auto id = field.findByName(name);
    return id ? field.position(*id) : Point{-1, -1};
}

// Where the worm's segments lie, head first, found by name.
inline std::vector<Point> wormCells(const Field& field, int length) {
    std::vector<Point> cells;
    for (int k = 1; k <= length; ++k) cells.push_back(positionOf(field, "Pala" + std::to_string(k)));
    return cells;
}

}  // namespace kiemurala::testing
