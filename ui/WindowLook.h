#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "play/GamePort.h"

// The look of the window's design: its fonts, hints and colours.
namespace look {

// Hints vanish five seconds after they are shown.
inline constexpr int HintHidePause = 5000;

// The font of the window's controls, or the closest one present.
QFont windowFont();
// The length display's font.
QFont lengthFont();
// The system's button-face colour, the window's own.
QColor buttonFace();
// The colour the game asks the window to take.
QColor windowColour(kiemurala::WindowColour colour);

void setHint(QWidget* widget, const QString& hint);

template <class Widget>
Widget* place(Widget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
    return widget;
}

}  // namespace look
