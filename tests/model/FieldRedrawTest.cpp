// What the field notes for the window to draw again, and which changes move
// the revision that the field check follows. A small software painter draws
// the field as the window does (every shown picture at its place, oldest first,
// its bottom-left colour left out) and holds a picture drawn again only where
// the field said against one drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/Field.h"
#include "model/Geometry.h"
#include "model/Kind.h"
#include "support/FieldBuilders.h"

namespace kiemurala {
namespace {

using testing::layWorm;
using testing::place;

// A picture of its own: random colours, about a third of them its transparent one.
PicturePtr patterned(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(static_cast<std::size_t>(width * height));
    const Rgb transparent{1, 2, 3};
    // Blue is 200 in the random colours and 3 in the transparent one, so no opaque pixel can turn
    // transparent by chance.
    for (Rgb& pixel : picture->pixels)
        pixel = random() % 3 == 0 ? transparent
                                  : Rgb{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), 200};
    // The painter takes the transparent colour from the bottom-left pixel, so it must be there.
    // Rows run from the top: a 14 x 6 picture has it at 5 * 14 = 70. A picture without pixels has
    // no element to write.
    if (width > 0 && height > 0) picture->pixels[static_cast<std::size_t>((height - 1) * width)] = transparent;
    return picture;
}

// The same pixels in a picture of their own, as each reading of a sprite file gives.
PicturePtr copyOf(const PicturePtr& picture) {
    // The pixels are equal but the pointer is not. A field that compared only pointers would take
    // every segment of the worm for a new look.
    return std::make_shared<Picture>(*picture);
}

// What the window shows of x -20 .. 700, y -20 .. 440: a colour per pixel, 0 the window's own.
class Screen {
public:
    // The first pixel stands for (-20, -20), so (x, y) is kept at (y + 20) * 720 + (x + 20); (0,
    // 0) is at 14420.
    static constexpr int Left = -20, Top = -20, Width = 720, Height = 460;

    // Everything, as a full repaint draws it.
    void drawAll(const Field& field) {
        std::fill(pixels_.begin(), pixels_.end(), 0u);
        field.forEach([&](const ObjectView& object) { draw(object, false); });
    }

    // Only the areas, with the objects the field says are drawn there, as a partial repaint does.
    void drawAgain(const Field& field, const std::vector<Rect>& areas) {
        // Clears and marks all the areas first, then paints the objects that meet them in one
        // pass. Painting area by area could put an older object that spans two areas back over a
        // newer one that lies in the first alone.
        std::vector<ObjectId> ids;
        for (const Rect& area : areas) {
            forEachPixel(area, [&](std::size_t at) {
                // Only marked pixels may be painted, so an object reaching out of the areas
                // changes nothing beyond them. Otherwise it could paint over a place the field
                // failed to note and hide the mistake.
                clip_[at] = 1;
                pixels_[at] = 0;
            });
            const std::vector<ObjectId> there = field.drawnIn(area);
            ids.insert(ids.end(), there.begin(), there.end());
        }
        // Ids grow in creation order, so sorting gives oldest first across all the areas. It also
        // puts an object listed for two areas side by side, which unique needs.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (ObjectId id : ids) draw(field.view(id), true);
        for (const Rect& area : areas) forEachPixel(area, [&](std::size_t at) { clip_[at] = 0; });
    }

