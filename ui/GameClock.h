#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// The game's two timers: the movement tick, which runs only in play with the
// interval chosen at its start, and the fireball tick, every 300 ms from the
// window's creation to the end.
class GameClock : public QObject {
    Q_OBJECT
public:
    GameClock(QObject* parent, std::function<void()> movementTick, std::function<void()> fireballTick);

    QTimer* movementTimer() const { return movement_; }
    QTimer* fireballTimer() const { return fireball_; }

    // The movement timer as the game sees it: it may be "running" with an interval that never fires.
    bool movementRunning() const { return movementOn_; }
    std::uint32_t movementInterval() const { return movementInterval_; }
    void setMovementInterval(std::uint32_t milliseconds);
    void startMovement();
    void stopMovement();

    void startFireballs();
    // Both stop for good: the window is going away.
    void stopAll();

    // Both timers stop where they are. resume() goes on with the time each had
    // left until its next tick; after that tick each runs at its own interval again.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // Milliseconds until each timer's next tick, as it runs or as a pause left
    // it; -1 when it is not running.
    int movementLeft() const;
    int fireballLeft() const;

private:
    // A timer that runs the rest of an interval a pause cut short.
    struct Rest {
        bool running = false;
        // The timer's own type, given back when the rest is over.
        Qt::TimerType type = Qt::CoarseTimer;
    };
    // Starts a paused timer with the time it had left, to the millisecond.
    static void resumeAfter(QTimer* timer, int left, Rest& rest);
    // Gives the timer its own type back; true when a rest was running.
    static bool endRest(QTimer* timer, Rest& rest);

    QTimer* movement_;
    QTimer* fireball_;
    bool movementOn_ = false;
    std::uint32_t movementInterval_ = 200;
    bool paused_ = false;
    // Milliseconds each timer had left when it paused; -1 when it was not running.
    int movementLeft_ = -1;
    int fireballLeft_ = -1;
    Rest movementRest_;
    Rest fireballRest_;
};
