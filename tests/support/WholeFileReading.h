#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/FieldFileReader.h"
#include "model/Kind.h"

namespace kiemurala::testing {

// A field file read the plain way, whole and in memory, to hold the streaming
// reader against: CR LF, a CR alone and an LF alone each end a line, and there
// is no empty line after a final break. The lines are views into `text`, which
// must outlive them.

// The line that begins at `at`, and `at` moved past its break; the empty text
// once the text is used up, as a line that is not in the file reads.
inline std::string_view takeLine(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return {};
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size()) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++at;
    }
    return line;
}

// Every line of the text.
inline std::vector<std::string_view> allLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) lines.push_back(takeLine(text, at));
    return lines;
}

// Line i, the empty text past the last line.
inline std::string_view lineAt(const std::vector<std::string_view>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : std::string_view();
}

// What a cell line loads, compared whole.
inline CellLine cellOfLine(std::string_view line) {
    if (line.empty() || line == "1") return {};
    for (const auto& [text, kind] :
         {std::pair{"2", Kind::Apple}, std::pair{"3", Kind::Block}, std::pair{"4", Kind::Brick},
          std::pair{"7", Kind::Man}, std::pair{"8", Kind::Candy}})
        if (line == text) return {true, kind};
    return {true, Kind::None};
}

}  // namespace kiemurala::testing