    // The first pixel that differs, if any.
    std::optional<Point> firstDifference(const Screen& other) const {
        // Both screens have the same number of pixels, so reaching the end means they are equal.
        // Otherwise the index becomes a place again: 14425 is column 25, row 20, that is (5, 0).
        const auto [mine, theirs] = std::mismatch(pixels_.begin(), pixels_.end(), other.pixels_.begin());
        if (mine == pixels_.end()) return std::nullopt;
        const auto at = static_cast<std::int32_t>(mine - pixels_.begin());
        return Point{at % Width + Left, at / Width + Top};
    }

private:
    template <class Fn>
    static void forEachPixel(const Rect& area, Fn&& fn) {
        // Cuts the area to the screen, right and bottom edges excluded: left -25 with width 10
        // gives x from -20 to -16. The sums are 64-bit because a far object's left plus width can
        // pass the 32-bit range. An area off the screen leaves the loops empty.
        const std::int64_t x0 = std::max<std::int64_t>(area.left, Left);
        const std::int64_t y0 = std::max<std::int64_t>(area.top, Top);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{area.left} + area.width, Left + Width);
        const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{area.top} + area.height, Top + Height);
        for (std::int64_t y = y0; y < y1; ++y)
            for (std::int64_t x = x0; x < x1; ++x) fn(static_cast<std::size_t>((y - Top) * Width + (x - Left)));
    }

    void draw(const ObjectView& object, bool clipped) {
        const PicturePtr& picture = *object.picture;
        if (!object.Visible || !picture || picture->width == 0 || picture->height == 0) return;
        const Rgb transparent = picture->transparentColour();
        forEachPixel({object.Left, object.Top, picture->width, picture->height}, [&](std::size_t at) {
            if (clipped && clip_[at] == 0) return;
            const auto x = static_cast<int>(static_cast<std::int64_t>(at % Width) + Left - object.Left);
            const auto y = static_cast<int>(static_cast<std::int64_t>(at / Width) + Top - object.Top);
            const Rgb c = picture->at(x, y);
            // One is added so that opaque black, packed as 0, is not taken for the window's own 0.
            // The colour {1, 2, 200} becomes 66248 + 1 = 66249.
            if (!(c == transparent)) pixels_[at] = (std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b) + 1;
        });
    }

    std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(static_cast<std::size_t>(Width * Height), 0u);
    std::vector<std::uint8_t> clip_ = std::vector<std::uint8_t>(static_cast<std::size_t>(Width * Height), 0);
};

// Random changes of every kind the rules and the editor make, most of them
// where the worm is: it crawls, turns, grows and crosses itself over objects
// older and newer than its segments. One seed in three also uses the pictures
// of a custom asset folder (larger or smaller than a cell, or empty) and
// places between cells.
class RandomChanges {
public:
    // Seeds 3, 6, 9 and so on turn the odd pictures and places on; the others keep to whole cells
    // and 10 x 10 pictures.
    explicit RandomChanges(std::uint32_t seed) : random_(seed), oddOnes_(seed % 3 == 0) {
        for (std::uint32_t i = 0; i < 6; ++i) regular_.push_back(patterned(10, 10, seed * 31 + i));
        odd_ = {patterned(14, 6, seed + 100), patterned(5, 5, seed + 101), patterned(10, 23, seed + 102),
                patterned(0, 0, seed + 103)};
        head_ = patterned(10, 10, seed + 200);
        body_ = patterned(10, 10, seed + 201);
    }

    void setUp(Field& field) {
        layWorm(field);
        for (int n = pick(0, 40); n > 0; --n) make(field, pickKind(), picture(), position(field));
    }

    // One change; `what` says which, for failure messages.
    void apply(Field& field, std::string& what) {
        // Of the sixteen numbers five are a step, three make an object, two grow the worm and six
        // do one other change each. If no object is found, nothing changes and `what` keeps the
        // caller's text.
        switch (pick(0, 15)) {
            case 0:
            case 1:
            case 2:
                what = "make";
                make(field, pickKind(), picture(), position(field));
                break;
            case 3:
                if (const auto id = anyObject(field)) {
                    what = "remove";
                    removed_.push_back(*id);
                    field.remove(*id);
                }
                break;
            case 4:
                if (const auto id = anyObject(field)) {
                    what = "move";
                    field.setPosition(*id, position(field));
                }
                break;
            case 5:
                if (const auto id = anyObject(field)) {
                    what = "show or hide";
                    field.setVisible(*id, !field.view(*id).Visible);
                }
                break;
            case 6:
                if (const auto id = anyObject(field)) {
                    what = "picture";
                    field.setPicture(*id, picture());
                }
                break;
            case 7:
                if (const auto id = anyObject(field)) {
                    what = "kind";
                    field.setTag(*id, pickKind());
                }
                break;
            case 8:
                // A restored object has no kind or picture and lies at (0, 0), so it is set up
                // again, here with new random values. The id must leave the list afterwards:
                // restoring it a second time while in use would throw.
                if (removed_.empty()) break;
                what = "restore";
                field.restore(removed_.back());
                field.setPicture(removed_.back(), picture());
                field.setTag(removed_.back(), pickKind());
                field.setPosition(removed_.back(), position(field));
                removed_.pop_back();
                break;
            case 9:
            case 10:
                what = "grow";
                {
                    // The new segment is made at (0, 0) and joined by its name; the next step
                    // brings it to the tail. One in ten takes a picture at random, so the segments
                    // do not always look alike.
                    const ObjectId id = make(field, Kind::Segment, pick(0, 9) == 0 ? picture() : copyOf(body_), {0, 0});
                    const std::string name = "Pala" + std::to_string(field.chainLength() + 1);
                    if (!field.findByName(name)) field.setName(id, name);
                }
                break;
            default:
                what = "step";
                if (field.chainLength() == 0) layWorm(field);
                // One step in four draws a new heading. While x is 0 the next line draws up or
                // down again on every step, so the worm may turn straight back and lie on itself.
                if (pick(0, 3) == 0) heading_ = Point{10 * pick(-1, 1), 0};
                if (heading_.x == 0) heading_.y = pick(0, 1) == 0 ? -10 : 10;
                // A step of 3 pixels stays the heading until another is drawn and carries the worm
                // between cells. A heading of {0, 0} does not last, because an x of 0 gets up or
                // down at the next step.
                if (oddOnes_ && pick(0, 19) == 0) heading_ = pick(0, 1) == 0 ? Point{0, 0} : Point{3, 0};
                field.advanceWorm(heading_);
                break;
        }
    }

