#include "ui/KeyboardFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

KeyboardFocus::KeyboardFocus(QWidget* window, QWidget* canvas, Hooks hooks)
    : QObject(window), canvas_(canvas), hooks_(std::move(hooks)) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* control : hooks_.tabOrder())
            if (now != nullptr && (now == control || control->isAncestorOf(now))) lastFocused_ = control;
    });
}

void KeyboardFocus::watchAccessKeys(QWidget* control) {
    control->installEventFilter(this);
}

void KeyboardFocus::stopWatching() {
    // The controls are destroyed after the window; the focus changes that causes
    // must not reach the handler that remembers the last one.
    if (qApp != nullptr) disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

bool KeyboardFocus::windowHoldsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return true;
    for (QWidget* control : hooks_.tabOrder())
        if (focused == control || control->isAncestorOf(focused)) return false;
    return true;
}

void KeyboardFocus::restore() {
    QWidget* target = nullptr;
    if (lastFocused_ && lastFocused_->isVisible() && lastFocused_->isEnabled()) {
        target = lastFocused_;
    } else {
        for (QWidget* control : hooks_.tabOrder())
            if (control->isVisible() && control->isEnabled()) {
                target = control;
                break;
            }
    }
    if (target != nullptr)
        target->setFocus(Qt::ActiveWindowFocusReason);
    else
        canvas_->setFocus(Qt::ActiveWindowFocusReason);
}

void KeyboardFocus::controlsHiding() {
    if (windowHoldsFocus()) return;
    // The focus goes to the window itself, and no control counts as having held it.
    canvas_->setFocus(Qt::OtherFocusReason);
    lastFocused_ = nullptr;
}

void KeyboardFocus::typed(QKeyEvent* event) {
    // A key that a control let pass never reaches the game.
    event->accept();
    if (!windowHoldsFocus()) return;
    if (hooks_.takenBeforeGame && hooks_.takenBeforeGame(event)) return;
    // Arrow keys steer like the keypad digits they share keys with.
    switch (event->key()) {
        case Qt::Key_Up:
            hooks_.formKeyPress('8');
            return;
        case Qt::Key_Down:
            hooks_.formKeyPress('2');
            return;
        case Qt::Key_Left:
            hooks_.formKeyPress('4');
            return;
        case Qt::Key_Right:
            hooks_.formKeyPress('6');
            return;
        default:
            break;
    }
    for (QChar c : event->text())
        if (c.unicode() < 256) hooks_.formKeyPress(static_cast<char>(c.unicode()));
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    // An access key presses its button at once, as Enter does, rather than after
    // Qt's pressed-look animation: keys typed right after it must find the new mode.
    if (event->type() == QEvent::Shortcut) {
        if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && button->isVisible()) {
            button->click();
            return true;
        }
    }
    // While a push button or the check box holds the focus, an access key works without Alt.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QPushButton* button = hooks_.accessKeyButton(key->key());
            if (button != nullptr && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
