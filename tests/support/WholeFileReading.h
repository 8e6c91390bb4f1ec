#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/FieldFileReader.h"
#include "model/Kind.h"

namespace kiemurala::testing {

// A field file read the plain way, whole and in memory, to hold the streaming
// reader against: every line of the text, CR LF, a CR alone and an LF alone
// each ending one, and no empty line after a final break.
inline std::vector<std::string> allLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Line i, the empty text past the last line.
inline std::string lineAt(const std::vector<std::string>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : std::string();
}

// What a cell line loads, compared whole.
inline CellLine cellOfLine(const std::string& line) {
    if (line.empty() || line == "1") return {};
    for (const auto& [text, kind] : {std::pair{"2", Kind::Apple}, std::pair{"3", Kind::Block},
                                     std::pair{"4", Kind::Brick}, std::pair{"7", Kind::Man},
                                     std::pair{"8", Kind::Candy}})
        if (line == text) return {true, kind};
    return {true, Kind::None};
}

}  // namespace kiemurala::testing
