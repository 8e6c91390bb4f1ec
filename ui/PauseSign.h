#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The sign a paused game shows over the middle of its field: "Tauko", and under
// it how to go on. Text and lines only, so it is as sharp at any zoom as the
// window's own texts.
namespace pauseSign {

// The colours it takes from the window: its face, its raised lines and its text.
struct Look {
    QColor face;
    QColor highlight;
    QColor shadow;
    QColor text;
};

// Where it lies, in the field's own pixels; it draws nowhere else. Its edges lie
// on even pixels, so that at a pixel ratio of 1.5 they fall on whole device pixels.
QRect area();

// Draws the whole sign in area().
void paint(QPainter& painter, const Look& colours);

}  // namespace pauseSign
