// The integer syntax of field files and spin boxes, held against a second
// reading of its rules written here from scratch: the text is split into its
// parts first, and the range is judged on the digit strings, not on arithmetic.
//
//   leading spaces, then either an optional "+" or "-" and decimal digits in the
//   signed 32-bit range, or, with no sign, a hexadecimal of up to 32 bits after
//   "$", "x", "X", "0x" or "0X"; nothing may follow; anything else is no number.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "editor/IntegerText.h"

namespace {

bool allOf(std::string_view text, bool (*accepts)(char)) {
    for (char c : text)
        if (!accepts(c)) return false;
    return true;
}
bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Compares two digit strings without leading zeros by their numeric value.
bool notAbove(std::string_view digits, std::string_view limit) {
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

std::optional<std::int32_t> readDecimal(std::string_view digits, bool negative) {
    if (digits.empty() || !allOf(digits, isDecimal)) return std::nullopt;
    digits = withoutLeadingZeros(digits);
    if (!notAbove(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
    const long long magnitude = std::strtoll(std::string(digits).c_str(), nullptr, 10);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> readHex(std::string_view digits) {
    if (digits.empty() || !allOf(digits, isHex)) return std::nullopt;
    digits = withoutLeadingZeros(digits);
    if (digits.size() > 8) return std::nullopt;
    const unsigned long bits = std::strtoul(std::string(digits).c_str(), nullptr, 16);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

std::optional<std::int32_t> readIndependently(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;  // empty, or spaces only
    text.remove_prefix(start);
    for (std::string_view mark : {"0x", "0X", "$", "x", "X"})
        if (text.starts_with(mark)) return readHex(text.substr(mark.size()));
    if (text.starts_with('+')) return readDecimal(text.substr(1), false);
    if (text.starts_with('-')) return readDecimal(text.substr(1), true);
    return readDecimal(text, false);
}

[[noreturn]] void mismatch(std::string_view text, const char* what) {
    std::fprintf(stderr, "integer syntax: %s for the %zu-byte text \"%.*s\"\n", what, text.size(),
                 static_cast<int>(text.size() < 200 ? text.size() : 200), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> read = kiemurala::parseInteger(text);
    const std::optional<std::int32_t> expected = readIndependently(text);
    if (read.has_value() != expected.has_value())
        mismatch(text, read ? "read as a number although it is none" : "not read although it is a number");
    if (read && *read != *expected) mismatch(text, "read as another value");
    if (kiemurala::spinValue(text) != expected.value_or(0)) mismatch(text, "a spin box's value differs");
    // What the game writes it reads back unchanged.
    if (read && kiemurala::parseInteger(kiemurala::integerText(*read)) != read)
        mismatch(text, "its value written out does not read back");
    return 0;
}
