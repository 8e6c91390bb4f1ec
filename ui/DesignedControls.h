#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <array>

#include "editor/EditorPort.h"
#include "ui/SpinEdit.h"

class Palette;

// The controls of the window's design, named as in the design, in their
// places, with their texts, hints and tab order.
struct DesignedControls {
    QToolButton* OmenaNappi = nullptr;
    QToolButton* UkkoNappi = nullptr;
    QToolButton* TiiliNappi = nullptr;
    QToolButton* PalikkaNappi = nullptr;
    QToolButton* KarkkiNappi = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* PituusLabel = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    SpinEdit* SpinEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    // The game's two timers; the window's clock owns them.
    QTimer* Timer1 = nullptr;
    QTimer* TuliPalloTimer = nullptr;

    // The 14 controls shown in editor mode only.
    std::array<QWidget*, 14> editorControls() const;
    // The controls that take the keyboard focus, in tab order.
    std::array<QWidget*, 7> tabOrder() const;
    // The push button of the design that an access key presses, or none.
    QPushButton* designedButtonFor(int key) const;
    // The key (Qt::Key_V ...) of a button's access key, 0 when it has none.
    static int accessKeyOf(const QAbstractButton* button);
    // The spin box that holds a setting.
    SpinEdit* spinFor(kiemurala::Setting setting) const;

protected:
    // Makes the controls on the field's canvas; the window gets the tab order.
    void createControls(QWidget* window, QWidget* canvas);

    Palette* palette_ = nullptr;
};
