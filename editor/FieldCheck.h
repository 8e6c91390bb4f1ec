#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Field.h"

namespace kiemurala {

// What a designer is told about a field before it is played. The check reads
// the field and the two settings and changes nothing.
enum class Severity { CannotBeWon, Warning };

struct CheckCell {
    int column = 0;
    int row = 0;
    friend bool operator==(CheckCell, CheckCell) = default;
};

struct Finding {
    Severity severity = Severity::Warning;
    std::string text;  // short, Finnish
    std::vector<CheckCell> cells;
    friend bool operator==(const Finding&, const Finding&) = default;
};

struct FieldCheckResult {
    // Those that make the field unwinnable first, then the warnings.
    std::vector<Finding> findings;
    // 1 for each reachable apple, 3 for each reachable candy, 2 for each man who can be encircled.
    std::int64_t mostGrowth = 0;

    bool canBeWon() const;
    // The longest the worm can grow: its starting length 3 plus the most growth.
    std::int64_t longestWorm() const { return 3 + mostGrowth; }
    friend bool operator==(const FieldCheckResult&, const FieldCheckResult&) = default;
};

// The worm is the field's "Pala1" heading `heading`; the settings are the spin
// boxes' texts, read as the game reads them (not a number is 0).
FieldCheckResult checkField(const Field& field, std::string_view heading, std::string_view winLengthText,
                            std::string_view intervalText);

// The one line that sums a result up, e.g. "Kentän voi voittaa: mato voi kasvaa pituuteen 31."
std::string verdictText(const FieldCheckResult& result);

}  // namespace kiemurala
