/*
 * Reduces a saved field and a winning route to a few counts, then those counts to points and a
 * grade. measureField reads the file line by line, and a cell counts only when its whole line
 * equals a tag. gradePoints sums whole-number shares of the counts, each rounded down by itself,
 * and gradeOfPoints sets the sum against two thresholds.
 */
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
    // Stops after the cell lines, so a later line that happens to read 7, 2 or 8 is not counted as
    // an object.
    for (std::size_t line = 0; line < FieldFile::CellLines && start < fieldFileBytes.size(); ++line) {
        std::size_t end = fieldFileBytes.find('\n', start);
        if (end == std::string_view::npos) end = fieldFileBytes.size();
        std::string_view text = fieldFileBytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text == "7") ++measure.men;
        if (text == "2") ++measure.apples;
        if (text == "8") ++measure.candy;
        start = end + 1;
    }
    measure.winLength = spinValue(lineAt(fieldFileBytes, FieldFile::WinLengthLine));
    measure.interval = spinValue(lineAt(fieldFileBytes, FieldFile::TickIntervalLine));
    for (const RouteStep& step : route.steps)
        for (const char key : step.keys) ++(key == '0' ? measure.shots : measure.turns);
    measure.shoots = measure.shots > 0;
    // Win length 20 with 4 apples and 2 candies leaves 20 - 3 - 4 - 6 = 7. A man gives 2, so (7 +
    // 1) / 2 = 4 men, rounded up and capped by the men present.
    const int growthStillOwed = std::max(0, measure.winLength - 3 - measure.apples - 3 * measure.candy);
    measure.menToEncircle = std::min(measure.men, (growthStillOwed + 1) / 2);
    return measure;
}

std::int64_t gradePoints(const GradeMeasure& measure) {
    // An interval of 180 gives 70 / 10 = 7 points; one slower than 250 gives 0, not a deduction.
    const std::int64_t pace = std::max(0, 250 - measure.interval) / 10;
    const std::int64_t way = measure.ticks / 25;
    const std::int64_t hands = measure.turns / 6;
    const std::int64_t shooting = measure.shots == 0 ? 0 : 4 + measure.shots;
    return pace + way + hands + 3 * measure.menToEncircle + shooting + measure.candy / 2;
}

Grade gradeOfPoints(std::int64_t points) {
    return points < KeskitasoPoints ? Grade::Helppo : points < VaikeaPoints ? Grade::Keskitaso : Grade::Vaikea;
}

}  // namespace kiemurala
