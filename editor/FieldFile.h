#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
}  // namespace FieldFile

}  // namespace kiemurala
