/*
 * Reads whole numbers with a state machine that carries just a stage, a sign and a magnitude from
 * one character to the next, so a number may be split between pieces at any point. feed advances
 * the stage, and once it is Invalid no later text can change that. value judges what has been read
 * without altering it, so it may be asked between feeds. parseInteger is one feed followed by
 * value, and spinValue builds on it.
 */
#include "editor/IntegerText.h"

#include <cstring>

namespace kiemurala {

namespace {

// One more than the highest value, so that -2147483648 gets through feed; value() turns away the
// same magnitude without a minus.
constexpr std::uint64_t DecimalLimit = 2147483648ull;  // the magnitude of the lowest value
constexpr std::uint64_t HexLimit = 0xFFFFFFFFull;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first position from `at` that does not hold `c`, eight bytes at a time.
std::size_t skipRun(std::string_view text, std::size_t at, char c) {
    // The multiplication copies the character into all eight bytes: '0' is 0x30 and gives
    // 0x3030303030303030, the same in either byte order.
    const std::uint64_t run = 0x0101010101010101ull * static_cast<unsigned char>(c);
    while (at + 8 <= text.size()) {
        std::uint64_t word;
        // Copied because the text need not be aligned for a 64-bit read.
        std::memcpy(&word, text.data() + at, 8);
        if (word != run) break;
        at += 8;
    }
    while (at < text.size() && text[at] == c) ++at;
    return at;
}

}  // namespace

void IntegerScanner::feed(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        // Runs that change nothing are crossed quickly: leading spaces, and zeros before the first other digit.
        if (stage_ == Stage::Spaces)
            i = skipRun(piece, i, ' ');
        else if (magnitude_ == 0 && (stage_ == Stage::Decimal || stage_ == Stage::Hex))
            i = skipRun(piece, i, '0');
        // A run may reach the end of the piece, where there is no character left to read.
        if (i == piece.size()) break;
        const char c = piece[i];
        switch (stage_) {
            case Stage::Spaces:
                if (c == ' ') break;
                if (c == '+' || c == '-') {
                    negative_ = c == '-';
                    stage_ = Stage::AfterSign;
                } else if (c == '$' || c == 'x' || c == 'X') {
                    stage_ = Stage::AfterHexMark;
                } else if (c == '0') {
                    stage_ = Stage::LeadingZero;
                } else if (isDecimalDigit(c)) {
                    magnitude_ = static_cast<std::uint64_t>(c - '0');
                    stage_ = Stage::Decimal;
                } else {
                    stage_ = Stage::Invalid;
                }
                break;
            case Stage::LeadingZero:
                if (c == 'x' || c == 'X') {
                    stage_ = Stage::AfterHexMark;
                } else if (isDecimalDigit(c)) {
                    magnitude_ = static_cast<std::uint64_t>(c - '0');
                    stage_ = Stage::Decimal;
                } else {
                    stage_ = Stage::Invalid;
                }
                break;
            case Stage::AfterSign:
            // The magnitude is still 0 after a sign, so the first digit needs no case of its own.
            // A hexadecimal mark is no decimal digit, which is why "-$10" and "+0x10" are refused.
            case Stage::Decimal:
                if (!isDecimalDigit(c)) {
                    stage_ = Stage::Invalid;
                    break;
                }
                magnitude_ = magnitude_ * 10 + static_cast<std::uint64_t>(c - '0');
                // Checked after every digit, so the magnitude is at most 2^31 before the next
                // multiplication and cannot overflow 64 bits, however long the text.
                stage_ = magnitude_ > DecimalLimit ? Stage::Invalid : Stage::Decimal;
                break;
            case Stage::AfterHexMark:
            case Stage::Hex: {
                const int digit = hexDigit(c);
                if (digit < 0) {
                    stage_ = Stage::Invalid;
                    break;
                }
                magnitude_ = magnitude_ * 16 + static_cast<std::uint64_t>(digit);
                stage_ = magnitude_ > HexLimit ? Stage::Invalid : Stage::Hex;
                break;
            }
            case Stage::Invalid:
                // Nothing after this can make a number.
                return;
        }
    }
}

std::optional<std::int32_t> IntegerScanner::value() const {
    switch (stage_) {
        case Stage::LeadingZero:
            return 0;
        case Stage::Decimal: {
            // Negated in 64 bits, since 2147483648 does not fit a signed 32-bit number until it
            // has its minus.
            const std::int64_t value =
                negative_ ? -static_cast<std::int64_t>(magnitude_) : static_cast<std::int64_t>(magnitude_);
            if (value > 2147483647ll) return std::nullopt;
            return static_cast<std::int32_t>(value);
        }
        case Stage::Hex:
            // The 32 bits are kept and read as signed: "$FFFFFFFF" gives -1 and "$80000000" the
            // lowest value.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude_));
        // Text that stopped too early ends here: nothing or only spaces, a lone sign, or a mark
        // without digits.
        case Stage::Spaces:
        case Stage::AfterSign:
        case Stage::AfterHexMark:
        case Stage::Invalid:
            break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    IntegerScanner scanner;
    scanner.feed(text);
    return scanner.value();
}

std::int32_t spinValue(std::string_view text) {
    return parseInteger(text).value_or(0);
}

std::string integerText(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace kiemurala
