#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiemurala::testing {

// A field file, as a save writes it, from a few rows of letters (row 1 first,
// column 1 at the left; cells left out are empty):
//   .  empty    O  apple    K  candy    P  block    T  brick    U  man
//   H, S  where the new game's worm lies (the file holds nothing there)
inline std::string fieldBytes(const std::vector<std::string>& rows, std::int32_t winLength, std::int32_t interval) {
    std::string bytes;
    for (int column = 1; column <= 66; ++column) {
        for (int row = 1; row <= 40; ++row) {
            const std::size_t r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(column - 1);
            const char letter = r < rows.size() && c < rows[r].size() ? rows[r][c] : '.';
            switch (letter) {
                case 'O':
                    bytes += "2";
                    break;
                case 'P':
                    bytes += "3";
                    break;
                case 'T':
                    bytes += "4";
                    break;
                case 'U':
                    bytes += "7";
                    break;
                case 'K':
                    bytes += "8";
                    break;
                case '.':
                case 'H':
                case 'S':
                    break;
                default:
                    throw std::invalid_argument(std::string("unknown letter ") + letter);
            }
            bytes += "\r\n";
        }
    }
    return bytes + std::to_string(winLength) + "\r\n" + std::to_string(interval) + "\r\n";
}

}  // namespace kiemurala::testing
