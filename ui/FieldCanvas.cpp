#include "ui/FieldCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <array>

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

QRect reunaRect() {
    const auto& r = kiemurala::ReunaBounds;
    return {r.left, r.top, r.width, r.height};
}

}  // namespace

FieldCanvas::FieldCanvas(const kiemurala::Field& field, QWidget* parent)
    : QWidget(parent), field_(field), shown_(&field) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(749, 537);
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

void FieldCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Zoomed, each picture's pixel becomes a block of whole pixels, never a blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    if (borderShown_) {
        // An etched frame: a shadow rectangle under a highlight rectangle one pixel up and left.
        outline(painter, QRect(QPoint(11, 11), QPoint(669, 409)), shadow);
        outline(painter, QRect(QPoint(10, 10), QPoint(668, 408)), highlight);
    }
    for (const BevelLine& bevel : Bevels) {
        line(painter, bevel.highlight, highlight);
        line(painter, bevel.shadow, shadow);
    }
    shown_->forEach([&](const kiemurala::ObjectView& object) {
        if (!object.Visible || !*object.picture) return;
        painter.drawImage(QPoint(object.Left, object.Top), imageFor(*object.picture));
    });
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
