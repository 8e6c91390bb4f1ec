/*
 * Builds the fields that benchmarks run on, as plain object plans that a caller turns into real
 * objects. A layout starts with a closed loop of cells and the heading out of each one; the head
 * index and length then place the worm on that loop, and only after that can the segment plans be
 * made. The packed field also puts an object in each cell, its kind chosen from column and row by
 * fixed arithmetic, so every run gets the same field. Fireballs are planned separately, in columns
 * that the packed field keeps free of blocks and bricks.
 */
#include "BenchFields.h"

#include <memory>

#include "model/BuiltinPictures.h"
#include "model/Kind.h"

namespace kiemurala::bench {

namespace {

// Shared by the packed path, kindAt and fireballs. It has to stay even, since fireballs start at
// LoopColumns + 2 and must land on the even columns.
constexpr std::int32_t LoopColumns = 26;

PicturePtr solid(Rgb colour) {
    auto picture = std::make_shared<Picture>();
    picture->width = 10;
    picture->height = 10;
    // The pixel count has to match width times height, 10 x 10.
    picture->pixels.assign(100, colour);
    return picture;
}

// Columns and rows count from 1, so cell(26, 1) lies at {260, 10}.
Point cell(std::int32_t column, std::int32_t row) {
    return {10 * column, 10 * row};
}

// Compares x before y, so it suits only neighbours in a straight line; y grows downwards, and two
// equal points give "alas".
std::string headingBetween(Point from, Point to) {
    if (to.x > from.x) return "oikealle";
    if (to.x < from.x) return "vasemmalle";
    if (to.y < from.y) return "ylös";
    return "alas";
}

Loop closeLoop(std::vector<Point> cells) {
    Loop loop;
    loop.cells = std::move(cells);
    // The modulo leads the last cell back to the first. With no cells the body never runs, so
    // there is no division by zero.
    for (std::size_t i = 0; i < loop.cells.size(); ++i)
        loop.headings.push_back(headingBetween(loop.cells[i], loop.cells[(i + 1) % loop.cells.size()]));
    return loop;
}

reference::ObjectPlan object(std::int32_t kind, Point at) {
    reference::ObjectPlan plan;
    plan.tag = kind;
    plan.left = at.x;
    plan.top = at.y;
    switch (kind) {
        case Kind::Apple:
            plan.picture = pictureOf(Sprite::Apple);
            break;
        case Kind::Block:
            plan.picture = pictureOf(Sprite::Block);
            break;
        case Kind::Brick:
            plan.picture = pictureOf(Sprite::Brick);
            break;
        case Kind::Man:
            plan.picture = pictureOf(Sprite::Man);
            break;
        case Kind::Candy:
            plan.picture = pictureOf(Sprite::Candy);
            break;
        case Kind::SpentFireball:
            plan.picture = pictureOf(Sprite::Fireball);
            plan.visible = false;
            plan.helpKeyword = "alas";
            break;
        default:
            break;  // kind 0: placed with no palette button down, 0 x 0
    }
    return plan;
}

reference::ObjectPlan segment(std::int32_t number, Point at) {
    reference::ObjectPlan plan;
    plan.tag = Kind::Segment;
    plan.left = at.x;
    plan.top = at.y;
    // Only number 1 gets the head's picture.
    plan.picture = pictureOf(number == 1 ? Sprite::Head : Sprite::Segment);
    plan.name = "Pala" + std::to_string(number);
    return plan;
}

// The worm's segments along the loop, the head at headIndex and the rest behind it.
Point wormCell(const Layout& layout, std::int32_t number) {
    const std::size_t size = layout.loop.cells.size();
    // Adding size before subtracting keeps the unsigned index from wrapping below zero. On the
    // packed loop of 1,040 cells with the head at 999, segment 1 is at index 999 and segment 1000
    // at index 0.
    return layout.loop.cells[(layout.headIndex + size - static_cast<std::size_t>(number - 1) % size) % size];
}

// What lies on a cell besides the worm. On the loop: men only on its edge,
// where one neighbour is always off the loop, so no man is ever encircled.
std::int32_t kindAt(std::int32_t column, std::int32_t row) {
    if (column <= LoopColumns) {
        const bool edge = column == 1 || column == LoopColumns || row == 1 || row == FieldRows;
        // On the edge, (1, 2) sums to 3 and gets a man, while (1, 1) sums to 2 and gets a block.
        if (edge) return (column + row) % 3 == 0 ? Kind::Man : Kind::Block;
        switch ((column + row) % 4) {
            case 0:
                return Kind::Block;
            case 1:
                return Kind::Brick;
            case 2:
                return Kind::None;
            default:
                return Kind::SpentFireball;
        }
    }
    // Right of the loop, odd columns are walls of blocks and bricks, and even columns hold only
    // what fireballs are meant to meet.
    if (column % 2 == 1) return row % 2 == 0 ? Kind::Block : Kind::Brick;
    switch (row % 3) {
        case 0:
            return Kind::Man;
        case 1:
            return Kind::Apple;
        default:
            return Kind::Candy;
    }
}

}  // namespace

PicturePtr pictureOf(Sprite sprite) {
    if (hasBuiltinPicture(sprite)) return builtinPicture(sprite);
    // Made once, on the first call for a sprite with no built-in picture, and shared by all later
    // calls.
    static const PicturePtr fireball = solid({255, 128, 0});
    static const PicturePtr explosion = solid({255, 255, 0});
    return sprite == Sprite::Fireball ? fireball : explosion;
}

Layout emptyField() {
    Layout layout;
    layout.loop = closeLoop({cell(10, 10), cell(11, 10), cell(11, 11), cell(10, 11)});
    // The head is at (11, 11), with the body behind it at (11, 10) and (10, 10); (10, 11) stays
    // free ahead.
    layout.headIndex = 2;
    layout.length = 3;
    for (std::int32_t k = 1; k <= layout.length; ++k) layout.objects.push_back(segment(k, wormCell(layout, k)));
    return layout;
}

Layout packedField() {
    // Along row 1 to the right, then in rows across columns 2..26 down to row
    // 40, and back up column 1: every cell of the left 26 columns once.
    std::vector<Point> path;
    for (std::int32_t column = 1; column <= LoopColumns; ++column) path.push_back(cell(column, 1));
    // Even rows run left and odd rows right, so each row starts beside the end of the last. The
    // final row must be even to finish at column 2, next to the column 1 stretch; otherwise the
    // loop would not close.
    for (std::int32_t row = 2; row <= FieldRows; ++row) {
        if (row % 2 == 0)
            for (std::int32_t column = LoopColumns; column >= 2; --column) path.push_back(cell(column, row));
        else
            for (std::int32_t column = 2; column <= LoopColumns; ++column) path.push_back(cell(column, row));
    }
    for (std::int32_t row = FieldRows; row >= 2; --row) path.push_back(cell(1, row));

    Layout layout;
    layout.loop = closeLoop(std::move(path));
    layout.length = 1000;
    // Length minus one, so the tail sits at index 0 and the 40 cells after the head are free of
    // worm.
    layout.headIndex = 999;
    // As a game leaves it: the three segments of a new game, the loaded field,
    // then every segment that growth has added since.
    for (std::int32_t k = 1; k <= 3; ++k) layout.objects.push_back(segment(k, wormCell(layout, k)));
    for (std::int32_t column = 1; column <= FieldColumns; ++column)
        for (std::int32_t row = 1; row <= FieldRows; ++row)
            layout.objects.push_back(object(kindAt(column, row), cell(column, row)));
    for (std::int32_t k = 4; k <= layout.length; ++k) layout.objects.push_back(segment(k, wormCell(layout, k)));
    return layout;
}

std::vector<reference::ObjectPlan> fireballs(std::size_t count) {
    std::vector<Point> cells;
    // Rows 2 to 39 of columns 28 to 66 give 760 starting cells; a larger count begins again at the
    // first, so fireballs then share cells.
    for (std::int32_t column = LoopColumns + 2; column <= FieldColumns; column += 2)
        for (std::int32_t row = 2; row < FieldRows; ++row) cells.push_back(cell(column, row));
    std::vector<reference::ObjectPlan> plans;
    for (std::size_t i = 0; i < count; ++i) {
        reference::ObjectPlan plan;
        plan.tag = Kind::Fireball;
        plan.left = cells[i % cells.size()].x;
        plan.top = cells[i % cells.size()].y;
        plan.picture = pictureOf(Sprite::Fireball);
        plan.helpKeyword = i % 2 == 0 ? "alas" : "ylös";
        plans.push_back(plan);
    }
    return plans;
}

}  // namespace kiemurala::bench
