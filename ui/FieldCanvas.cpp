/*
 * Draws a field with its objects and turns mouse presses on bare ground into callbacks. Changes
 * recorded by field_ become a region in updateChanged(), so that Qt repaints only that part, while
 * paintEvent() draws whatever shown_ points to, either field_ or a field lent through showField().
 * Pictures are converted once and kept in images_. A mouse gesture runs from a bare press to the
 * release, with dragging_ marking that one is on.
 */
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
#include "ui/FieldPainter.h"
#include "ui/PauseSign.h"

namespace {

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

// Reads the changes of field_ and not of shown_: while another field is shown, its owner has to
// call update() itself.
QRegion FieldCanvas::takeChangedRegion() {
    kiemurala::Field::Redraws redraws = field_.takeRedraws();
    if (redraws.everything) return rect();
    // In logical pixels: Qt covers every screen pixel they touch, at any pixel ratio.
    std::vector<QRect> areas;
    areas.reserve(redraws.areas.size());
    const QRect canvas = rect();
    for (const kiemurala::Rect& area : redraws.areas) {
        const QRect r(area.left, area.top, area.width, area.height);
        // Cut to the canvas: an area 30 wide that starts at -10 becomes one 20 wide that starts at
        // 0.
        if (r.intersects(canvas)) areas.push_back(r & canvas);
    }
    // Sorted so that equal rectangles stand side by side, because std::unique drops only
    // neighbours; QRect has no order of its own.
    std::sort(areas.begin(), areas.end(), [](const QRect& a, const QRect& b) {
        return std::make_tuple(a.top(), a.left(), a.bottom(), a.right()) <
               std::make_tuple(b.top(), b.left(), b.bottom(), b.right());
    });
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    // Many small areas cost more to join than to draw their bounds.
    constexpr std::size_t MostAreas = 64;
    if (areas.size() > MostAreas) {
        QRect bounds;
        // Joining with a null QRect gives the other one, so bounds needs no starting value.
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

// Null brings back the canvas's own field. Only the pointer is kept, so a lent field must live
// until another is shown.
void FieldCanvas::showField(const kiemurala::Field* field) {
    shown_ = field != nullptr ? field : &field_;
    update();
}

void FieldCanvas::setBorderShown(bool shown) {
    borderShown_ = shown;
    update();
}

void FieldCanvas::setPauseSignShown(bool shown) {
    if (shown == pauseSignShown_) return;
    pauseSignShown_ = shown;
    update(pauseSign::area());
}

void FieldCanvas::setBackground(const QColor& colour) {
    QPalette p = palette();
    // Qt fills the widget with the Window colour before paintEvent(), as the constructor asked for
    // the automatic fill.
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QColor FieldCanvas::background() const {
    return palette().color(QPalette::Window);
}

const QImage& FieldCanvas::imageFor(const kiemurala::PicturePtr& picture) {
    // Only pictures no longer in use are dropped, so the cache can stay above 512 while more than
    // that are alive.
    if (images_.size() > 512) {
        // Every sprite read is a picture of its own; forget those no object shows any more.
        for (auto it = images_.begin(); it != images_.end();)
            it = it->second.source.expired() ? images_.erase(it) : std::next(it);
    }
    CachedImage& cached = images_[picture.get()];
    // A new picture can get the address of one that is gone, so the key alone proves nothing: the
    // stored source must still be this very picture. A fresh entry has no source and is filled
    // here too.
    if (cached.source.lock() != picture) cached = {picture, kiemurala::toTransparentImage(*picture)};
    return cached.image;
}

void FieldCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Zoomed, each picture's pixel becomes a block of whole pixels, never a blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const fieldPainter::Look look{palette().color(QPalette::Light), palette().color(QPalette::Dark), borderShown_};
    fieldPainter::paint(
        painter, *shown_, event->region(), look,
        [this](const kiemurala::ObjectView& object) -> const QImage& { return imageFor(*object.picture); });
    if (pauseSignShown_ && event->region().intersects(pauseSign::area())) {
        // Over the objects beneath it, and not a pixel beyond its own area, which is all a pause draws again.
        painter.setClipRect(pauseSign::area(), Qt::IntersectClip);
        pauseSign::paint(painter, {background(), look.highlight, look.shadow, palette().color(QPalette::WindowText)});
    }
}

// Bare means off the border while that is shown, off the lines and off each visible object; hidden
// objects do not count. An object at Left 32 with Width 16 covers 32 to 47, and 48 is free again.
bool FieldCanvas::isBare(QPoint point) const {
    if (borderShown_ && reunaRect().contains(point)) return false;
    if (fieldPainter::onLine(point)) return false;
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
    // Qt keeps sending moves to the widget that was pressed, so the point can lie outside the
    // canvas, even at negative coordinates.
    if (onDrag) onDrag(event->position().toPoint());
}

void FieldCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // With two buttons held, letting go of one leaves the other in buttons(), and the drag goes on
    // until both are up.
    if (!dragging_ || event->buttons() != Qt::NoButton) return;
    dragging_ = false;
    if (onRelease) onRelease();
}

// The canvas takes no focus by clicks or Tab; Qt passes a key that a focused child control ignores
// on to its parent, and so it arrives here.
void FieldCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}
