#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "model/Picture.h"
#include "model/Sprite.h"
#include "reference/ObjectPlan.h"

namespace kiemurala::bench {

PicturePtr pictureOf(Sprite sprite);

// A closed path of cells that a worm can run round for ever; headings[i] leads
// from cells[i] to the next cell.
struct Loop {
    std::vector<Point> cells;
    std::vector<std::string> headings;
};

// A field to measure on: its objects in creation order, and the loop that the
// worm runs round with its head at loop.cells[headIndex].
struct Layout {
    std::vector<reference::ObjectPlan> objects;
    Loop loop;
    std::size_t headIndex = 0;
    std::int32_t length = 0;
};

// A three-segment worm round a square of four cells, and nothing else.
Layout emptyField();

// An object on every one of the 2,640 cells, and a worm of 1,000 segments that
// runs round a loop of 1,040 cells over the left 26 columns, through blocks,
// bricks, men and more; men stand beside its path but never get encircled.
Layout packedField();

// Fireballs in flight up and down the even columns right of the worm's loop,
// where they meet men, apples and candy but no brick or block.
std::vector<reference::ObjectPlan> fireballs(std::size_t count);

}  // namespace kiemurala::bench
