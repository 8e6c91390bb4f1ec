/*
 * Reads the fields of a bitmap's headers from its first bytes and holds them against the file's
 * size, without looking at a pixel. The length of `head` is checked before each group of reads,
 * because the read helpers do not check it themselves. The limits on the picture's size come next,
 * and last the number of rows the file has room for.
 */
#include "media/BmpHeader.h"

namespace kiemurala {

namespace {

std::uint32_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
}

constexpr std::uint32_t CoreHeaderSize = 12;  // OS/2 BITMAPCOREHEADER
constexpr std::uint32_t InfoHeaderSize = 40;  // BITMAPINFOHEADER; its later extensions are longer

}  // namespace

bool rowsHaveFixedLength(std::uint32_t compression) {
    constexpr std::uint32_t BiRgb = 0, BiBitfields = 3, BiAlphaBitfields = 6;
    return compression == BiRgb || compression == BiBitfields || compression == BiAlphaBitfields;
}

std::int64_t bmpRowSize(std::int64_t width, std::uint32_t bitsPerPixel) {
    // Rounds up to whole words: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
    // bytes.
    return (width * static_cast<std::int64_t>(bitsPerPixel) + 31) / 32 * 4;
}

std::optional<BmpHeader> checkSpriteHeader(std::span<const std::uint8_t> head, std::int64_t fileSize) {
    if (head.size() < 18 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    BmpHeader header;
    header.pixelOffset = readU32(head, 10);
    const std::uint32_t infoSize = readU32(head, 14);

    if (infoSize == CoreHeaderSize) {
        if (head.size() < 26) return std::nullopt;
        // These fields are unsigned 16-bit ones, so such a file is never top-down, and
        // `compression` keeps its 0 for plain rows.
        header.width = readU16(head, 18);
        header.height = readU16(head, 20);
        header.bitsPerPixel = readU16(head, 24);
    } else if (infoSize >= InfoHeaderSize) {
        if (head.size() < 54) return std::nullopt;
        // The cast brings back the sign; the 64-bit field then lets even the lowest 32-bit height
        // be negated below without overflow.
        header.width = static_cast<std::int32_t>(readU32(head, 18));
        header.height = static_cast<std::int32_t>(readU32(head, 22));
        header.bitsPerPixel = readU16(head, 28);
        header.compression = readU32(head, 30);
    } else {
        return std::nullopt;
    }
    if (header.height < 0) {
        header.topDown = true;
        header.height = -header.height;
    }
    if (header.width <= 0 || header.height <= 0 || header.bitsPerPixel == 0) return std::nullopt;
    // Refused before a single row is decoded, however the rows are stored.
    if (header.width > MaxSpriteSide || header.height > MaxSpriteSide) return std::nullopt;

    // A run-length coded file's length says nothing about its size: that is left to the decoder.
    if (!rowsHaveFixedLength(header.compression)) return header;
    const std::int64_t available = fileSize - static_cast<std::int64_t>(header.pixelOffset);
    // A row takes at least 4 bytes here, as zero width and zero bits were refused above. For 10 x
    // 10 pixels of 24 bits at offset 54, a file of 374 bytes has 320 / 32 = 10 rows and passes;
    // one of 373 has 9 and does not.
    if (available < 0 || available / bmpRowSize(header.width, header.bitsPerPixel) < header.height) return std::nullopt;
    return header;
}

}  // namespace kiemurala
