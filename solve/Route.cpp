/*
 * Holds a route as steps of a tick and its keys, and converts it to and from text with one "tick:
 * keys" line per step. Reading checks each line and gives up at the first bad one, while the
 * recorder builds the same kind of route from keys as they are typed.
 */
#include "solve/Route.h"

#include <charconv>
#include <limits>

#include "model/RuleText.h"

namespace kiemurala {

// Only the last step is looked at, so ticks have to be added in order for each to keep a single
// step.
void Route::add(std::int64_t tick, char key) {
    if (steps.empty() || steps.back().tick != tick) steps.push_back({tick, {}});
    steps.back().keys.push_back(key);
}

std::size_t Route::keyCount() const {
    std::size_t count = 0;
    for (const RouteStep& step : steps) count += step.keys.size();
    return count;
}

// Comments are marked with #, which readRoute cuts off, so they do not come back.
std::string writeRoute(const Route& route, const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments) text += "# " + comment + "\n";
    for (const RouteStep& step : route.steps) text += std::to_string(step.tick) + ": " + step.keys + "\n";
    return text;
}

namespace {

// Stripping \r as well lets lines ending in \r\n be read.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

RouteReading readRoute(std::string_view text) {
    RouteReading reading;
    int lineNumber = 0;
    // Empties the route, so a failed reading carries no partial steps.
    auto fail = [&](const std::string& what) {
        reading.error = fillText(KIEMURALA_TEXT("Rules", "rivi %1: %2"), {std::to_string(lineNumber), what});
        reading.route = {};
        return reading;
    };
    while (!text.empty()) {
        // Blank and comment lines count too, so an error names the line as it stands in the text.
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trimmed(line);
        if (line.empty()) continue;

        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return fail(KIEMURALA_TEXT("Rules", "odotettiin muotoa \"N: NÄPPÄIMET\""));
        const std::string_view number = trimmed(line.substr(0, colon));
        std::int64_t tick = -1;
        // The number must use up the whole text before the colon: "12x" stops at the x and is
        // refused, as is a value too large for 64 bits.
        const auto [rest, status] = std::from_chars(number.data(), number.data() + number.size(), tick);
        if (number.empty() || status != std::errc() || rest != number.data() + number.size() || tick < 0)
            return fail(fillText(KIEMURALA_TEXT("Rules", "\"%1\" ei ole tikkien määrä"), {number}));
        // An equal tick is allowed and joins the step before: "5: 4" and then "5: 8" become one
        // step with keys 48.
        if (!reading.route.steps.empty() && tick < reading.route.steps.back().tick)
            return fail(KIEMURALA_TEXT("Rules", "tikit eivät saa vähetä"));

        bool anyKey = false;
        for (const char key : line.substr(colon + 1)) {
            if (key == ' ' || key == '\t') continue;
            if (!isGameKey(key))
                return fail(fillText(KIEMURALA_TEXT("Rules", "\"%1\" ei ole pelin näppäin (0, 2, 4, 6, 8)"),
                                     {std::string_view(&key, 1)}));
            reading.route.add(tick, key);
            anyKey = true;
        }
        if (!anyKey) return fail(KIEMURALA_TEXT("Rules", "rivillä ei ole näppäimiä"));
    }
    return reading;
}

// Has to be called before each new game, or its keys would follow on from the last one's ticks.
void RouteRecorder::start() {
    ticks_ = 0;
    route_ = {};
}

// Other keys are dropped, which keeps the recorded route within what readRoute accepts.
void RouteRecorder::key(char key) {
    if (isGameKey(key)) route_.add(ticks_, key);
}

}  // namespace kiemurala
