#include "ui/FieldPainter.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// The raised lines around the field: one highlight and one shadow pixel each.
struct BevelLine {
    QRect bounds;
    QLine highlight;
    QLine shadow;
};

const std::array<BevelLine, 4> Bevels{{
    {QRect(670, 8, 50, 401), QLine(670, 8, 670, 408), QLine(671, 8, 671, 408)},    // Bevel1, right
    {QRect(10, 410, 663, 7), QLine(10, 410, 672, 410), QLine(10, 411, 672, 411)},  // Bevel2, below
    {QRect(0, 10, 10, 399), QLine(8, 10, 8, 408), QLine(9, 10, 9, 408)},           // Bevel3, left
    {QRect(8, 0, 665, 10), QLine(8, 8, 672, 8), QLine(8, 9, 672, 9)},              // Bevel4, above
}};

// The lines are filled one pixel wide, from end to end: a pen would place them
// half a pixel off when the window is zoomed, into the field's outer cells.
void line(QPainter& painter, QLine line, const QColor& colour) {
    painter.fillRect(QRect(line.p1(), line.p2()).normalized(), colour);
}

// The four sides of `bounds`, its last row and column included.
void outline(QPainter& painter, QRect bounds, const QColor& colour) {
    line(painter, QLine(bounds.topLeft(), bounds.topRight()), colour);
    line(painter, QLine(bounds.bottomLeft(), bounds.bottomRight()), colour);
    line(painter, QLine(bounds.topLeft(), bounds.bottomLeft()), colour);
    line(painter, QLine(bounds.topRight(), bounds.bottomRight()), colour);
}

// Where the etched frame draws nothing: inside its two lines on every side,
// less the half pixel a line may spread to at a device pixel ratio above 1.
const QRect BorderInside(QPoint(13, 13), QPoint(666, 406));

}  // namespace

namespace fieldPainter {

void paint(QPainter& painter, const kiemurala::Field& field, const QRegion& painted, const Look& look,
           const ImageOf& imageOf) {
    // A tick paints a few cells: lines that lie elsewhere are not drawn at all.
    const QRect bounds = painted.boundingRect();
    if (look.border && !BorderInside.contains(bounds)) {
        // An etched frame: a shadow rectangle under a highlight rectangle one pixel up and left.
        outline(painter, QRect(QPoint(11, 11), QPoint(669, 409)), look.shadow);
        outline(painter, QRect(QPoint(10, 10), QPoint(668, 408)), look.highlight);
    }
    for (const BevelLine& bevel : Bevels) {
        if (!bevel.bounds.adjusted(-1, -1, 1, 1).intersects(bounds)) continue;  // as the frame above
        line(painter, bevel.highlight, look.highlight);
        line(painter, bevel.shadow, look.shadow);
    }
    // Only the objects drawn where the canvas is painted, in creation order, newer over older.
    std::vector<kiemurala::ObjectId> ids;
    for (const QRect& area : painted) {
        const std::vector<kiemurala::ObjectId> there =
            field.drawnIn({area.left(), area.top(), area.width(), area.height()});
        ids.insert(ids.end(), there.begin(), there.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const kiemurala::ObjectId id : ids) {
        const kiemurala::ObjectView object = field.view(id);
        const QImage& image = imageOf(object);
        if (!image.isNull()) painter.drawImage(QPoint(object.Left, object.Top), image);
    }
}

bool onLine(QPoint point) {
    return std::any_of(Bevels.begin(), Bevels.end(),
                       [point](const BevelLine& bevel) { return bevel.bounds.contains(point); });
}

QRect fieldArea() {
    return {0, 0, 721, 418};
}

}  // namespace fieldPainter
