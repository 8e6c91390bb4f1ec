/*
 * Keeps no number of its own: the line edit's text is the whole state, turned into a value on each
 * read.
 */
#include "ui/SpinEdit.h"

#include <QLineEdit>

#include "editor/IntegerText.h"
#include "model/Geometry.h"

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

std::int32_t SpinEdit::value() const {
    return kiemurala::spinValue(lineEdit()->text().toStdString());
}

void SpinEdit::setValue(std::int32_t value) {
    lineEdit()->setText(QString::number(value));
}

QString SpinEdit::text() const {
    return lineEdit()->text();
}

void SpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps) {
    setValue(kiemurala::wrappingAdd(value(), steps));
}

// Accepting all text keeps Qt from refusing keys or correcting the contents, so half-typed input
// stays as it is.
QValidator::State SpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}
