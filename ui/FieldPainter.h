#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>

#include "model/Field.h"

class QPainter;

// How a field is drawn: the etched frame when the border is shown, the four
// raised lines around the field and every object in creation order, newer over
// older. The window's canvas and the chooser's pictures paint with the same
// code; it touches no widget, so a picture may be painted on any thread.
namespace fieldPainter {

struct Look {
    QColor highlight;
    QColor shadow;
    bool border = false;
};

// The picture an object shows; a null image draws nothing.
using ImageOf = std::function<const QImage&(const kiemurala::ObjectView& object)>;

// Draws what lies in `painted` (in the field's own pixels).
void paint(QPainter& painter, const kiemurala::Field& field, const QRegion& painted, const Look& look,
           const ImageOf& imageOf);

// True where one of the four raised lines lies: a press there does not reach the field.
bool onLine(QPoint point);

// The part of the canvas a field and its lines take: the whole field as a picture shows it.
QRect fieldArea();

}  // namespace fieldPainter
