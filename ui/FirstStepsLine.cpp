#include "ui/FirstStepsLine.h"

#include <QCoreApplication>
#include <QLabel>

FirstStepsLine::FirstStepsLine(QWidget* canvas) : QObject(canvas), label_(new QLabel(canvas)) {
    label_->setTextFormat(Qt::PlainText);
    label_->setText(QCoreApplication::translate("FirstStepsLine",
                                                "Ohjaa: 8, 2, 4, 6 tai nuolet · Ammu: 0 · Aloita: Valmis! · Tauko: P"));
    label_->setFocusPolicy(Qt::NoFocus);
    // A press on it lands on the window's surface, as if the line were not there.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->move(Left, Top);
    label_->adjustSize();
}

void FirstStepsLine::setVisible(bool visible) {
    label_->setVisible(visible);
}
