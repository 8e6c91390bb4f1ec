#pragma once

#include <cstdint>
#include <string_view>

#include "editor/LibraryIndex.h"
#include "solve/Route.h"

namespace kiemurala {

// How hard a field plays, measured from the field and a route that wins it,
// as the library's fields are graded: how fast the worm crawls, how long the
// winning game lasts, how busy the hands are, and what the player must master
// on the way (men to go round, bricks to shoot open, candy in its pockets).
struct GradeMeasure {
    std::int64_t ticks = 0;     // movement ticks of the winning route
    std::int32_t interval = 0;  // ms between movement ticks
    int men = 0;                // men on the field
    bool shoots = false;        // the route fires
    std::int32_t winLength = 0;
    int turns = 0;  // steering keys of the route
    int shots = 0;  // fire keys of the route
    int apples = 0;
    int candy = 0;
    // The fewest men the worm must encircle to reach the win length once it has
    // eaten every apple and every candy.
    int menToEncircle = 0;
    friend bool operator==(const GradeMeasure&, const GradeMeasure&) = default;
};

// The measure of a field file (as a save writes it) won by `route` in `ticks` ticks.
GradeMeasure measureField(std::string_view fieldFileBytes, const Route& route, std::int64_t ticks);

// Points of difficulty: a point for every 10 ms faster than 250 ms, a point per
// 25 ticks of the way, a point per 6 turns, 3 for every man that must be
// encircled, 4 for needing to shoot at all and 1 for every shot, and 1 for
// every two candies.
std::int64_t gradePoints(const GradeMeasure& measure);

// Below KeskitasoPoints a field is helppo, below VaikeaPoints keskitaso, else vaikea.
inline constexpr std::int64_t KeskitasoPoints = 12;
inline constexpr std::int64_t VaikeaPoints = 22;
Grade gradeOfPoints(std::int64_t points);
inline Grade measuredGrade(const GradeMeasure& measure) {
    return gradeOfPoints(gradePoints(measure));
}

}  // namespace kiemurala
