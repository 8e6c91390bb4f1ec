#pragma once

#include <cstdint>

// Kind codes kept in a field object's Tag.
namespace kiemurala::Kind {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Segment = 1;
inline constexpr std::int32_t Apple = 2;
inline constexpr std::int32_t Block = 3;
inline constexpr std::int32_t Brick = 4;
inline constexpr std::int32_t Fireball = 5;
inline constexpr std::int32_t Explosion = 6;
inline constexpr std::int32_t Man = 7;
inline constexpr std::int32_t Candy = 8;
inline constexpr std::int32_t SpentFireball = 100;
}  // namespace kiemurala::Kind
