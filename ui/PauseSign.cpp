#include "ui/PauseSign.h"

#include <QCoreApplication>
#include <QPainter>
#include <QString>

#include "ui/WindowLook.h"

namespace {

// The sign's texts, in one place for translation.
QString title() {
    return QCoreApplication::translate("PauseSign", "Tauko");
}
QString howToGoOn() {
    return QCoreApplication::translate("PauseSign", "Jatka painamalla P");
}

constexpr int Width = 240;
constexpr int Height = 96;
// The middle of the field's cells, x 10 to 669 and y 10 to 409.
constexpr int CentreX = 340;
constexpr int CentreY = 210;

// One pixel wide, end to end, as the window's own raised lines are drawn.
void line(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    painter.fillRect(QRect(from, to).normalized(), colour);
}

}  // namespace

namespace pauseSign {

QRect area() {
    return {CentreX - Width / 2, CentreY - Height / 2, Width, Height};
}

void paint(QPainter& painter, const Look& colours) {
    const QRect box = area();
    painter.fillRect(box, colours.face);
    // Raised twice, like a button standing out of the field: light above and left, shadow below and right.
    for (int inset = 0; inset < 2; ++inset) {
        const QRect edge = box.adjusted(inset, inset, -inset, -inset);
        line(painter, edge.topLeft(), edge.topRight(), colours.highlight);
        line(painter, edge.topLeft(), edge.bottomLeft(), colours.highlight);
        line(painter, edge.bottomLeft(), edge.bottomRight(), colours.shadow);
        line(painter, edge.topRight(), edge.bottomRight(), colours.shadow);
    }

    painter.setPen(colours.text);
    QFont big = look::lengthFont();
    big.setPixelSize(40);
    painter.setFont(big);
    painter.drawText(QRect(box.left(), box.top() + 8, box.width(), 50), Qt::AlignCenter, title());
    QFont small = look::windowFont();
    small.setPixelSize(15);
    painter.setFont(small);
    painter.drawText(QRect(box.left(), box.top() + 60, box.width(), 24), Qt::AlignCenter, howToGoOn());
}

}  // namespace pauseSign
