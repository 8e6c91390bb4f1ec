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

private:
    QTimer* movement_;
    QTimer* fireball_;
    bool movementOn_ = false;
    std::uint32_t movementInterval_ = 200;
};
