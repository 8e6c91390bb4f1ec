#include "ui/GameClock.h"

GameClock::GameClock(QObject* parent, std::function<void()> movementTick, std::function<void()> fireballTick)
    : QObject(parent), movement_(new QTimer(this)), fireball_(new QTimer(this)) {
    movement_->setInterval(200);
    fireball_->setInterval(300);
    // A coarse timer may fire up to 5 % of its interval early or late, and the worm's pace would waver.
    movement_->setTimerType(Qt::PreciseTimer);
    fireball_->setTimerType(Qt::PreciseTimer);
    connect(movement_, &QTimer::timeout, this, std::move(movementTick));
    connect(fireball_, &QTimer::timeout, this, std::move(fireballTick));
}

void GameClock::setMovementInterval(std::uint32_t milliseconds) {
    movementInterval_ = milliseconds;
    if (movementOn_) startMovement();
}

void GameClock::startMovement() {
    movementOn_ = true;
    // An interval of 0, or of 2^31 ms and more, never fires.
    if (movementInterval_ == 0 || movementInterval_ > 0x7FFFFFFFu) {
        movement_->stop();
        return;
    }
    movement_->start(static_cast<int>(movementInterval_));
}

void GameClock::stopMovement() {
    movementOn_ = false;
    movement_->stop();
}

void GameClock::startFireballs() {
    fireball_->start();
}

void GameClock::stopAll() {
    movement_->stop();
    fireball_->stop();
}
