#pragma once

#include <cstdint>
#include <vector>

#include "model/Picture.h"

namespace kiemurala::assets {

// A 24-bit uncompressed Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER,
// then the rows bottom-up, blue-green-red, each row padded to four bytes.
std::vector<std::uint8_t> encodeBmp(const Picture& picture);

}  // namespace kiemurala::assets
