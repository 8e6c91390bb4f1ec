#pragma once

#include <string>
#include <string_view>

namespace kiemurala {

// The library's small text files (its index, its shortest wins) are read alike:
// UTF-8, a record a line, lines ending in LF or CR LF, blank lines and lines
// starting with "#" skipped.
//
// Calls `take(line)` for each line that holds a record, in order, the line's
// end taken off; `take` returns what is wrong with it, or an empty text. The
// first fault ends the reading: the answer is it, after "rivi N: ".
template <class Take>
std::string readLibraryLines(std::string_view text, Take take) {
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string fault = take(line);
        if (!fault.empty()) return "rivi " + std::to_string(lineNumber) + ": " + fault;
    }
    return {};
}

// A bare file name: the library's files never point out of its own folder.
inline bool isBareFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name != "." && name != "..";
}

}  // namespace kiemurala
