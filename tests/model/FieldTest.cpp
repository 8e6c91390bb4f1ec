/*
 * Checks how Field keeps its objects and answers for them: the list in creation order, the lookup
 * by exact place, the size rule, the worm as a chain of names, and the search for an encircled
 * man. Most tests build a Field with the shared builders, change it through the setters or a worm
 * step, and then ask several queries that must agree on the result. A step moves many objects in
 * one call, so several tests ask the cells again after it. The two tests of the border rule need
 * no Field, as that rule is a plain function of place and size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "model/Field.h"
#include "model/Geometry.h"
#include "model/Kind.h"
#include "support/FieldBuilders.h"

namespace kiemurala {
namespace {

using testing::layWorm;
using testing::place;
using testing::placeSegment;

std::vector<ObjectId> oldestFirst(const Field& field) {
    std::vector<ObjectId> ids;
    field.forEach([&](const ObjectView& view) { ids.push_back(view.id); });
    return ids;
}

// ---- the object list -------------------------------------------------------

TEST(FieldObjects, KeepCreationOrderAndTheNewestIsLast) {
    Field field;
    const ObjectId apple = place(field, Kind::Apple, {50, 50});
    const ObjectId block = place(field, Kind::Block, {20, 20});
    const ObjectId man = place(field, Kind::Man, {400, 300});

    EXPECT_EQ(oldestFirst(field), (std::vector<ObjectId>{apple, block, man}));
    EXPECT_EQ(field.idsNewestFirst(), (std::vector<ObjectId>{man, block, apple}));

    // Freeing one closes the gap; an object made later is still the newest,
    // whatever its position or kind.
    field.remove(block);
    const ObjectId brick = place(field, Kind::Brick, {10, 10});
    EXPECT_EQ(field.idsNewestFirst(), (std::vector<ObjectId>{brick, man, apple}));
    EXPECT_FALSE(field.contains(block));
    EXPECT_EQ(field.size(), 3u);
}

TEST(FieldObjects, KindQueriesRunNewestFirst) {
    // a1 and a3 share a cell and a2 lies elsewhere, so the kind query must return all three by age
    // and the cell query only the outer two, in the same order.
    Field field;
    const ObjectId a1 = place(field, Kind::Apple, {10, 10});
    place(field, Kind::Block, {20, 10});
    const ObjectId a2 = place(field, Kind::Apple, {30, 10});
    const ObjectId a3 = place(field, Kind::Apple, {10, 10});

    EXPECT_EQ(field.ofKindNewestFirst(Kind::Apple), (std::vector<ObjectId>{a3, a2, a1}));
    EXPECT_EQ(field.countOfKind(Kind::Apple), 3u);
    EXPECT_EQ(field.atNewestFirst({10, 10}, Kind::Apple), (std::vector<ObjectId>{a3, a1}));
    EXPECT_TRUE(field.ofKindNewestFirst(Kind::Candy).empty());
}

TEST(FieldObjects, AWalkThatFreesAsItGoesVisitsEveryObjectOnce) {
    Field field;
    std::vector<ObjectId> made;
    for (int i = 0; i < 12; ++i) made.push_back(place(field, i % 3 == 0 ? Kind::Brick : Kind::Apple, {10 * i, 10}));

    // A multiset keeps repeats, so an object visited twice would show as well as one missed. The
    // list being walked must not change when remove() is called inside the loop.
    std::multiset<ObjectId> visited;
    for (ObjectId id : field.idsNewestFirst()) {
        ASSERT_TRUE(field.contains(id)) << "a freed object was visited";
        visited.insert(id);
        if (field.tag(id) == Kind::Brick) field.remove(id);
    }
    EXPECT_EQ(visited, (std::multiset<ObjectId>(made.begin(), made.end())));
    EXPECT_EQ(field.size(), 8u);
    EXPECT_EQ(field.countOfKind(Kind::Brick), 0u);

    // The same walk by kind: freeing every apple one after another.
    for (ObjectId id : field.ofKindNewestFirst(Kind::Apple)) field.remove(id);
    EXPECT_TRUE(field.empty());
}

// ---- cells -----------------------------------------------------------------

TEST(FieldCells, SameCellMeansEqualLeftAndTopWhateverTheSize) {
    // The three blocks differ in size alone: that of a picture, 105 when never sized, and 0 when
    // sized without a picture. The lookup must find all of them at (40, 20).
    Field field;
    const ObjectId sized = place(field, Kind::Block, {40, 20});
    const ObjectId unsized = field.create();  // 105 x 105, never sized to a picture
    field.setTag(unsized, Kind::Block);
    field.setPosition(unsized, {40, 20});
    const ObjectId empty = field.create();  // 0 x 0
    field.setAutoSize(empty);
    field.setTag(empty, Kind::Block);
    field.setPosition(empty, {40, 20});

    EXPECT_EQ(field.view(unsized).Width, 105);
    EXPECT_EQ(field.view(empty).Width, 0);
    EXPECT_EQ(field.atNewestFirst({40, 20}, Kind::Block), (std::vector<ObjectId>{empty, unsized, sized}));
    EXPECT_EQ(field.countAt({40, 20}, Kind::Block), 3u);

    // A 105 x 105 object covers many cells to the eye, but lies only on its own.
    for (Point covered : {Point{50, 20}, Point{40, 30}, Point{140, 120}})
        EXPECT_EQ(field.countAt(covered, Kind::Block), 0u) << covered.x << "," << covered.y;
}

TEST(FieldCells, AnObjectBetweenCellsLiesOnNoCell) {
    Field field;
    // Rounding 41 down to its cell would make this brick turn up at (40, 20). The lookup has to
    // compare the exact place instead.
    const ObjectId between = place(field, Kind::Brick, {41, 20});
    for (Point cell : {Point{40, 20}, Point{50, 20}, Point{40, 30}, Point{40, 10}})
        EXPECT_EQ(field.countAt(cell, Kind::Brick), 0u);
    // Only an object at exactly the same Left and Top shares its place.
    const ObjectId twin = place(field, Kind::Brick, {41, 20});
    EXPECT_EQ(field.atNewestFirst({41, 20}, Kind::Brick), (std::vector<ObjectId>{twin, between}));
    // Moving onto a cell makes it findable there, and nowhere else.
    field.setPosition(between, {40, 20});
    EXPECT_EQ(field.atNewestFirst({40, 20}, Kind::Brick), (std::vector<ObjectId>{between}));
    EXPECT_EQ(field.atNewestFirst({41, 20}, Kind::Brick), (std::vector<ObjectId>{twin}));
}

TEST(FieldCells, ObjectsFarOffTheFieldAreStillFoundAtTheirExactPlace) {
    Field field;
    // Doubling either number would already pass the 32-bit range, and no table of cells could
    // reach so far. Placing, asking and removing must still agree on the place.
    const Point far{-2'000'000'000, 2'000'000'000};
    const ObjectId id = place(field, Kind::Apple, far);
    EXPECT_EQ(field.atNewestFirst(far, Kind::Apple), (std::vector<ObjectId>{id}));
    field.remove(id);
    EXPECT_EQ(field.countAt(far, Kind::Apple), 0u);
}

TEST(FieldCells, ObjectsAndTheWormAreFoundAsTheyCrossTheRingAroundTheField) {
    // Across the border, onto the ring of cells around the field, and past it:
    // each place answers for what lies there and forgets what left it.
    const Point path[] = {{10, 10},   {0, 10},    {-10, 10},  {-10, -10}, {0, 0},    {660, 400}, {670, 410},
                          {680, 410}, {680, 420}, {670, 420}, {10, 410},  {10, 420}, {10, 400}};
    // No place comes twice in the path, so each count is exact. The two segments start on the same
    // place; from then on the head is on path[i] and the tail on path[i - 1]. A step may be of any
    // length: the fifth leads from (0, 0) to (660, 400).
    Field field;
    const ObjectId brick = place(field, Kind::Brick, path[0]);
    const std::vector<ObjectId> worm = layWorm(field, {path[0], path[0]});
    for (std::size_t i = 1; i < std::size(path); ++i) {
        const Point from = path[i - 1];
        const Point to = path[i];
        field.setPosition(brick, to);
        field.advanceWorm({to.x - from.x, to.y - from.y});
        EXPECT_EQ(field.atNewestFirst(to, Kind::Brick), (std::vector<ObjectId>{brick})) << "at " << i;
        EXPECT_EQ(field.countAt(to, Kind::Segment), 1u) << "at " << i;
        EXPECT_EQ(field.countAt(from, Kind::Brick), 0u) << "at " << i;
        EXPECT_EQ(field.countAt(from, Kind::Segment), 1u) << "the tail stays one step behind, at " << i;
        // Two steps on, both the brick and the tail have left, so nothing may remain there. At i =
        // 1 there is no such place yet.
        if (i >= 2) {
            EXPECT_FALSE(field.anyAt(path[i - 2])) << "at " << i;
        }
    }
    EXPECT_EQ(field.position(worm[0]), path[std::size(path) - 1]);
}

struct OutsideCase {
    std::int32_t left, top, width, height;
    bool outside;
};

// An object is inside as long as its far edge does not pass the border: 660 + 10 = 670 is inside,
// 661 + 10 = 671 is not, and 310 + 105 = 415 passes the bottom at 410. On the near side 10 is
// inside and 9 outside.
TEST(FieldCells, OutsideTheFieldIsAStrictTestWithTheObjectsOwnSize) {
    const OutsideCase cases[] = {
        {660, 400, 10, 10, false},  // the last cell
        {10, 10, 10, 10, false},    // the first cell
        {670, 20, 10, 10, true},    // right of the border
        {20, 410, 10, 10, true},    // below it
        {0, 20, 10, 10, true},      // left of it
        {20, 0, 10, 10, true},      // above it
        {0, 0, 10, 10, true},       // where a new object starts
        {9, 10, 10, 10, true},     {10, 9, 10, 10, true},   {661, 10, 10, 10, true},
        {10, 401, 10, 10, true},   {670, 410, 0, 0, false},  // without a size even the far corner is inside
        {10, 10, 105, 105, false},                           // a picture-less object still fits at the top left
        {600, 10, 105, 105, true},                           // but not near the right edge
        {10, 310, 105, 105, true},                           // nor near the bottom
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOutside(ReunaBounds, c.left, c.top, c.width, c.height), c.outside)
            << c.left << "," << c.top << " size " << c.width << "x" << c.height;
}

TEST(FieldCells, TheBorderTestDoesNotOverflowFarAway) {
    // Adding 10 gives 2147483650, three past the largest signed 32-bit number. A 32-bit sum would
    // overflow, which is undefined for signed numbers and could look like a place far to the left.
    const std::int32_t big = 2'147'483'640;
    EXPECT_TRUE(isOutside(ReunaBounds, big, 20, 10, 10));
    EXPECT_TRUE(isOutside(ReunaBounds, 20, big, 10, 10));
    EXPECT_TRUE(isOutside(ReunaBounds, -big, 20, 10, 10));
}

// ---- size without a picture ------------------------------------------------

TEST(FieldObjects, SizeFollowsThePictureOnlyOnceSizingIsOn) {
    const PicturePtr picture = testing::FakePort::pictureFor(Sprite::Apple);
    // The three flags stand for calls made in this order: picture, sizing, picture. One number
    // serves for width and height, as every expected size is square.
    struct Case {
        const char* what;
        bool pictureFirst, autoSize, pictureAfter;
        std::int32_t width;
    } const cases[] = {
        {"new object", false, false, false, 105},
        {"picture without sizing", true, false, false, 105},
        {"sizing without a picture", false, true, false, 0},
        {"sizing, then a picture", false, true, true, 10},
        {"a picture, then sizing", true, true, false, 10},
    };
    // A picture alone leaves the size at 105. Sizing makes it follow the picture, 0 without one,
    // and a picture set afterwards is followed too, so the order of the two calls does not matter
    // for the result.
    for (const auto& c : cases) {
        Field field;
        const ObjectId id = field.create();
        if (c.pictureFirst) field.setPicture(id, picture);
        if (c.autoSize) field.setAutoSize(id);
        if (c.pictureAfter) field.setPicture(id, picture);
        const ObjectView view = field.view(id);
        EXPECT_EQ(view.Width, c.width) << c.what;
        EXPECT_EQ(view.Height, c.width) << c.what;
        EXPECT_EQ(view.Left, 0) << c.what;
        EXPECT_EQ(view.Top, 0) << c.what;
        EXPECT_EQ(view.Tag, Kind::None) << c.what;
        EXPECT_TRUE(view.Visible) << c.what;
        EXPECT_TRUE(view.Name.empty()) << c.what;
        EXPECT_TRUE(view.HelpKeyword.empty()) << c.what;
    }
}

// ---- the head reference and the chain --------------------------------------

TEST(FieldWorm, TheHeadReferenceFollowsTheNamePala1) {
    Field field;
    const auto ids = layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    EXPECT_EQ(field.head(), ids[0]);

    // Freeing the head promotes nobody: the second segment keeps its name, and the field is
    // without a head until some object is named Pala1.
    field.remove(ids[0]);
    EXPECT_FALSE(field.head().has_value());
    EXPECT_FALSE(field.findByName("Pala1").has_value());
    EXPECT_EQ(field.findByName("Pala2"), ids[1]);

    const ObjectId newHead = field.create();
    field.setTag(newHead, Kind::Segment);
    EXPECT_FALSE(field.head().has_value()) << "a nameless segment is not the head";
    field.setPosition(newHead, {300, 300});
    field.setName(newHead, "Pala1");
    EXPECT_EQ(field.head(), newHead);
    EXPECT_EQ(field.position(*field.head()), (Point{300, 300}));
}

TEST(FieldWorm, NamesAreUniqueAmongObjects) {
    Field field;
    layWorm(field, {{40, 20}});
    const ObjectId other = field.create();
    field.setTag(other, Kind::Segment);
    // A refused name must leave the object as it was, still nameless. Which exception is thrown is
    // left open.
    EXPECT_ANY_THROW(field.setName(other, "Pala1"));
    EXPECT_TRUE(field.view(other).Name.empty());
}

TEST(FieldWorm, AStepPassesEveryPlaceDownTheChain) {
    // Each segment takes the place of the one ahead, and the head moves by the given offset. The
    // first step turns x 40, 30, 20 into 50, 40, 30 and leaves (20, 20) empty; the second goes
    // down and leaves (30, 20).
    Field field;
    layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    field.advanceWorm({10, 0});
    EXPECT_EQ(testing::wormCells(field, 3), (std::vector<Point>{{50, 20}, {40, 20}, {30, 20}}));
    field.advanceWorm({0, 10});
    EXPECT_EQ(testing::wormCells(field, 3), (std::vector<Point>{{50, 30}, {50, 20}, {40, 20}}));

    // The cells know where the segments are now.
    EXPECT_EQ(field.countAt({20, 20}, Kind::Segment), 0u);
    EXPECT_EQ(field.countAt({30, 20}, Kind::Segment), 0u);
    EXPECT_EQ(field.countAt({50, 30}, Kind::Segment), 1u);
    EXPECT_EQ(field.atNewestFirst({50, 20}, Kind::Segment), (std::vector<ObjectId>{*field.findByName("Pala2")}));
    EXPECT_EQ(field.chainLength(), 3u);
}

TEST(FieldWorm, ANewTailNamedNextJoinsTheChainAndTakesTheOldTailsCellAtTheStep) {
    Field field;
    layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    // Made as growth makes it: kind, picture and name first; it still lies at (0, 0).
    const ObjectId grown = field.create();
    field.setTag(grown, Kind::Segment);
    field.setPicture(grown, testing::FakePort::pictureFor(Sprite::Segment));
    field.setAutoSize(grown);
    field.setName(grown, "Pala4");
    EXPECT_EQ(field.chainLength(), 4u);
    EXPECT_EQ(field.countAt({0, 0}, Kind::Segment), 1u);

    // The fourth segment takes (20, 20) from the third as if it had followed all along. Where it
    // lay before plays no part, and that place is left empty.
    field.advanceWorm({10, 0});
    EXPECT_EQ(testing::wormCells(field, 4), (std::vector<Point>{{50, 20}, {40, 20}, {30, 20}, {20, 20}}));
    EXPECT_EQ(field.countAt({0, 0}, Kind::Segment), 0u);
    EXPECT_EQ(field.countAt({20, 20}, Kind::Segment), 1u);
    EXPECT_EQ(field.view(grown).Width, 10);
}

TEST(FieldWorm, ANameThatSkipsANumberDoesNotJoinTheChain) {
    Field field;
    layWorm(field, {{40, 20}, {30, 20}});
    // There is no Pala3, so the chain ends at 2 and the step passes this segment by. Membership
    // goes by unbroken numbers, not by kind.
    const ObjectId stray = placeSegment(field, 4, {200, 200});
    EXPECT_EQ(field.chainLength(), 2u);
    field.advanceWorm({10, 0});
    EXPECT_EQ(field.position(stray), (Point{200, 200}));
    // It is a segment all the same: it lies on its cell like one.
    EXPECT_EQ(field.countAt({200, 200}, Kind::Segment), 1u);
}

TEST(FieldWorm, FreeingTheWormFromTheNewestEndLeavesNoSegmentAnywhere) {
    Field field;
    layWorm(field, {{40, 20}, {30, 20}, {20, 20}, {20, 30}});
    const ObjectId apple = place(field, Kind::Apple, {20, 20});
    // The apple shares (20, 20) with the third segment, so removal has to go by object and not
    // clear the cell.
    for (ObjectId id : field.ofKindNewestFirst(Kind::Segment)) field.remove(id);
    EXPECT_EQ(field.chainLength(), 0u);
    EXPECT_FALSE(field.head().has_value());
    for (Point p : {Point{40, 20}, Point{30, 20}, Point{20, 20}, Point{20, 30}})
        EXPECT_EQ(field.countAt(p, Kind::Segment), 0u);
    EXPECT_EQ(field.idsNewestFirst(), (std::vector<ObjectId>{apple}));
    // A new worm can be laid again.
    layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    // The second worm uses the names Pala1 to Pala3 again, which works only if removal gave them
    // up, as names are unique.
    EXPECT_EQ(field.chainLength(), 3u);
    EXPECT_EQ(field.countAt({20, 20}, Kind::Segment), 1u);
}

// ---- the encircled man ------------------------------------------------------

constexpr Point ManCell{100, 100};

// The order is that of NeighbourOffsets. The tests count on eight distinct places, with the man's
// own cell not among them.
std::vector<Point> ringAround(Point man) {
    std::vector<Point> ring;
    for (Point offset : NeighbourOffsets) ring.push_back(man + offset);
    return ring;
}

TEST(FieldEncircling, AllEightNeighboursMustHoldASegment) {
    const auto ring = ringAround(ManCell);
    // Each neighbour in turn is the one left out, in a fresh field, so a check that skipped any
    // single cell would fail for it. The last segment comes after the man, so the answer must
    // change when a segment arrives.
    for (std::size_t missing = 0; missing < ring.size(); ++missing) {
        Field field;
        const ObjectId man = place(field, Kind::Man, ManCell);
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (i != missing) place(field, Kind::Segment, ring[i]);
        EXPECT_FALSE(field.newestEncircledMan().has_value()) << "seven of eight, missing " << missing;
        place(field, Kind::Segment, ring[missing]);
        EXPECT_EQ(field.newestEncircledMan(), man) << "eight of eight, last " << missing;
    }
}

TEST(FieldEncircling, OnlySegmentsCountAndOnlyOnTheExactNeighbourCells) {
    Field field;
    place(field, Kind::Man, ManCell);
    const auto ring = ringAround(ManCell);
    // Seven neighbours are taken. At the eighth come objects of other kinds and a segment one
    // pixel off, and one more segment lies on the man's own cell; none of these may close the
    // ring.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) place(field, Kind::Segment, ring[i]);
    const Point last = ring.back();
    for (std::int32_t kind : {Kind::Apple, Kind::Block, Kind::Brick, Kind::Man, Kind::Fireball, Kind::None})
        place(field, kind, last);
    place(field, Kind::Segment, {last.x + 1, last.y});
    place(field, Kind::Segment, ManCell);  // on the man himself
    EXPECT_FALSE(field.newestEncircledMan().has_value());
}

TEST(FieldEncircling, TheNewestOfTwoEncircledMenIsTheOne) {
    Field field;
    const ObjectId left = place(field, Kind::Man, {100, 100});
    // A block of 5 x 3 cells without its two centres: 13 segments, with the column at x 110
    // serving both rings. The second centre is still empty at first, so the left man is found
    // alone.
    for (std::int32_t x = 90; x <= 130; x += 10)
        for (std::int32_t y = 90; y <= 110; y += 10)
            if (!(y == 100 && (x == 100 || x == 120))) place(field, Kind::Segment, {x, y});
    EXPECT_EQ(field.newestEncircledMan(), left);
    const ObjectId right = place(field, Kind::Man, {120, 100});
    EXPECT_EQ(field.newestEncircledMan(), right);
    field.remove(right);
    EXPECT_EQ(field.newestEncircledMan(), left);
    field.remove(left);
    EXPECT_FALSE(field.newestEncircledMan().has_value());
}

TEST(FieldEncircling, MenAddedMovedOrRetaggedInsideARingAreSeen) {
    // The ring is whole before any man is there, so looking only when a segment arrives would not
    // do. The answer must also change when a man is placed, moved or made by a change of kind.
    Field field;
    for (Point p : ringAround(ManCell)) place(field, Kind::Segment, p);
    EXPECT_FALSE(field.newestEncircledMan().has_value());

    // Placed into a finished ring.
    const ObjectId man = place(field, Kind::Man, ManCell);
    EXPECT_EQ(field.newestEncircledMan(), man);
    // Moved out of it and back.
    field.setPosition(man, {300, 300});
    EXPECT_FALSE(field.newestEncircledMan().has_value());
    field.setPosition(man, ManCell);
    EXPECT_EQ(field.newestEncircledMan(), man);
    // An object that becomes a man inside the ring is one.
    field.remove(man);
    const ObjectId later = field.create();
    field.setPosition(later, ManCell);
    EXPECT_FALSE(field.newestEncircledMan().has_value());
    field.setTag(later, Kind::Man);
    EXPECT_EQ(field.newestEncircledMan(), later);
}

TEST(FieldEncircling, StackedSegmentsKeepACellTakenUntilTheLastLeaves) {
    Field field;
    const ObjectId man = place(field, Kind::Man, ManCell);
    const auto ring = ringAround(ManCell);
    std::vector<ObjectId> segments;
    for (Point p : ring) segments.push_back(place(field, Kind::Segment, p));
    // ring[0] now holds three segments, and each leaves in another way: by removal, by a move and
    // by a change of kind. A plain yes or no per cell would be cleared by the first; the cell must
    // stay taken until the last has gone.
    const ObjectId second = place(field, Kind::Segment, ring[0]);
    const ObjectId third = place(field, Kind::Segment, ring[0]);

    field.remove(segments[0]);
    EXPECT_EQ(field.newestEncircledMan(), man);
    field.setPosition(second, {300, 300});
    EXPECT_EQ(field.newestEncircledMan(), man);
    field.setTag(third, Kind::Apple);  // no longer a segment
    EXPECT_FALSE(field.newestEncircledMan().has_value());
}

TEST(FieldEncircling, TheWormsOwnSegmentsCountAndFollowItsSteps) {
    Field field;
    const ObjectId man = place(field, Kind::Man, ManCell);
    // Head on the left neighbour, the body going round the man clockwise from below.
    layWorm(field,
            {{90, 100}, {90, 110}, {100, 110}, {110, 110}, {110, 100}, {110, 90}, {100, 90}, {90, 90}, {80, 90}});
    EXPECT_EQ(field.newestEncircledMan(), man);

    // Stepping away drops the ninth segment's cell, which is not a neighbour.
    field.advanceWorm({-10, 0});
    // Segments 2 to 9 now stand where 1 to 8 stood, the ninth on (90, 90), so the ring is whole
    // though the head has left it.
    EXPECT_EQ(field.newestEncircledMan(), man);
    // The next step takes the segment off (90, 90).
    field.advanceWorm({-10, 0});
    EXPECT_FALSE(field.newestEncircledMan().has_value());

    // Segments stacked by the chain count once the tail and another share a cell.
    Field stacked;
    const ObjectId man2 = place(stacked, Kind::Man, ManCell);
    auto cells = ringAround(ManCell);
    cells.push_back(cells.front());
    // Nine segments on eight cells, the head and the ninth together on the first. After the step
    // segments 2 to 9 hold the eight cells, one each.
    layWorm(stacked, cells);
    EXPECT_EQ(stacked.newestEncircledMan(), man2);
    // Head and tail share the first neighbour. The step empties neither cell of
    // the ring: the tail's place goes, but the second segment takes the head's.
    stacked.advanceWorm({0, -100});
    EXPECT_EQ(stacked.newestEncircledMan(), man2);
}

TEST(FieldEncircling, AStepTakenBackLeavesTheCellsAndTheMenAsTheyWere) {
    Field field;
    const ObjectId man = place(field, Kind::Man, ManCell);
    const std::vector<Point> body{{90, 100}, {90, 110}, {100, 110}, {110, 110}, {110, 100},
                                  {110, 90}, {100, 90}, {90, 90},   {80, 90}};
    layWorm(field, body);
    // Two steps away break the ring; taking both back closes it again.
    field.advanceWorm({-10, 0});
    field.advanceWorm({-10, 0});
    ASSERT_FALSE(field.newestEncircledMan().has_value());
    // The argument is the place the last segment goes back to; every other segment takes the place
    // of the one behind it. Places are handed back in reverse: the second step emptied (90, 90),
    // the first (80, 90).
    field.retreatWorm({90, 90});
    field.retreatWorm({80, 90});
    EXPECT_EQ(testing::wormCells(field, 9), body);
    EXPECT_EQ(field.newestEncircledMan(), man);
    for (Point p : {Point{80, 100}, Point{70, 100}}) EXPECT_EQ(field.countAt(p, Kind::Segment), 0u);
    for (Point p : body) EXPECT_EQ(field.countAt(p, Kind::Segment), 1u);
    // The chain is numbered from 1 with the head first, the list from 0. Each place is asked both
    // by chain number and through the object's id, as the two answers must agree after the steps
    // are taken back.
    for (std::size_t k = 1; k <= body.size(); ++k) {
        EXPECT_EQ(field.chainPosition(k), body[k - 1]);
        EXPECT_EQ(field.position(field.chainId(k)), body[k - 1]);
    }
}

}  // namespace
}  // namespace kiemurala
