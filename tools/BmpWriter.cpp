/*
 * Builds a bitmap file in memory: the picture is checked, every size is worked out, then the
 * headers and pixel rows are appended in file order. The sizes come first because the headers
 * state them before any pixel is written, and the row loop must then produce exactly that many
 * bytes.
 */
#include "tools/BmpWriter.h"

#include <stdexcept>

#include "tools/LittleEndian.h"

namespace kiemurala::assets {

std::vector<std::uint8_t> encodeBmp(const Picture& picture) {
    // Testing the signs first keeps a negative side from being cast to a huge unsigned one.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        throw std::invalid_argument("a bitmap needs a non-empty picture with one colour per pixel");

    constexpr std::uint32_t FileHeaderSize = 14;
    constexpr std::uint32_t InfoHeaderSize = 40;
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    // Integer division rounds up to a multiple of four: width 5 gives (15 + 3) / 4 * 4 = 16, width
    // 4 stays at 12.
    const std::uint32_t rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = rowSize * height;
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageSize);
    LittleEndian le(out);

    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    le.u32(pixelOffset + imageSize);  // bfSize
    le.u16(0);                        // bfReserved1
    le.u16(0);                        // bfReserved2
    le.u32(pixelOffset);              // bfOffBits

    // BITMAPINFOHEADER; a positive height means the rows run bottom-up.
    le.u32(InfoHeaderSize);  // biSize
    le.u32(width);           // biWidth
    le.u32(height);          // biHeight
    le.u16(1);               // biPlanes
    le.u16(24);              // biBitCount
    le.u32(0);               // biCompression: BI_RGB
    le.u32(imageSize);       // biSizeImage
    le.u32(2835);            // biXPelsPerMeter: 72 dpi
    le.u32(2835);            // biYPelsPerMeter
    le.u32(0);               // biClrUsed
    le.u32(0);               // biClrImportant

    // y is signed so that the countdown can pass row 0 and stop.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb colour = picture.at(x, y);
            out.push_back(colour.b);
            out.push_back(colour.g);
            out.push_back(colour.r);
        }
        // Adds zero to three bytes, one for width 5; without them the rows would drift from
        // rowSize.
        for (std::uint32_t pad = width * 3; pad < rowSize; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace kiemurala::assets
