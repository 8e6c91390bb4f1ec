// Bringing a removed object back under its old id, as undo does.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "model/Field.h"
#include "model/Kind.h"
#include "support/FieldBuilders.h"

namespace kiemurala {
namespace {

TEST(FieldRestore, PutsTheObjectBackInItsPlaceInCreationOrder) {
    Field field;
    const ObjectId apple = testing::place(field, Kind::Apple, {50, 50});
    const ObjectId man = testing::place(field, Kind::Man, {60, 50});
    const ObjectId brick = testing::place(field, Kind::Brick, {50, 50});
    field.remove(man);
    field.remove(apple);

    field.restore(apple);
    // As new: kind 0 at (0, 0), shown, no picture; then set up like any other.
    EXPECT_EQ(field.tag(apple), Kind::None);
    EXPECT_EQ(field.position(apple), (Point{0, 0}));
    field.setTag(apple, Kind::Apple);
    field.setPosition(apple, {50, 50});
    field.restore(man);
    field.setTag(man, Kind::Man);
    field.setPosition(man, {60, 50});

    EXPECT_EQ(field.idsNewestFirst(), (std::vector<ObjectId>{brick, man, apple}));
    // The cell answers newest first, as before the removal.
    EXPECT_EQ(field.atNewestFirst({50, 50}, Kind::Apple), (std::vector<ObjectId>{apple}));
    EXPECT_TRUE(field.anyAt({60, 50}));
    EXPECT_EQ(field.ofKindNewestFirst(Kind::Man), (std::vector<ObjectId>{man}));
    // New objects still come after everything.
    EXPECT_GT(field.create(), brick);
}

TEST(FieldRestore, RefusesAnIdInUseOrNeverGiven) {
    Field field;
    const ObjectId apple = testing::place(field, Kind::Apple, {50, 50});
    EXPECT_THROW(field.restore(apple), std::invalid_argument);
    EXPECT_THROW(field.restore(apple + 1), std::invalid_argument);
    EXPECT_THROW(field.restore(0), std::invalid_argument);
    EXPECT_EQ(field.size(), 1u);
}

}  // namespace
}  // namespace kiemurala