    // A rectangle of the window, from one pixel to far more than the window.
    Rect area() {
        const int size = pick(0, 3) == 0 ? pick(100, 900) : pick(1, 30);
        return {pick(-60, 700), pick(-60, 470), size, pick(1, size)};
    }

private:
    // Both ends can come up. The standard leaves the distribution's method and the order in which
    // call arguments are evaluated open, so a failing seed repeats with the same build but may
    // play out differently with another compiler or library.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::int32_t pickKind() {
        static constexpr std::int32_t Kinds[] = {Kind::Apple, Kind::Block,     Kind::Brick,         Kind::Man,
                                                 Kind::Candy, Kind::Fireball,  Kind::Explosion,     Kind::None,
                                                 Kind::Candy, Kind::Explosion, Kind::SpentFireball, Kind::Segment};
        return Kinds[pick(0, 11)];
    }

    PicturePtr picture() {
        if (oddOnes_ && pick(0, 5) == 0) return odd_[static_cast<std::size_t>(pick(0, 3))];
        return regular_[static_cast<std::size_t>(pick(0, 5))];
    }

    // On one of the worm's cells, near its head, or anywhere on or just off the field.
    Point position(const Field& field) {
        // The cells run from (10, 10) to (660, 400), so this range reaches two cells past each
        // edge. With no worm to aim at, the place drawn here stands.
        Point p{10 * pick(-1, 68), 10 * pick(-1, 42)};
        const int where = pick(0, 9);
        if (where < 3 && field.chainLength() > 0) {
            p = field.position(
                *field.findByName("Pala" + std::to_string(pick(1, static_cast<int>(field.chainLength())))));
        } else if (where < 6 && field.head()) {
            p = field.position(*field.head()) + Point{10 * pick(-3, 3), 10 * pick(-3, 3)};
        }
        if (oddOnes_ && pick(0, 7) == 0) p.x += pick(1, 9);
        if (oddOnes_ && pick(0, 7) == 0) p.y += pick(1, 9);
        return p;
    }

    // Mostly an object that is not one of the worm's segments.
    std::optional<ObjectId> anyObject(const Field& field) {
        const std::vector<ObjectId> ids = field.idsNewestFirst();
        // Ten tries, each refusing a named object nine times in ten. The list is checked for being
        // empty before the pick, which would otherwise be asked for a number from 0 to -1.
        for (int attempt = 0; attempt < 10 && !ids.empty(); ++attempt) {
            const ObjectId id = ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
            if (field.view(id).Name.empty() || pick(0, 9) == 0) return id;
        }
        return std::nullopt;
    }

    // A fresh worm "Pala1".."PalaN" across a row; names left on other objects are taken back.
    void layWorm(Field& field) {
        const int length = pick(1, 14);
        const int row = pick(2, 39);
        for (int k = 1; k <= length; ++k) {
            const std::string name = "Pala" + std::to_string(k);
            // Names are unique and setName throws on a taken one, so the old holder is made
            // nameless first. It stays on the field as a stray object.
            if (const auto holder = field.findByName(name)) field.setName(*holder, "");
            const ObjectId id =
                make(field, Kind::Segment, k == 1 ? copyOf(head_) : copyOf(body_), {10 * (30 - k), 10 * row});
            field.setName(id, name);
        }
        heading_ = {10, 0};
    }

    ObjectId make(Field& field, std::int32_t kind, PicturePtr picture, Point at) {
        const ObjectId id = field.create();
        field.setPicture(id, std::move(picture));
        field.setAutoSize(id);
        field.setTag(id, kind);
        field.setPosition(id, at);
        return id;
    }

    std::mt19937 random_;
    bool oddOnes_;
    std::vector<PicturePtr> regular_, odd_;
    PicturePtr head_, body_;
    std::vector<ObjectId> removed_;
    Point heading_{10, 0};
};

