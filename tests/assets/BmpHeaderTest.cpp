/*
 * Feeds hand-built BMP headers to checkSpriteHeader and compares its verdict and the fields it
 * reads with the expected ones. Two builders make valid header blocks, one for each info header
 * layout, and the tests then overwrite single fields in a copy or cut the block short. The file
 * length goes in as a separate number, so no pixel data is needed even for the largest sprite.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/BmpHeader.h"

namespace kiemurala {
namespace {

using Bytes = std::vector<std::uint8_t>;

// BMP numbers are stored lowest byte first whatever the machine's own order. The shift binds
// tighter than the mask, so 320 (0x140) is written as 0x40, 0x01. The buffer must already reach
// past the last byte written, because nothing here grows it.
void putU16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 2; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i) & 0xFF);
}
void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i) & 0xFF);
}

// The 54 bytes of headers of a 10 x 10, 24-bit sprite; its rows take 10 x 32 bytes.
Bytes spriteHeaders() {
    Bytes bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 2, 54 + 320);
    putU32(bytes, 10, 54);
    putU32(bytes, 14, 40);
    putU32(bytes, 18, 10);
    putU32(bytes, 22, 10);
    putU16(bytes, 26, 1);
    putU16(bytes, 28, 24);
    return bytes;
}
constexpr std::int64_t SpriteFileSize = 54 + 320;

// The same sprite with the 12-byte OS/2 info header.
Bytes coreHeaders() {
    // Bytes 2 to 5, the file size field, stay zero here although the block is expected to be
    // accepted, so acceptance does not hang on that field. Width and height are 16-bit values in
    // this layout, which moves the planes and bit count to 22 and 24.
    Bytes bytes(26, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 10, 26);
    putU32(bytes, 14, 12);
    putU16(bytes, 18, 10);
    putU16(bytes, 20, 10);
    putU16(bytes, 22, 1);
    putU16(bytes, 24, 24);
    return bytes;
}

// One row of the table: change edits a fresh copy of the valid headers, fileSize is the length
// claimed for the whole file, and what names the row when it fails.
struct Case {
    std::string what;
    std::function<void(Bytes&)> change;
    std::int64_t fileSize;
    bool accepted;
};

TEST(BmpHeader, AcceptsWholeSpritesOfAModestSizeAndNothingElse) {
    const auto none = [](Bytes&) {};
    const std::uint32_t largest = static_cast<std::uint32_t>(MaxSpriteSide);
    // A row of 256 pixels takes 768 bytes, already a multiple of four, so it has no padding. The
    // size cases claim 54 + 196608 bytes or more without allocating them.
    const std::int64_t largestRows = 256 * 768;  // 256 rows of 256 24-bit pixels
    // The refused cases mostly break one thing in an otherwise valid sprite, so the refusal can be
    // put down to that field. The oversized ones claim twice the largest row data, which rules out
    // a short file as the reason. In the run-length cases the 60 bytes claimed could not hold
    // uncompressed rows, so there the side limit alone has to refuse 5600 x 5600.
    const std::vector<Case> cases = {
        {"a whole 10 x 10 sprite", none, SpriteFileSize, true},
        {"its last row cut short", none, SpriteFileSize - 1, false},
        {"its pixels said to start past the end", [](Bytes& b) { putU32(b, 10, 100000); }, SpriteFileSize, false},
        {"no BM signature", [](Bytes& b) { b[1] = 'X'; }, SpriteFileSize, false},
        {"an unknown info header", [](Bytes& b) { putU32(b, 14, 20); }, SpriteFileSize, false},
        {"no width", [](Bytes& b) { putU32(b, 18, 0); }, SpriteFileSize, false},
        {"a negative width", [](Bytes& b) { putU32(b, 18, static_cast<std::uint32_t>(-10)); }, SpriteFileSize, false},
        {"no height", [](Bytes& b) { putU32(b, 22, 0); }, SpriteFileSize, false},
        {"no bits per pixel", [](Bytes& b) { putU16(b, 28, 0); }, SpriteFileSize, false},
        {"rows top-down", [](Bytes& b) { putU32(b, 22, static_cast<std::uint32_t>(-10)); }, SpriteFileSize, true},
        {"the most negative height", [](Bytes& b) { putU32(b, 22, 0x80000000u); }, SpriteFileSize, false},
        {"the largest size, every row there", [=](Bytes& b) { putU32(b, 18, largest), putU32(b, 22, largest); },
         54 + largestRows, true},
        {"one pixel wider than the largest", [=](Bytes& b) { putU32(b, 18, largest + 1); }, 54 + largestRows * 2,
         false},
        {"one pixel taller than the largest", [=](Bytes& b) { putU32(b, 22, largest + 1); }, 54 + largestRows * 2,
         false},
        {"one pixel taller than the largest, top-down",
         [=](Bytes& b) { putU32(b, 22, static_cast<std::uint32_t>(-(MaxSpriteSide + 1))); }, 54 + largestRows * 2,
         false},
        {"run-length coded, any file length", [](Bytes& b) { putU16(b, 28, 8), putU32(b, 30, 1); }, 60, true},
        {"run-length coded, 5600 x 5600",
         [](Bytes& b) { putU16(b, 28, 8), putU32(b, 30, 1), putU32(b, 18, 5600), putU32(b, 22, 5600); }, 60, false},
        {"bit-field rows are counted", [](Bytes& b) { putU32(b, 30, 3); }, SpriteFileSize - 1, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case so that one change cannot leak into the next.
        Bytes bytes = spriteHeaders();
        c.change(bytes);
        const auto header = checkSpriteHeader(bytes, c.fileSize);
        EXPECT_EQ(header.has_value(), c.accepted) << c.what;
    }
}

TEST(BmpHeader, ReadsTheSizeAndLayoutOfBothInfoHeaders) {
    Bytes bytes = spriteHeaders();
    // A width of 13 makes rows of 39 bytes padded to 40, so seven rows need 280 bytes. The height
    // of -7 must come back as 7 with topDown set.
    putU32(bytes, 18, 13);
    putU32(bytes, 22, static_cast<std::uint32_t>(-7));
    const auto windows = checkSpriteHeader(bytes, 54 + 7 * 40);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->width, 13);
    EXPECT_EQ(windows->height, 7);
    EXPECT_TRUE(windows->topDown);
    EXPECT_EQ(windows->bitsPerPixel, 24u);
    EXPECT_EQ(windows->pixelOffset, 54u);

    const auto core = checkSpriteHeader(coreHeaders(), 26 + 320);
    ASSERT_TRUE(core);
    EXPECT_EQ(core->width, 10);
    EXPECT_EQ(core->height, 10);
    EXPECT_FALSE(core->topDown);
    EXPECT_FALSE(checkSpriteHeader(coreHeaders(), 26 + 319)) << "the OS/2 sprite cut short";
}

TEST(BmpHeader, TooFewBytesOfHeadersAreNotABitmap) {
    const Bytes whole = spriteHeaders();
    // The claimed file length stays right throughout, so the missing header bytes are the only
    // ground for refusal. Lengths run from 0 to 53, each one short of the full block.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(checkSpriteHeader(std::span(whole).first(length), SpriteFileSize)) << length << " bytes";
    const Bytes core = coreHeaders();
    for (std::size_t length = 0; length < core.size(); ++length)
        EXPECT_FALSE(checkSpriteHeader(std::span(core).first(length), 26 + 320)) << length << " bytes of OS/2";
}

}  // namespace
}  // namespace kiemurala
