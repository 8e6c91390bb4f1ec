/*
 * Pins the conversions between text and 32-bit integers: a table of accepted and refused texts for
 * parseInteger, the zero that spinValue gives where parseInteger gives nothing, and a round trip
 * from integerText back through parseInteger. The first two tests walk tables of the same row
 * type; the third makes its texts from values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "editor/IntegerText.h"

namespace kiemurala {
namespace {

// For a text that must be refused the value is empty, which is a different answer from a value of
// 0.
struct Case {
    const char* text;
    std::optional<std::int32_t> value;
};

constexpr std::optional<std::int32_t> None = std::nullopt;

TEST(IntegerText, ReadsTheSettingsSyntax) {
    const Case cases[] = {
        // Decimal, with leading spaces and an optional sign.
        {"25", 25},
        {" 25", 25},
        {"    25", 25},
        {"0019", 19},
        {"0", 0},
        {"-0", 0},
        {"-5", -5},
        {"+7", 7},
        {" -5", -5},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"+0002147483647", INT_MAX},
        {"2147483648", None},
        {"-2147483649", None},
        {"99999999999999999999", None},
        // Hexadecimal without a sign, up to 32 bits.
        {"$FF", 255},
        {"$ff", 255},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {" $10", 16},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"0x0000000FF", 255},
        {"$100000000", None},
        // Nothing may follow, nothing else may lead.
        {"25 ", None},
        {"2 5", None},
        {"\t25", None},
        {"1e3", None},
        {"12a", None},
        {"$FG", None},
        {"0x1 ", None},
        // Not numbers at all.
        {"", None},
        {" ", None},
        {"-", None},
        {"+", None},
        {"$", None},
        {"x", None},
        {"0x", None},
        {"+$5", None},
        {"-$5", None},
        {"$-5", None},
        {"$+5", None},
        {"--5", None},
        {"+-5", None},
        {"- 5", None},
        {"0$5", None},
        {"00x5", None},
        {"abc", None},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerText, ASpinBoxReadsZeroWhenItsTextIsNoNumber) {
    // Each row needs a value here, because the loop dereferences it unchecked. "25 " turns to 0
    // and not 25: one trailing space spoils the whole text.
    const Case cases[] = {{"", 0}, {"abc", 0}, {"25 ", 0}, {" 42", 42}, {"$FFFFFFFF", -1}, {"-19", -19}};
    for (const auto& c : cases) EXPECT_EQ(spinValue(c.text), *c.value) << '"' << c.text << '"';
}

TEST(IntegerText, WrittenValuesReadBackUnchanged) {
    // INT_MIN is in the list because its digits, 2147483648, do not fit in a signed 32-bit integer
    // until the sign is applied.
    for (const std::int32_t value : {0, 19, 200, -1, -250, INT_MAX, INT_MIN}) {
        const std::string text = integerText(value);
        EXPECT_EQ(text, std::to_string(value));
        EXPECT_EQ(parseInteger(text), value) << text;
    }
}

}  // namespace
}  // namespace kiemurala
