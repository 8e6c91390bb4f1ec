/*
 * Works out once, for each phase class, how many fireball ticks fall within one movement interval,
 * so that later questions are table lookups.
 */
#include "solve/Timers.h"

#include <numeric>

namespace kiemurala {

TimerPattern::TimerPattern(std::uint32_t intervalMilliseconds) {
    const std::int64_t interval = intervalMilliseconds;
    interval_ = interval * 1000;
    const std::int64_t g = std::gcd(interval, std::int64_t{300});  // 300 for an interval of 0
    unit_ = g * 1000;
    classes_ = static_cast<std::size_t>(300 / g);
    shift_ = static_cast<std::size_t>((interval / g) % static_cast<std::int64_t>(classes_));
    ticks_.resize(classes_);
    for (std::size_t r = 0; r < classes_; ++r) {
        const Microseconds first = phase(r);
        // The time left after the first tick, divided by the period and rounded up. For 250 ms
        // there are 6 classes: class 0 (25 ms) gets 1 tick, class 5 (275 ms) none.
        ticks_[r] = first >= interval_ ? 0 : (interval_ - first - 1) / FireballPeriod + 1;
    }
}

Microseconds TimerPattern::phase(std::size_t r) const {
    return static_cast<Microseconds>(2 * r + 1) * unit_ / 2;
}

std::vector<Microseconds> distinctPhases(std::uint32_t intervalMilliseconds) {
    const TimerPattern pattern(intervalMilliseconds);
    std::vector<Microseconds> phases;
    for (std::size_t r = 0; r < pattern.classes(); ++r) phases.push_back(pattern.phase(r));
    return phases;
}

}  // namespace kiemurala