// The shown screen is repaired from change to change and drawn whole only when the field asks for
// it, so a place the field failed to note keeps its old pixels and differs from the whole drawing.
// Tracking starts after setUp, and the screen is drawn before the first change.
TEST(FieldRedraws, DrawingAgainWhereTheFieldSaysGivesTheSamePixelsAsDrawingEverything) {
    int partial = 0, everything = 0;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Field field;
        RandomChanges changes(seed);
        changes.setUp(field);
        field.trackRedraws(true);
        Screen shown, whole;
        shown.drawAll(field);
        for (int change = 0; change < 150; ++change) {
            std::string what = "nothing";
            changes.apply(field, what);
            Field::Redraws redraws = field.takeRedraws();
            if (redraws.everything) {
                shown.drawAll(field);
                ++everything;
            } else {
                shown.drawAgain(field, redraws.areas);
                ++partial;
            }
            whole.drawAll(field);
            const auto differs = shown.firstDifference(whole);
            ASSERT_FALSE(differs) << "seed " << seed << ", change " << change << " (" << what << "): pixel "
                                  << differs->x << ", " << differs->y;
        }
    }
    // A field that always answered everything would pass the loop above. Of the 24 * 150 = 3600
    // changes, more than 3000 must have been repaired by areas.
    EXPECT_GT(partial, 3000);
}

// The expected list comes from a plain walk over all objects, and the comparison includes the
// order. Tracking is not turned on here, since drawnIn must answer without it.
TEST(FieldRedraws, TheObjectsDrawnInAnAreaAreThoseWhosePictureMeetsItOldestFirst) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Field field;
        RandomChanges changes(seed);
        changes.setUp(field);
        for (int change = 0; change < 200; ++change) {
            std::string what;
            changes.apply(field, what);
            const Rect area = changes.area();
            std::vector<ObjectId> expected;
            field.forEach([&](const ObjectView& object) {
                if (!object.Visible || !*object.picture || (*object.picture)->width == 0 ||
                    (*object.picture)->height == 0)
                    return;
                const std::int64_t right = std::int64_t{object.Left} + (*object.picture)->width;
                const std::int64_t bottom = std::int64_t{object.Top} + (*object.picture)->height;
                // Edges that merely touch do not meet: a picture 10 wide at Left 10 ends at 20 and
                // is not in an area that begins at 20. The picture's size counts, not the object's
                // Width.
                if (object.Left < std::int64_t{area.left} + area.width && area.left < right &&
                    object.Top < std::int64_t{area.top} + area.height && area.top < bottom)
                    expected.push_back(object.id);
            });
            ASSERT_EQ(field.drawnIn(area), expected)
                << "seed " << seed << ", change " << change << " (" << what << "), area " << area.left << ", "
                << area.top << ", " << area.width << " x " << area.height;
        }
    }
}

// The worm of the game on a field packed with objects, none on its cells: each
// segment's picture read anew, as the window reads sprite files.
struct PackedField {
    Field field;
    PicturePtr head = patterned(10, 10, 7), body = patterned(10, 10, 8);

