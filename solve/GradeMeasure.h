#pragma once

#include <cstdint>
#include <string_view>

#include "editor/LibraryIndex.h"
#include "solve/Route.h"

namespace kiemurala {

// How hard a field plays, measured from the field and a route that wins it:
// how fast the worm crawls, how long the winning game lasts, and what the
// player must master on the way (men to go round, bricks to shoot open).
struct GradeMeasure {
    std::int64_t ticks = 0;     // movement ticks of the winning route
    std::int32_t interval = 0;  // ms between movement ticks
    int men = 0;                // men on the field
    bool shoots = false;        // the route fires
    friend bool operator==(const GradeMeasure&, const GradeMeasure&) = default;
};

// The measure of a field file (as a save writes it) won by `route` in `ticks` ticks.
GradeMeasure measureField(std::string_view fieldFileBytes, const Route& route, std::int64_t ticks);

// Points of difficulty: 10 for every millisecond the interval is below 260,
// 2 for every tick of the route, 200 when a man stands on the field and 100
// more when several do, 100 when the route must fire.
std::int64_t gradePoints(const GradeMeasure& measure);

// Below KeskitasoPoints a field is helppo, below VaikeaPoints keskitaso, else vaikea.
inline constexpr std::int64_t KeskitasoPoints = 900;
inline constexpr std::int64_t VaikeaPoints = 1500;
Grade gradeOfPoints(std::int64_t points);
inline Grade measuredGrade(const GradeMeasure& measure) {
    return gradeOfPoints(gradePoints(measure));
}

}  // namespace kiemurala
