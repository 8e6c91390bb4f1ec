#pragma once

#include <cstdint>
#include <vector>

namespace kiemurala::assets {

// Appends integers to a byte buffer, least significant byte first, as the
// Windows file formats store them.
class LittleEndian {
public:
    explicit LittleEndian(std::vector<std::uint8_t>& out) : out_(out) {}

    void u16(std::uint16_t value) {
        out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void tag(const char (&fourCharacters)[5]) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(fourCharacters[i]));
    }

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace kiemurala::assets
