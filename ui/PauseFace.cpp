#include "ui/PauseFace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/GameClock.h"

namespace {

QString pausedCaption() {
    return QCoreApplication::translate("PauseFace", "Kiemurala – peli on tauolla. Jatka painamalla P.");
}

}  // namespace

PauseFace::PauseFace(QWidget* window, GameClock* clock, Hooks hooks)
    : QObject(window), window_(window), clock_(clock), hooks_(std::move(hooks)) {
    // The application's state, not the window's: the game's own boxes keep the
    // application active, another program's window does not.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) pause();
    });
}

bool PauseFace::isPauseKey(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Pause) return true;
    // P or p, with Shift or without, but not as a part of a shortcut.
    const auto shortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event->key() == Qt::Key_P && (event->modifiers() & shortcutModifiers) == 0;
}

bool PauseFace::keyTaken(const QKeyEvent* event) {
    if (paused_) {
        // A key held down does not toggle the pause at every repeat.
        if (isPauseKey(event) && !event->isAutoRepeat()) resume();
        return true;
    }
    if (!isPauseKey(event) || !hooks_.playing()) return false;
    if (!event->isAutoRepeat()) pause();
    return true;
}

void PauseFace::pause() {
    if (paused_ || !hooks_.playing()) return;
    paused_ = true;
    clock_->pause();
    captionBefore_ = window_->windowTitle();
    window_->setWindowTitle(pausedCaption());
    hooks_.showSign(true);
}

void PauseFace::resume() {
    if (!paused_) return;
    paused_ = false;
    // The sign goes the moment play goes on.
    hooks_.showSign(false);
    window_->setWindowTitle(captionBefore_);
    clock_->resume();
}

void PauseFace::stopWatching() {
    if (qApp != nullptr) disconnect(qApp, &QGuiApplication::applicationStateChanged, this, nullptr);
}
