#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

// A spin box for whole numbers with no lower or upper limit. Its text may be
// anything while it is edited; the game reads text that is not a whole number as 0.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    std::int32_t value() const;
    void setValue(std::int32_t value);
    QString text() const;
    void setText(const QString& text);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QValidator::State validate(QString& input, int& pos) const override;
};
