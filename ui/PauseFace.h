#pragma once

#include <QObject>
#include <QString>
#include <functional>

class GameClock;
class QKeyEvent;
class QWidget;

// Pausing a game: P or the Pause key stop both timers where they are, and so
// everything on the field, until P or Pause again. A game also pauses when the
// player goes to another application. While paused no key reaches the game, the
// caption says so, and a sign over the field says so too.
class PauseFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        // A game is running: the editor is hidden and the movement timer is on.
        std::function<bool()> playing;
        // Shows or takes away the sign over the field.
        std::function<void(bool shown)> showSign;
    };

    PauseFace(QWidget* window, GameClock* clock, Hooks hooks);

    bool paused() const { return paused_; }
    // A key that reached the window itself. True when the pause took it: P or
    // Pause during a game, and every key while paused.
    bool keyTaken(const QKeyEvent* event);

    void pause();
    void resume();
    // From now on the application's state pauses nothing; the window is going away.
    void stopWatching();

private:
    static bool isPauseKey(const QKeyEvent* event);

    QWidget* window_;
    GameClock* clock_;
    Hooks hooks_;
    bool paused_ = false;
    QString captionBefore_;
};
