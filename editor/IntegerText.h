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

// The same reading, fed a piece at a time and holding only a few words
// whatever the length of the text: a settings line of any length is read
// exactly as the whole text would be.
class IntegerScanner {
public:
    void feed(std::string_view piece);
    // The number read from everything fed so far, or nothing.
    std::optional<std::int32_t> value() const;

private:
    enum class Stage {
        Spaces,        // only spaces so far
        LeadingZero,   // "0": a decimal, or the start of "0x"
        AfterSign,     // "+" or "-": digits must follow
        Decimal,       // digits
        AfterHexMark,  // "$", "x", "X", "0x" or "0X": hexadecimal digits must follow
        Hex,           // hexadecimal digits
        Invalid,       // no number, whatever follows
    };
    Stage stage_ = Stage::Spaces;
    bool negative_ = false;
    // Kept small: a decimal stops at 2^31 + 1, a hexadecimal at 2^32, past which it is no number.
    std::uint64_t magnitude_ = 0;
};

// A spin box's value: its text read as above, 0 when it is not a number.
std::int32_t spinValue(std::string_view text);

std::string integerText(std::int32_t value);

}  // namespace kiemurala
