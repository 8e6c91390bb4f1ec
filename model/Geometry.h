#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace kiemurala {

// Positions are window pixels, compared exactly.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Point, Point) = default;
};

// Pixel arithmetic wraps like the 32-bit integers the game was designed around,
// so a worm that runs off the field forever never hits undefined behaviour.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr Point operator+(Point a, Point b) {
    return {wrappingAdd(a.x, b.x), wrappingAdd(a.y, b.y)};
}

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr std::int32_t CellSize = 10;
inline constexpr std::int32_t FieldColumns = 66;
inline constexpr std::int32_t FieldRows = 40;

// The field border `Reuna`: its bounds are the field's bounds.
inline constexpr Rect ReunaBounds{10, 10, 660, 400};

// The strict four-sided test against the border, with the object's own size.
constexpr bool isOutside(const Rect& border, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    const std::int64_t l = left, t = top, w = width, h = height;
    return t < border.top || t + h > std::int64_t{border.top} + border.height || l < border.left ||
           l + w > std::int64_t{border.left} + border.width;
}

// The eight neighbour cells, in the order the encircling rule names them.
inline constexpr std::array<Point, 8> NeighbourOffsets{{
    {10, 0},
    {-10, 0},
    {0, -10},
    {0, 10},
    {10, 10},
    {-10, 10},
    {10, -10},
    {-10, -10},
}};

struct PointHash {
    std::size_t operator()(Point p) const noexcept {
        const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x));
        const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y));
        return std::hash<std::uint64_t>{}((ux << 32) | uy);
    }
};

}  // namespace kiemurala
