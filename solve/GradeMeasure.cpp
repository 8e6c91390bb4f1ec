#include "solve/GradeMeasure.h"

#include <algorithm>

#include "editor/FieldFile.h"
#include "editor/IntegerText.h"

namespace kiemurala {

namespace {

// The line `index` of a field file (without its CR LF), or empty past the end.
std::string_view lineAt(std::string_view bytes, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t line = 0; line < index; ++line) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

GradeMeasure measureField(std::string_view fieldFileBytes, const Route& route, std::int64_t ticks) {
    GradeMeasure measure;
    measure.ticks = ticks;
    std::size_t start = 0;
    for (std::size_t line = 0; line < FieldFile::CellLines && start < fieldFileBytes.size(); ++line) {
        std::size_t end = fieldFileBytes.find('\n', start);
        if (end == std::string_view::npos) end = fieldFileBytes.size();
        std::string_view text = fieldFileBytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text == "7") ++measure.men;
        start = end + 1;
    }
    measure.interval = spinValue(lineAt(fieldFileBytes, FieldFile::TickIntervalLine));
    measure.shoots = std::any_of(route.steps.begin(), route.steps.end(),
                                 [](const RouteStep& step) { return step.keys.find('0') != std::string::npos; });
    return measure;
}

std::int64_t gradePoints(const GradeMeasure& measure) {
    std::int64_t points = 10 * (260 - static_cast<std::int64_t>(measure.interval)) + 2 * measure.ticks;
    if (measure.men > 0) points += 200;
    if (measure.men > 1) points += 100;
    if (measure.shoots) points += 100;
    return points;
}

Grade gradeOfPoints(std::int64_t points) {
    return points < KeskitasoPoints ? Grade::Helppo : points < VaikeaPoints ? Grade::Keskitaso : Grade::Vaikea;
}

}  // namespace kiemurala
