// The sprite reader's header check on any bytes taken as a whole file. The
// oracle reads the headers again here, byte by byte, and holds the check to
// its promises: a header it accepts names a sprite of 1 to MaxSpriteSide
// pixels each way and, for rows of fixed length, a file that holds all rows;
// a header it refuses breaks one of those rules.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "media/BmpHeader.h"

namespace {

struct Reading {
    bool known = false;  // a "BM" file with an info header of a known size, long enough to hold it
    std::int64_t width = 0;
    std::int64_t height = 0;  // as stored: negative for top-down rows
    std::int64_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::int64_t pixelOffset = 0;
};

std::uint32_t littleEndian(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes; i-- > 0;) value = value << 8 | (at + i < size ? data[at + i] : 0u);
    return value;
}

Reading readHeaders(const std::uint8_t* data, std::size_t size) {
    Reading r;
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return r;
    r.pixelOffset = littleEndian(data, size, 10, 4);
    const std::uint32_t infoSize = littleEndian(data, size, 14, 4);
    if (infoSize == 12 && size >= 26) {
        r.width = littleEndian(data, size, 18, 2);
        r.height = littleEndian(data, size, 20, 2);
        r.bitsPerPixel = littleEndian(data, size, 24, 2);
    } else if (infoSize >= 40 && size >= 54) {
        r.width = static_cast<std::int32_t>(littleEndian(data, size, 18, 4));
        r.height = static_cast<std::int32_t>(littleEndian(data, size, 22, 4));
        r.bitsPerPixel = littleEndian(data, size, 28, 2);
        r.compression = littleEndian(data, size, 30, 4);
    } else {
        return r;
    }
    r.known = true;
    return r;
}

[[noreturn]] void fail(const char* what, const Reading& r, std::size_t size) {
    std::fprintf(stderr,
                 "sprite header: %s (width %lld, height %lld, %lld bits, compression %u, pixels at %lld, %zu bytes)\n",
                 what, static_cast<long long>(r.width), static_cast<long long>(r.height),
                 static_cast<long long>(r.bitsPerPixel), r.compression, static_cast<long long>(r.pixelOffset), size);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kiemurala::MaxSpriteSide;
    const std::span<const std::uint8_t> file(data, size);
    const auto header = kiemurala::checkSpriteHeader(
        file.first(size < kiemurala::BmpHeaderSize ? size : kiemurala::BmpHeaderSize), static_cast<std::int64_t>(size));
    const Reading r = readHeaders(data, size);

    const std::int64_t rows = r.height < 0 ? -r.height : r.height;
    const bool sizeFits = r.width >= 1 && r.width <= MaxSpriteSide && rows >= 1 && rows <= MaxSpriteSide;
    const bool fixedRows = r.compression == 0 || r.compression == 3 || r.compression == 6;
    // Only with a size that fits can the rows' bytes be counted without overflow worries.
    const bool rowsThere = !fixedRows || (sizeFits && r.pixelOffset <= static_cast<std::int64_t>(size) &&
                                          static_cast<std::int64_t>(size) - r.pixelOffset >=
                                              rows * ((r.width * r.bitsPerPixel + 31) / 32 * 4));
    const bool acceptable = r.known && sizeFits && r.bitsPerPixel > 0 && rowsThere;

    if (header && !acceptable) fail("accepted a file that breaks the rules", r, size);
    if (!header && acceptable) fail("refused a whole sprite of a size that fits", r, size);
    if (header) {
        if (header->width != r.width || header->height != rows || header->topDown != (r.height < 0) ||
            header->bitsPerPixel != r.bitsPerPixel || header->compression != r.compression ||
            header->pixelOffset != r.pixelOffset)
            fail("accepted, but describes the file differently", r, size);
    }
    return 0;
}
