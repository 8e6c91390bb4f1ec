#include "ui/FieldCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "media/SpriteFiles.h"
#include "model/Geometry.h"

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

QRect reunaRect() {
    const auto& r = kiemurala::ReunaBounds;
    return {r.left, r.top, r.width, r.height};
}

}  // namespace

FieldCanvas::FieldCanvas(kiemurala::Field& field, QWidget* parent)
    : QWidget(parent), field_(field), shown_(&field) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(749, 537);
    field_.trackRedraws(true);
}

QRegion FieldCanvas::takeChangedRegion() {
    kiemurala::Field::Redraws redraws = field_.takeRedraws();
    if (redraws.everything) return rect();
    // In logical pixels: Qt covers every screen pixel they touch, at any pixel ratio.
    std::vector<QRect> areas;
    areas.reserve(redraws.areas.size());
    const QRect canvas = rect();
    for (const kiemurala::Rect& area : redraws.areas) {
        const QRect r(area.left, area.top, area.width, area.height);
        if (r.intersects(canvas)) areas.push_back(r & canvas);
    }
    std::sort(areas.begin(), areas.end(), [](const QRect& a, const QRect& b) {
        return std::make_tuple(a.top(), a.left(), a.bottom(), a.right()) <
               std::make_tuple(b.top(), b.left(), b.bottom(), b.right());
    });
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    // Many small areas cost more to join than to draw their bounds.
    constexpr std::size_t MostAreas = 64;
    if (areas.size() > MostAreas) {
        QRect bounds;
        for (const QRect& r : areas) bounds |= r;
        return bounds;
    }
    QRegion region;
    for (const QRect& r : areas) region += r;
    return region;
}

void FieldCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown, it is painted whole; what changed before is in it.
    field_.takeRedraws();
}

void FieldCanvas::updateChanged() {
    const QRegion changed = takeChangedRegion();
    if (!changed.isEmpty()) update(changed);
}

void FieldCanvas::showField(const kiemurala::Field* field) {
    shown_ = field != nullptr ? field : &field_;
    update();
}

void FieldCanvas::setBorderShown(bool shown) {
    borderShown_ = shown;
    update();
}

void FieldCanvas::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QColor FieldCanvas::background() const {
    return palette().color(QPalette::Window);
}

const QImage& FieldCanvas::imageFor(const kiemurala::PicturePtr& picture) {
    if (images_.size() > 512) {
        // Every sprite read is a picture of its own; forget those no object shows any more.
        for (auto it = images_.begin(); it != images_.end();)
            it = it->second.source.expired() ? images_.erase(it) : std::next(it);
    }
    CachedImage& cached = images_[picture.get()];
    if (cached.source.lock() != picture) cached = {picture, kiemurala::toTransparentImage(*picture)};
    return cached.image;
}

void FieldCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Zoomed, each picture's pixel becomes a block of whole pixels, never a blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // A tick paints a few cells: lines that lie elsewhere are not drawn at all.
    const QRect painted = event->rect();
    if (borderShown_ && !BorderInside.contains(painted)) {
        // An etched frame: a shadow rectangle under a highlight rectangle one pixel up and left.
        outline(painter, QRect(QPoint(11, 11), QPoint(669, 409)), shadow);
        outline(painter, QRect(QPoint(10, 10), QPoint(668, 408)), highlight);
    }
    for (const BevelLine& bevel : Bevels) {
        if (!bevel.bounds.adjusted(-1, -1, 1, 1).intersects(painted)) continue;  // as the frame above
        line(painter, bevel.highlight, highlight);
        line(painter, bevel.shadow, shadow);
    }
    // Only the objects of the shown field drawn where the canvas is painted, in creation order, newer over older.
    std::vector<kiemurala::ObjectId> ids;
    for (const QRect& area : event->region()) {
        const std::vector<kiemurala::ObjectId> there =
            shown_->drawnIn({area.left(), area.top(), area.width(), area.height()});
        ids.insert(ids.end(), there.begin(), there.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const kiemurala::ObjectId id : ids) {
        const kiemurala::ObjectView object = shown_->view(id);
        painter.drawImage(QPoint(object.Left, object.Top), imageFor(*object.picture));
    }
}

bool FieldCanvas::isBare(QPoint point) const {
    if (borderShown_ && reunaRect().contains(point)) return false;
    for (const BevelLine& bevel : Bevels)
        if (bevel.bounds.contains(point)) return false;
    bool covered = false;
    shown_->forEach([&](const kiemurala::ObjectView& object) {
        if (object.Visible && QRect(object.Left, object.Top, object.Width, object.Height).contains(point))
            covered = true;
    });
    return !covered;
}

void FieldCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!isBare(point)) return;
    dragging_ = true;
    if (onBarePress) onBarePress(point);
}

void FieldCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (event->buttons() == Qt::NoButton) {
        // The release went elsewhere (a box opened meanwhile).
        dragging_ = false;
        if (onRelease) onRelease();
        return;
    }
    if (onDrag) onDrag(event->position().toPoint());
}

void FieldCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->buttons() != Qt::NoButton) return;
    dragging_ = false;
    if (onRelease) onRelease();
}

void FieldCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}
