#include "ui/WindowLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <initializer_list>

namespace look {

namespace {

// The first of the wanted families that is installed, so that a font of the
// same widths stands in for a missing one rather than whatever the system picks.
QString installedFamily(std::initializer_list<const char*> wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : wanted)
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) return QString::fromLatin1(family);
    return QString::fromLatin1(*wanted.begin());
}

}  // namespace

QFont windowFont() {
    QFont font(installedFamily({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans"}));
    font.setPixelSize(11);
    return font;
}

QFont lengthFont() {
    QFont font(installedFamily({"Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif"}));
    font.setPixelSize(29);
    font.setBold(true);
    return font;
}

QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(HintHidePause);
}

}  // namespace look

QColor look::windowColour(kiemurala::WindowColour colour) {
    switch (colour) {
        case kiemurala::WindowColour::ButtonFace:
            break;
        case kiemurala::WindowColour::Black:
            return {0, 0, 0};
        case kiemurala::WindowColour::Purple:
            return {128, 0, 128};
    }
    return buttonFace();
}
