#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "ui/ManualWindow.h"

class QWidget;

// F1: the player's manual, in a window of its own beside the game's. It opens
// in the editor and while a game is paused; during a game that runs, F1 does
// nothing. A second F1 brings the open manual to the front. The manual is the
// Finnish one, or the English one when the desktop speaks English; when it is
// missing, the error box says so and the game goes on. The manual takes no key
// from a game: a paused game stays paused while it is open, a running one
// pauses when the player turns to it, and closing it gives the window the
// focus back as a closing box does.
class ManualFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        std::function<bool()> paused;
        // The manual came to the front: a running game pauses.
        std::function<void()> pauseGame;
        std::function<void(const std::string& message)> showError;
    };

    ManualFace(QWidget* window, Hooks hooks);

    // F1: opens the manual, or brings it to the front, where it may.
    void open();
    // The manual's window while it is open.
    ManualWindow* manualWindow() const { return manual_; }

private:
    QWidget* window_;
    Hooks hooks_;
    QPointer<ManualWindow> manual_;
};