    PackedField() {
        for (int k = 1; k <= 12; ++k) {
            const ObjectId id = field.create();
            field.setTag(id, Kind::Segment);
            field.setPicture(id, copyOf(k == 1 ? head : body));
            field.setAutoSize(id);
            field.setPosition(id, {10 * (20 - k), 200});
            field.setName(id, "Pala" + std::to_string(k));
        }
        // Row 20 is the worm's own and is left empty along its whole length, so the step to (200,
        // 200) meets no object. Tracking starts after the packing, so none of it is noted.
        for (int column = 1; column <= FieldColumns; ++column)
            for (int row = 1; row <= FieldRows; ++row)
                if (!field.anyAt({10 * column, 10 * row}) && row != 20)
                    place(field, (column + row) % 2 ? Kind::Brick : Kind::Apple, {10 * column, 10 * row});
        field.trackRedraws(true);
    }
};

std::vector<Rect> cells(std::initializer_list<Point> at) {
    std::vector<Rect> rects;
    for (Point p : at) rects.push_back({p.x, p.y, 10, 10});
    return rects;
}

bool covers(const std::vector<Rect>& areas, const Rect& cell) {
    return std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
        return a.left <= cell.left && a.top <= cell.top && a.left + a.width >= cell.left + cell.width &&
               a.top + a.height >= cell.top + cell.height;
    });
}

// Segments 3 to 12 move onto the cells from 180 down to 90, which already showed a body picture
// with the same pixels, so nothing changes there to the eye. Their pictures are separate copies,
// so pointers cannot tell that.
TEST(FieldRedraws, AWormStepNotesTheHeadsTwoCellsAndTheTailsOnly) {
    PackedField packed;
    packed.field.advanceWorm({10, 0});
    const Field::Redraws redraws = packed.field.takeRedraws();
    ASSERT_FALSE(redraws.everything);
    // The new head, the old head (now segment 2) and the cell the tail left.
    for (const Rect& cell : cells({{200, 200}, {190, 200}, {80, 200}}))
        EXPECT_TRUE(covers(redraws.areas, cell)) << cell.left << ", " << cell.top;
    for (const Rect& area : redraws.areas)
        EXPECT_TRUE(area.left == 200 || area.left == 190 || area.left == 80) << area.left << ", " << area.top;
    // Nothing else changes until the next change.
    EXPECT_TRUE(packed.field.takeRedraws().areas.empty());
}

TEST(FieldRedraws, AWormStepNotesACellItSharesAndEverySegmentWhenTheyDoNotLookAlike) {
    {
        // An apple made after the worm, under segment 8: the step puts segment 9 under it.
        PackedField packed;
        // Segment 8 is at 10 * (20 - 8) = 120, and the step brings segment 9 there from 110. The
        // cell is noted although the two look alike, because the apple shares it; 130 holds a
        // segment alone and is not.
        place(packed.field, Kind::Apple, {120, 200});
        packed.field.takeRedraws();
        packed.field.advanceWorm({10, 0});
        const auto areas = packed.field.takeRedraws().areas;
        EXPECT_TRUE(covers(areas, {120, 200, 10, 10}));
        EXPECT_FALSE(covers(areas, {130, 200, 10, 10}));
    }
    {
        PackedField packed;
        // Segment 6 now looks unlike its neighbours, so shifting the chain changes pixels in its
        // middle. After the step the worm lies from 90 to 200, and each of those twelve cells has
        // to be noted.
        packed.field.setPicture(*packed.field.findByName("Pala6"), patterned(10, 10, 99));
        packed.field.takeRedraws();
        packed.field.advanceWorm({10, 0});
        const auto areas = packed.field.takeRedraws().areas;
        for (int x = 90; x <= 200; x += 10) EXPECT_TRUE(covers(areas, {x, 200, 10, 10})) << x;
    }
}

