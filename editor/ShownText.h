#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kiemurala {

// How many characters of a line a message quotes before it cuts the line off with "…".
inline constexpr std::size_t QuotedLineLimit = 60;

// File bytes as a message shows them, in UTF-8: one byte is one character
// (Latin-1); control characters show as their pictures (U+2400 + code, U+2421
// for DEL) and the C1 controls, which have none, as their code, e.g. "‹x85›"
// for 0x85, so that nothing in a line is invisible or cuts the message short,
// and no two lines look the same.
std::string shownBytes(std::string_view bytes);

// The text of a quoted line: its first `QuotedLineLimit` characters as above,
// then "…" when `goesOn` says the line is longer than that.
std::string quotedLine(std::string_view firstBytes, bool goesOn);

}  // namespace kiemurala
