#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Field.h"

namespace kiemurala {

// A field file: 2,640 cell lines column by column (column 1 rows 1..40 first),
// then the win length and the tick interval; every line ends in CR LF.
namespace FieldFile {
inline constexpr std::size_t CellLines = 66 * 40;
inline constexpr std::size_t WinLengthLine = CellLines;
inline constexpr std::size_t TickIntervalLine = CellLines + 1;

// The line of the cell in column c and row r, both from 1.
constexpr std::size_t lineOf(int column, int row) {
    return static_cast<std::size_t>((column - 1) * 40 + (row - 1));
}

// The text a save writes: each cell's newest object's kind code, or an empty line.
std::string write(const Field& field, std::int32_t winLength, std::int32_t tickInterval);

// Splits a file into lines: CR LF, a CR alone and an LF alone each end one.
std::vector<std::string> splitLines(std::string_view text);

// Line i of a file, the empty text past its last line.
std::string_view line(const std::vector<std::string>& lines, std::size_t index);
}  // namespace FieldFile

}  // namespace kiemurala
