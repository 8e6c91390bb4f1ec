#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "model/Field.h"

// The window's client area: it paints the field border, the four bevel lines
// and every field object in creation order, newer over older, and hands on the
// presses that fall on its bare surface. The controls are its children.
class FieldCanvas : public QWidget {
    Q_OBJECT
public:
    // The canvas asks the field to note what changes its look.
    FieldCanvas(kiemurala::Field& field, QWidget* parent = nullptr);

    // Paints another field than the window's, or the window's own again (null).
    void showField(const kiemurala::Field* field);
    const kiemurala::Field& shownField() const { return *shown_; }

    void setBorderShown(bool shown);
    bool borderShown() const { return borderShown_; }
    void setBackground(const QColor& colour);
    QColor background() const;
    // The sign of a paused game over the middle of the field; showing or taking
    // it away draws again only where it lies.
    void setPauseSignShown(bool shown);
    bool pauseSignShown() const { return pauseSignShown_; }

    // Where no shown control or object lies under the pointer.
    std::function<void(QPoint)> onBarePress;
    // While a button stays down after a press on the bare surface: where the pointer
    // is now, and that the last button is up.
    std::function<void(QPoint)> onDrag;
    std::function<void()> onRelease;
    std::function<void(QKeyEvent*)> onKey;

    // True when a press at `point` would land on the window's bare surface.
    bool isBare(QPoint point) const;

    // After a handler: what the field noted since the last time is drawn again,
    // and nothing else.
    void updateChanged();
    // What updateChanged() draws again: the field's notes as a region of the
    // canvas (all of it when they are too many); the notes start afresh.
    QRegion takeChangedRegion();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QImage& imageFor(const kiemurala::PicturePtr& picture);

    struct CachedImage {
        std::weak_ptr<const kiemurala::Picture> source;
        QImage image;
    };

    kiemurala::Field& field_;
    const kiemurala::Field* shown_;
    bool borderShown_ = false;
    bool pauseSignShown_ = false;
    bool dragging_ = false;
    std::unordered_map<const kiemurala::Picture*, CachedImage> images_;
};
