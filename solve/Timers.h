#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiemurala {

// Time from the start of play ("&Valmis!"), in microseconds: fine enough to
// name a moment between any two whole milliseconds.
using Microseconds = std::int64_t;
inline constexpr Microseconds FireballPeriod = 300'000;

// How the movement timer (every `interval` ms from the start of play) and the
// fireball timer (every 300 ms, first at some phase after the start) meet.
// With g = gcd(interval, 300), two phases give the same order of events unless
// a multiple of g lies between them (where the two timers fall on the same
// moment); so there are 300 / g classes of phases, and class r stands for the
// phase (r + 1/2) g ms. Seen from the start of a movement interval, the
// fireball timer's next tick is again in one of these classes: the window
// after movement tick n of a game at phase class r is in class
// r - n * (interval / g), modulo the number of classes.
class TimerPattern {
public:
    explicit TimerPattern(std::uint32_t intervalMilliseconds);

    std::size_t classes() const { return classes_; }
    // The phase that class r stands for: when the fireball timer first fires.
    Microseconds phase(std::size_t r) const;
    // Fireball ticks between two movement ticks (or between the start and the
    // first one) when the first of them falls `phase(r)` after the interval begins.
    std::int64_t fireballTicksInWindow(std::size_t r) const { return ticks_[r]; }
    // The class of the next interval.
    std::size_t next(std::size_t r) const { return (r + classes_ - shift_) % classes_; }

private:
    Microseconds interval_ = 0;
    Microseconds unit_ = 0;  // g ms
    std::size_t classes_ = 1;
    std::size_t shift_ = 0;
    std::vector<std::int64_t> ticks_;
};

// One phase of each class: every distinct order of the two timers' events.
std::vector<Microseconds> distinctPhases(std::uint32_t intervalMilliseconds);

}  // namespace kiemurala
