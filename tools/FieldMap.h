#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The readable source of a field in the game's library: a few "key: value"
// lines, then "kartta:" and the field's 40 rows of 66 letters each:
//   .  empty    O  apple    K  candy    P  block    T  brick    U  man
//   H  the head and S the other segments of the worm a new game lays (row 2, columns 2 to 4)
// Keys: "nimi" (its name), "taso" (its grade in the library: helppo, keskitaso
// or vaikea), "voittopituus" (win length), "nopeus" (interval, ms),
// and any number of "varoitus" lines: the beginnings of the check's warnings
// that the designer means the field to have.
namespace kiemurala::fieldmap {

inline constexpr int Columns = 66;
inline constexpr int Rows = 40;

struct FieldMap {
    std::string name;
    std::string grade;
    std::int32_t winLength = 0;
    std::int32_t interval = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> rows;  // row 1 first; column c is rows[r - 1][c - 1]

    char at(int column, int row) const { return rows[row - 1][column - 1]; }
};

// The kind code a letter stands for; 0 for an empty cell.
inline std::int32_t kindOf(char letter) {
    switch (letter) {
        case 'O':
            return 2;
        case 'P':
            return 3;
        case 'T':
            return 4;
        case 'U':
            return 7;
        case 'K':
            return 8;
        case 'H':
        case 'S':
            return 1;
        default:
            return 0;
    }
}

inline std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Reads a map source; throws std::runtime_error naming what is wrong.
inline FieldMap parse(const std::string& text) {
    FieldMap map;
    std::istringstream in(text);
    std::string line;
    bool inMap = false;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inMap) {
            if (line.empty()) continue;
            if (line.size() != Columns)
                throw std::runtime_error("line " + std::to_string(lineNumber) + ": a row of " +
                                         std::to_string(line.size()) + " letters, not 66");
            for (char c : line)
                if (c != '.' && kindOf(c) == 0)
                    throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown letter '" +
                                             std::string(1, c) + "'");
            map.rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error("line " + std::to_string(lineNumber) + ": no ':'");
        const std::string key = trimmed(std::string_view(line).substr(0, colon));
        const std::string value = trimmed(std::string_view(line).substr(colon + 1));
        if (key == "nimi")
            map.name = value;
        else if (key == "taso")
            map.grade = value;
        else if (key == "voittopituus")
            map.winLength = std::stoi(value);
        else if (key == "nopeus")
            map.interval = std::stoi(value);
        else if (key == "varoitus")
            map.warnings.push_back(value);
        else if (key == "kartta")
            inMap = true;
        else
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown key " + key);
    }
    if (map.rows.size() != Rows) throw std::runtime_error(std::to_string(map.rows.size()) + " rows, not 40");
    // The worm is the one a new game lays, and only that.
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c) {
            const char letter = map.at(c, r);
            const bool wormCell = r == 2 && c >= 2 && c <= 4;
            const char wanted = c == 4 ? 'H' : 'S';
            if (wormCell != (letter == 'H' || letter == 'S') || (wormCell && letter != wanted))
                throw std::runtime_error("the worm must lie as a new game lays it: S S H in row 2, columns 2 to 4");
        }
    return map;
}

// The field file the game's save would write for this field with the new game's worm on it.
inline std::string fieldFile(const FieldMap& map) {
    std::string text;
    for (int c = 1; c <= Columns; ++c)
        for (int r = 1; r <= Rows; ++r) {
            const std::int32_t kind = kindOf(map.at(c, r));
            if (kind != 0) text += std::to_string(kind);
            text += "\r\n";
        }
    text += std::to_string(map.winLength) + "\r\n";
    text += std::to_string(map.interval) + "\r\n";
    return text;
}

}  // namespace kiemurala::fieldmap
