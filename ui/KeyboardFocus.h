#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

// The window's keyboard: which control holds the focus and where it goes back
// to when the window becomes active, the access keys of the push buttons, and
// the typed characters that reach the game.
class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    using TabOrder = std::array<QWidget*, 7>;

    // What the keyboard asks of the window.
    struct Hooks {
        // The controls that take the keyboard focus, in tab order.
        std::function<TabOrder()> tabOrder;
        // The push button an access key presses, or none.
        std::function<QPushButton*(int key)> accessKeyButton;
        // A character typed while the window itself holds the focus.
        std::function<void(char key)> formKeyPress;
        // A key the window takes for itself before the game sees it; true when taken.
        std::function<bool(const QKeyEvent* event)> takenBeforeGame;
    };

    KeyboardFocus(QWidget* window, QWidget* canvas, Hooks hooks);

    // From now on `control` answers the access keys without Alt while it holds the focus.
    void watchAccessKeys(QWidget* control);
    // Forgets the control that held the focus; the window is going away.
    void stopWatching();

    // Whether typed characters now reach FormKeyPress: no input control holds the focus.
    bool windowHoldsFocus() const;
    // A box or dialog closed, or the window became active again.
    void restore();
    // The controls that hold the focus are being hidden: the window itself takes it.
    void controlsHiding();
    // A key that reached the window or the field.
    void typed(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* canvas_;
    Hooks hooks_;
    QPointer<QWidget> lastFocused_;
};
