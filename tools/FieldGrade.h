#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "solve/GradeMeasure.h"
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

// Points of difficulty and the grade they give: the measure generated fields
// are graded by too (solve/GradeMeasure.h), so a grade means one thing.
inline int difficultyPoints(const FieldMeasure& m) {
    GradeMeasure g;
    g.ticks = m.ticks;
    g.interval = m.interval;
    g.men = m.men;
    g.turns = static_cast<int>(m.turns);
    g.shots = static_cast<int>(m.shots);
    g.shoots = m.shots > 0;
    g.apples = m.apples;
    g.candy = m.candy;
    g.menToEncircle = m.menToEncircle;
    return static_cast<int>(gradePoints(g));
}

inline std::string gradeForPoints(int points) {
    return std::string(gradeWord(gradeOfPoints(points)));
}

}  // namespace kiemurala::fieldmap