TEST(FieldRedraws, ChangesThatLeaveTheLookAloneNoteNothing) {
    PackedField packed;
    Field& field = packed.field;
    const ObjectId apple = *field.ofKindNewestFirst(Kind::Apple).begin();
    const ObjectId fireball = testing::placeFireball(field, {300, 200}, "oikealle");
    field.takeRedraws();
    field.setPosition(apple, field.position(apple));
    field.setVisible(apple, true);
    field.setTag(fireball, Kind::Fireball);
    field.setAutoSize(apple);
    field.setHelpKeyword(fireball, "alas");
    EXPECT_TRUE(field.takeRedraws().areas.empty());
    // Hidden, a picture may come and go unseen.
    field.setVisible(fireball, false);
    // Hiding notes the place where the fireball was seen, once. While it stays hidden, neither a
    // new picture nor a new place can change a pixel.
    EXPECT_EQ(field.takeRedraws().areas.size(), 1u);
    field.setPicture(fireball, patterned(10, 10, 5));
    field.setPosition(fireball, {310, 200});
    EXPECT_TRUE(field.takeRedraws().areas.empty());
}

// Filling the field cell by cell exceeds what is kept as areas, and the single flag replaces the
// list. Taking hands the flag over and resets it, so the second take has neither.
TEST(FieldRedraws, AreNotKeptWhileNobodyTakesThemAndTurnIntoEverythingWhenThereAreTooMany) {
    Field field;
    for (int column = 1; column <= FieldColumns; ++column) place(field, Kind::Apple, {10 * column, 10});
    EXPECT_TRUE(field.takeRedraws().areas.empty());
    field.trackRedraws(true);
    for (int column = 1; column <= FieldColumns; ++column)
        for (int row = 2; row <= FieldRows; ++row) place(field, Kind::Block, {10 * column, 10 * row});
    const Field::Redraws many = field.takeRedraws();
    EXPECT_TRUE(many.everything);
    EXPECT_TRUE(many.areas.empty());
    const Field::Redraws after = field.takeRedraws();
    EXPECT_FALSE(after.everything);
    EXPECT_TRUE(after.areas.empty());
}

// --- The revision the field check follows ---------------------------------------

TEST(FieldLayoutRevision, MovesOnlyForWhatTheCheckReads) {
    Field field;
    layWorm(field, {{40, 20}, {30, 20}, {20, 20}});
    const ObjectId brick = place(field, Kind::Brick, {100, 20});
    const ObjectId block = place(field, Kind::Block, {100, 30});
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;
    };
    // The cases share one field and run in the order of the table, each starting from what the one
    // before left. These two ids are 0 until the cases that make the objects have run.
    ObjectId ball = 0, spent = 0;
    // Kind decides: fireballs, explosions and objects without a kind come, move and go without
    // moving the revision, while apples, bricks, blocks and segments count. A brick turned
    // explosion counts as the brick goes; removing the explosion then does not. The last case
    // names an object without a kind, and the name alone is enough.
    const std::vector<Case> cases{
        {"a fireball is made",
         [&] {
             ball = testing::placeFireball(field, {50, 20}, "oikealle");
         },
         false},
        {"it flies",
         [&] {
             field.setPosition(ball, {60, 20});
         },
         false},
        {"it bursts", [&] { field.setTag(ball, Kind::Explosion); }, false},
        {"its explosion goes", [&] { field.remove(ball); }, false},
        {"a fireball is spent",
         [&] {
             spent = testing::placeFireball(field, {100, 20}, "oikealle");
             field.setTag(spent, Kind::SpentFireball);
             field.setVisible(spent, false);
         },
         false},
        {"a brick is shattered", [&] { field.setTag(brick, Kind::Explosion); }, true},
        {"its explosion goes", [&] { field.remove(brick); }, false},
        {"a block gets another picture", [&] { field.setPicture(block, patterned(10, 10, 3)); }, false},
        {"a block is hidden", [&] { field.setVisible(block, false); }, false},
        {"a block is moved",
         [&] {
             field.setPosition(block, {110, 30});
         },
         true},
        {"an apple is placed",
         [&] {
             place(field, Kind::Apple, {200, 200});
         },
         true},
        {"an object with no kind is made",
         [&] {
             field.setPosition(field.create(), {300, 300});
         },
         false},
        {"the worm steps",
         [&] {
             field.advanceWorm({10, 0});
         },
         true},
        {"a block is freed", [&] { field.remove(block); }, true},
        {"a spent fireball is freed", [&] { field.remove(spent); }, false},
        {"a segment is named", [&] { field.setName(field.create(), "Pala9"); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = field.layoutRevision();
        c.apply();
        EXPECT_EQ(field.layoutRevision() != before, c.moves) << c.change;
    }
}

}  // namespace
}  // namespace kiemurala
