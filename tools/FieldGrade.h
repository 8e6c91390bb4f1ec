#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "solve/Route.h"
#include "tools/FieldMap.h"

// How hard a field of the library is, measured on its map and on the solver's
// route that wins it; the grade the library gives it follows from the points.
namespace kiemurala::fieldmap {

struct FieldMeasure {
    std::int64_t ticks = 0;  // movement ticks the route takes to win
    std::int32_t interval = 0;
    std::size_t turns = 0;  // steering keys of the route
    std::size_t shots = 0;  // fire keys of the route
    int apples = 0;
    int candy = 0;
    int men = 0;
    // The fewest men the worm must encircle to reach the win length when it eats
    // every apple and every candy.
    int menToEncircle = 0;
    int bricks = 0;
};

inline FieldMeasure measure(const FieldMap& map, const Route& route, std::int64_t ticks) {
    FieldMeasure m;
    m.ticks = ticks;
    m.interval = map.interval;
    for (const RouteStep& step : route.steps)
        for (const char key : step.keys) (key == '0' ? m.shots : m.turns) += 1;
    for (const std::string& row : map.rows) {
        m.apples += static_cast<int>(std::count(row.begin(), row.end(), 'O'));
        m.candy += static_cast<int>(std::count(row.begin(), row.end(), 'K'));
        m.men += static_cast<int>(std::count(row.begin(), row.end(), 'U'));
        m.bricks += static_cast<int>(std::count(row.begin(), row.end(), 'T'));
    }
    const int growthStillOwed = std::max(0, map.winLength - 3 - m.apples - 3 * m.candy);
    m.menToEncircle = std::min(m.men, (growthStillOwed + 1) / 2);
    return m;
}

// Points of difficulty: the pace (a point for every 10 ms faster than 250 ms),
// the length of the way (a point per 25 ticks), how busy the hands are (a point
// per 6 turns), and what the field asks beyond steering: 3 for every man that
// must be encircled, 4 for needing to shoot at all and 1 for every shot, and 1
// for every two candies (they lie in pockets and corners).
inline int difficultyPoints(const FieldMeasure& m) {
    const int pace = std::max(0, 250 - m.interval) / 10;
    const int way = static_cast<int>(m.ticks / 25);
    const int hands = static_cast<int>(m.turns / 6);
    const int shooting = m.shots == 0 ? 0 : 4 + static_cast<int>(m.shots);
    return pace + way + hands + 3 * m.menToEncircle + shooting + m.candy / 2;
}

// The grade for the points: helppo below 12, keskitaso below 22, vaikea from 22.
inline constexpr int KeskitasoFrom = 12;
inline constexpr int VaikeaFrom = 22;
inline std::string gradeForPoints(int points) {
    if (points >= VaikeaFrom) return "vaikea";
    if (points >= KeskitasoFrom) return "keskitaso";
    return "helppo";
}

}  // namespace kiemurala::fieldmap
