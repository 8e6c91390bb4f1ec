#include <gtest/gtest.h>

#include <vector>

#include "solve/Timers.h"

namespace kiemurala {
namespace {

// Fireball ticks between each two movement ticks, counted event by event, for
// a fireball timer that first fires at `phase`; empty when the two timers fall
// on the same moment within `windows` movement intervals.
std::vector<std::int64_t> ticksPerWindow(std::uint32_t interval, Microseconds phase, int windows) {
    const Microseconds every = static_cast<Microseconds>(interval) * 1000;
    std::vector<std::int64_t> counts(static_cast<std::size_t>(windows), 0);
    for (Microseconds fire = phase; fire < every * windows; fire += FireballPeriod) {
        if (fire % every == 0 && fire != 0) return {};
        ++counts[static_cast<std::size_t>(fire / every)];
    }
    return counts;
}

std::vector<std::int64_t> ticksOfClass(const TimerPattern& pattern, std::size_t r, int windows) {
    std::vector<std::int64_t> counts;
    for (int n = 0; n < windows; ++n, r = pattern.next(r)) counts.push_back(pattern.fireballTicksInWindow(r));
    return counts;
}

TEST(TimerPattern, ClassesFollowTheCommonDivisorOfTheIntervalAnd300) {
    struct Case {
        std::uint32_t interval;
        std::size_t classes;
    };
    for (const Case c : {Case{200, 3}, Case{250, 6}, Case{120, 5}, Case{130, 30}, Case{300, 1}, Case{900, 1},
                         Case{7, 300}, Case{0, 1}}) {
        const TimerPattern pattern(c.interval);
        EXPECT_EQ(pattern.classes(), c.classes) << c.interval;
        EXPECT_EQ(distinctPhases(c.interval).size(), c.classes) << c.interval;
        // Each class stands for the middle of its stretch of phases.
        const Microseconds stretch = FireballPeriod / static_cast<Microseconds>(c.classes);
        for (std::size_t r = 0; r < c.classes; ++r)
            EXPECT_EQ(pattern.phase(r), stretch * static_cast<Microseconds>(r) + stretch / 2) << c.interval;
    }
}

// Every whole millisecond of phase that never meets a movement tick orders the
// events as the class it lies in says, window after window.
TEST(TimerPattern, EveryPhaseOrdersTheEventsAsItsClassSays) {
    constexpr int Windows = 400;
    for (const std::uint32_t interval : {1u, 50u, 120u, 130u, 170u, 200u, 250u, 299u, 300u, 301u, 450u, 1000u, 7919u}) {
        const TimerPattern pattern(interval);
        const Microseconds stretch = FireballPeriod / static_cast<Microseconds>(pattern.classes());
        int compared = 0;
        for (Microseconds phase = 0; phase < FireballPeriod; phase += 1000) {
            const std::vector<std::int64_t> counted = ticksPerWindow(interval, phase, Windows);
            if (counted.empty()) continue;
            const auto r = static_cast<std::size_t>(phase / stretch);
            EXPECT_EQ(counted, ticksOfClass(pattern, r, Windows)) << "interval " << interval << ", phase " << phase;
            ++compared;
        }
        // A phase that falls on a movement tick is the only kind left out.
        EXPECT_EQ(compared, pattern.classes() == 300 ? 0 : 300 - static_cast<int>(pattern.classes())) << interval;
        // And the classes themselves: their own phases count alike.
        for (std::size_t r = 0; r < pattern.classes(); ++r)
            EXPECT_EQ(ticksPerWindow(interval, pattern.phase(r), Windows), ticksOfClass(pattern, r, Windows))
                << "interval " << interval << ", class " << r;
    }
}

}  // namespace
}  // namespace kiemurala
