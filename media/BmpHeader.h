#pragma once

// The check a sprite file passes before its pixels are decoded. Plain C++
// without Qt, so that it can be fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kiemurala {

// The widest and tallest sprite the game reads. Its own sprites are 10 x 10;
// a level designer may draw larger ones, but nothing near a screenful. A
// damaged header that claims thousands of pixels each way would otherwise be
// decoded into hundreds of megabytes before anything else could refuse it.
inline constexpr std::int64_t MaxSpriteSide = 256;

// How many bytes from the start of a file the check reads at most.
inline constexpr std::size_t BmpHeaderSize = 54;

// What the headers of an acceptable sprite file say.
struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, whichever way they are stored
    bool topDown = false;     // a negative height in the file: the top row comes first
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
};

// True for the ways of storing rows whose length the headers fix (plain rows
// and bit-field rows); false for run-length coded ones.
bool rowsHaveFixedLength(std::uint32_t compression);

// The bytes one stored row takes: whole 32-bit words.
std::int64_t bmpRowSize(std::int64_t width, std::uint32_t bitsPerPixel);

// Reads the file and info headers from `head`, the first bytes of a file of
// `fileSize` bytes. The file is acceptable when it starts with "BM", has an
// info header the game knows (OS/2 or Windows), a size of 1 to MaxSpriteSide
// pixels each way and, for rows of fixed length, all of its rows. Anything
// else gives nothing: the file is not a valid bitmap.
std::optional<BmpHeader> checkSpriteHeader(std::span<const std::uint8_t> head, std::int64_t fileSize);

}  // namespace kiemurala
