#pragma once

#include <QObject>

class QLabel;
class QWidget;

// One line in the editor that tells a new player how to play: the steering
// keys, the fire key, "Valmis!" and the pause. It lies in free space under all
// the controls, from the palette's left edge; it takes no focus and no mouse press.
class FirstStepsLine : public QObject {
    Q_OBJECT
public:
    static constexpr int Left = 8;
    static constexpr int Top = 552;

    explicit FirstStepsLine(QWidget* canvas);

    // Shown in the editor, hidden during play.
    void setVisible(bool visible);
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
};
