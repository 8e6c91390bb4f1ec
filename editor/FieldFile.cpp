#include "editor/FieldFile.h"

#include <array>

#include "editor/IntegerText.h"
#include "model/Geometry.h"

namespace kiemurala::FieldFile {

namespace {

// The cell an object counts for: (Left + 1) / 10 and (Top + 1) / 10, truncated toward zero.
std::int64_t cellCoordinate(std::int32_t pixel) {
    return (std::int64_t{pixel} + 1) / CellSize;
}

}  // namespace

std::string write(const Field& field, std::int32_t winLength, std::int32_t tickInterval) {
    // Walking oldest to newest, a later object overwrites: each cell keeps its newest one.
    std::array<std::string, CellLines> cells;
    field.forEach([&](const ObjectView& object) {
        const std::int64_t column = cellCoordinate(object.Left);
        const std::int64_t row = cellCoordinate(object.Top);
        if (column < 1 || column > FieldColumns || row < 1 || row > FieldRows) return;
        cells[lineOf(static_cast<int>(column), static_cast<int>(row))] = std::to_string(object.Tag);
    });
    std::string text;
    text.reserve(CellLines * 3 + 32);
    for (const std::string& cell : cells) text.append(cell).append("\r\n");
    text.append(integerText(winLength)).append("\r\n");
    text.append(integerText(tickInterval)).append("\r\n");
    return text;
}

}  // namespace kiemurala::FieldFile
