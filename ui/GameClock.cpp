#include "ui/GameClock.h"

#include <algorithm>

namespace {
constexpr int FireballInterval = 300;
}

GameClock::GameClock(QObject* parent, std::function<void()> movementTick, std::function<void()> fireballTick)
    : QObject(parent), movement_(new QTimer(this)), fireball_(new QTimer(this)) {
    movement_->setInterval(200);
    fireball_->setInterval(FireballInterval);
    // A coarse timer may fire up to 5 % of its interval early or late, and the worm's pace would waver.
    movement_->setTimerType(Qt::PreciseTimer);
    fireball_->setTimerType(Qt::PreciseTimer);
    // Connected before the ticks: the tick after a pause's rest starts a whole interval again.
    connect(movement_, &QTimer::timeout, this, [this] {
        if (endRest(movement_, movementRest_)) movement_->start(static_cast<int>(movementInterval_));
    });
    connect(fireball_, &QTimer::timeout, this, [this] {
        if (endRest(fireball_, fireballRest_)) fireball_->start(FireballInterval);
    });
    connect(movement_, &QTimer::timeout, this, std::move(movementTick));
    connect(fireball_, &QTimer::timeout, this, std::move(fireballTick));
}

void GameClock::setMovementInterval(std::uint32_t milliseconds) {
    movementInterval_ = milliseconds;
    if (movementOn_) startMovement();
}

void GameClock::startMovement() {
    movementOn_ = true;
    endRest(movement_, movementRest_);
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

void GameClock::pause() {
    if (paused_) return;
    paused_ = true;
    movementLeft_ = movement_->isActive() ? movement_->remainingTime() : -1;
    fireballLeft_ = fireball_->isActive() ? fireball_->remainingTime() : -1;
    movement_->stop();
    fireball_->stop();
    // A rest cut short again: what is left of it is the next rest.
    endRest(movement_, movementRest_);
    endRest(fireball_, fireballRest_);
}

int GameClock::movementLeft() const {
    if (paused_) return movementLeft_;
    return movement_->isActive() ? movement_->remainingTime() : -1;
}

int GameClock::fireballLeft() const {
    if (paused_) return fireballLeft_;
    return fireball_->isActive() ? fireball_->remainingTime() : -1;
}

void GameClock::resume() {
    if (!paused_) return;
    paused_ = false;
    if (movementOn_ && movementLeft_ >= 0) resumeAfter(movement_, movementLeft_, movementRest_);
    if (fireballLeft_ >= 0) resumeAfter(fireball_, fireballLeft_, fireballRest_);
    movementLeft_ = fireballLeft_ = -1;
}

void GameClock::resumeAfter(QTimer* timer, int left, Rest& rest) {
    // A coarse timer could stretch or shrink the rest by a few milliseconds.
    rest = {true, timer->timerType()};
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(std::max(left, 0));
}

bool GameClock::endRest(QTimer* timer, Rest& rest) {
    if (!rest.running) return false;
    rest.running = false;
    timer->setTimerType(rest.type);
    return true;
}
