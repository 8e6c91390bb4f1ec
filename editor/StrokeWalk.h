#pragma once

#include <cstdint>
#include <vector>

#include "model/Geometry.h"

namespace kiemurala {

// Whether a press at (x, y) may place: strictly inside the field's border lines.
constexpr bool pressInsideField(std::int32_t x, std::int32_t y) {
    return x > 10 && x < 670 && y > 10 && y < 410;
}

// The presses a stroke makes when the pointer moves from `from` to `to` while
// the button stays down: one for every cell on the line between them, the cell
// of `from` left out (it had its press already), so that a fast sweep leaves no
// gaps. The cells are walked as a line of cells (Bresenham over the 10-pixel
// grid, corners touching on a diagonal), in order from `from`; a cell in between
// is pressed at its centre and the last one where the pointer is. Only cells
// near the field are walked: the rest could never take an object.
std::vector<Point> strokePresses(Point from, Point to);

}  // namespace kiemurala
