#pragma once

#include <string_view>

#include "model/Geometry.h"

// Headings and flight directions are held as these words and compared as whole texts.
namespace kiemurala::Direction {
inline constexpr std::string_view Right = "oikealle";
inline constexpr std::string_view Left = "vasemmalle";
inline constexpr std::string_view Up = "ylös";
inline constexpr std::string_view Down = "alas";

// One step along a direction word; any other text moves nothing.
constexpr Point step(std::string_view word) {
    if (word == Right) return {CellSize, 0};
    if (word == Left) return {-CellSize, 0};
    if (word == Up) return {0, -CellSize};
    if (word == Down) return {0, CellSize};
    return {0, 0};
}

constexpr bool isWord(std::string_view word) {
    return word == Right || word == Left || word == Up || word == Down;
}
}  // namespace kiemurala::Direction
