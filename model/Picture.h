#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kiemurala {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// A sprite's pixels, top row first. It is drawn with the colour of its
// bottom-left pixel left out.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    Rgb transparentColour() const { return height > 0 && width > 0 ? at(0, height - 1) : Rgb{}; }
};

using PicturePtr = std::shared_ptr<const Picture>;

// Two pictures that look the same: the same one, or the same pixels.
inline bool samePicture(const PicturePtr& a, const PicturePtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

}  // namespace kiemurala
