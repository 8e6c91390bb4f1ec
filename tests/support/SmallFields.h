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

// A field in rows of letters, and the win length it is played at.
struct LetterField {
    std::vector<std::string> rows;
    std::int32_t winLength = 0;
};

// Apples all over the field, and a candy in a pocket at the right border: the
// field check counts the candy, but its growth shows only after the worm has
// hit the border. No route wins, and a search takes minutes to see it.
inline LetterField candyOutOfReach() {
    LetterField field;
    field.rows.assign(40, std::string(66, '.'));
    field.rows[1] = ".SSH" + std::string(62, '.');
    int apples = 0;
    for (std::size_t row = 4; row < 38; row += 3)
        for (std::size_t column = 5; column < 60; column += 4, ++apples) field.rows[row][column] = 'O';
    field.rows[19][65] = 'P';
    field.rows[20][65] = 'K';
    field.rows[21][65] = 'P';
    field.winLength = 3 + apples + 2;
    return field;
}

}  // namespace kiemurala::testing
