/*
 * Turns one pointer move into presses for the cells along it. The move is first cut to a box, so
 * the walk stays short however far off the pointer lands. The ends that remain become cells, and
 * an integer line walk between them gives the presses in order.
 */
#include "editor/StrokeWalk.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kiemurala {

namespace {

// The walk stays inside the field and a margin of one cell around it.
constexpr double BoxLeft = 0;
constexpr double BoxTop = 0;
constexpr double BoxRight = 680;
constexpr double BoxBottom = 420;

struct Cell {
    std::int64_t column = 0;
    std::int64_t row = 0;
    friend bool operator==(Cell, Cell) = default;
};

// Rounds down, not towards zero: with 10-pixel cells, x = -3 belongs to column -1, while column 0
// holds 0 to 9.
std::int64_t floorDiv(double value) {
    return static_cast<std::int64_t>(std::floor(value / CellSize));
}

Cell cellOf(double x, double y) {
    return {floorDiv(x), floorDiv(y)};
}

Point centreOf(Cell cell) {
    return {static_cast<std::int32_t>(cell.column * CellSize + CellSize / 2),
            static_cast<std::int32_t>(cell.row * CellSize + CellSize / 2)};
}

// Cuts the segment to the box (Liang-Barsky); false when it misses the box.
bool clip(double x0, double y0, double dx, double dy, double& t0, double& t1) {
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - BoxLeft, BoxRight - x0, y0 - BoxTop, BoxBottom - y0};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // A move parallel to this edge never crosses it, so it is either wholly outside or not cut
        // here; dividing by zero is avoided too.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // From (-100, 50) to (100, 50) the left edge gives -100 / -200 = 0.5, so t0 becomes 0.5
        // and the walk enters at x = 0.
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t0) t0 = t;
        } else if (t < t1) {
            t1 = t;
        }
    }
    return t0 <= t1;
}

}  // namespace

std::vector<Point> strokePresses(Point from, Point to) {
    std::vector<Point> presses;
    const double x0 = from.x, y0 = from.y;
    const double dx = static_cast<double>(to.x) - x0, dy = static_cast<double>(to.y) - y0;
    double t0 = 0, t1 = 1;
    if (!clip(x0, y0, dx, dy, t0, t1)) return presses;

    const Cell fromCell = cellOf(x0, y0);
    const Cell first = t0 == 0 ? fromCell : cellOf(x0 + t0 * dx, y0 + t0 * dy);
    const bool toInside = t1 == 1;
    const Cell last = toInside ? cellOf(to.x, to.y) : cellOf(x0 + t1 * dx, y0 + t1 * dy);

    // Bresenham from the first cell to the last.
    const std::int64_t stepsX = std::llabs(last.column - first.column);
    const std::int64_t stepsY = -std::llabs(last.row - first.row);
    const std::int64_t signX = first.column < last.column ? 1 : -1;
    const std::int64_t signY = first.row < last.row ? 1 : -1;
    std::int64_t error = stepsX + stepsY;
    Cell cell = first;
    for (;;) {
        // A move that begins outside the box enters at a cell other than `from`'s, so that first
        // cell is pressed too.
        if (!(cell == fromCell)) presses.push_back(cell == last && toInside ? to : centreOf(cell));
        if (cell == last) break;
        // Both tests use the same doubled error, so one pass may step diagonally: (0,0) to (4,2)
        // visits (1,1), (2,1), (3,2), (4,2).
        const std::int64_t doubled = 2 * error;
        if (doubled >= stepsY) {
            error += stepsY;
            cell.column += signX;
        }
        if (doubled <= stepsX) {
            error += stepsX;
            cell.row += signY;
        }
    }
    return presses;
}

}  // namespace kiemurala
