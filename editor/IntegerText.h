#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiemurala {

// Reads a whole number as field files and spin boxes hold it: leading spaces,
// then a decimal with an optional sign in the signed 32-bit range, or, with no
// sign, a hexadecimal of up to 32 bits after "$", "x", "X", "0x" or "0X".
// Nothing may follow. Anything else is not a number.
std::optional<std::int32_t> parseInteger(std::string_view text);

// A spin box's value: its text read as above, 0 when it is not a number.
std::int32_t spinValue(std::string_view text);

std::string integerText(std::int32_t value);

}  // namespace kiemurala
