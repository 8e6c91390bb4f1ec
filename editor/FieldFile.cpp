#include "editor/FieldFile.h"

#include <array>
#include <optional>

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
    std::array<std::optional<std::int32_t>, CellLines> cells{};
    field.forEach([&](const ObjectView& object) {
        const std::int64_t column = cellCoordinate(object.Left);
        const std::int64_t row = cellCoordinate(object.Top);
        if (column < 1 || column > FieldColumns || row < 1 || row > FieldRows) return;
        cells[lineOf(static_cast<int>(column), static_cast<int>(row))] = object.Tag;
    });
    std::string text;
    text.reserve(CellLines * 3 + 32);
    for (const std::optional<std::int32_t>& tag : cells) {
        if (tag) text.append(std::to_string(*tag));
        text.append("\r\n");
    }
    text.append(integerText(winLength)).append("\r\n");
    text.append(integerText(tickInterval)).append("\r\n");
    return text;
}

}  // namespace kiemurala::FieldFile
