// The integer syntax read a piece at a time gives what a reading of the whole
// text gives, at every split and at any length.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/IntegerText.h"

namespace kiemurala {
namespace {

// A second reading of the syntax, written from its rules directly on the whole text.
std::optional<std::int32_t> wholeTextReading(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool hex = false;
    bool negative = false;
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        hex = true;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0xFFFFFFFFll) return std::nullopt;
    }
    if (hex) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The scanner fed the text cut at `cut`, and fed it byte by byte.
std::optional<std::int32_t> splitAt(std::string_view text, std::size_t cut) {
    IntegerScanner scanner;
    scanner.feed(text.substr(0, cut));
    scanner.feed(text.substr(cut));
    return scanner.value();
}

std::optional<std::int32_t> byteByByte(std::string_view text) {
    IntegerScanner scanner;
    for (char c : text) scanner.feed(std::string_view(&c, 1));
    return scanner.value();
}

TEST(IntegerScanner, EveryShortTextReadsAsTheWholeTextReadingAtEverySplit) {
    // Every text of up to five characters over the characters that matter to the syntax.
    const std::string alphabet = " +-$xX019aFg\r";
    std::vector<std::string> texts{""};
    for (std::size_t length = 0, from = 0; length < 5; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        from = to;
    }
    for (const std::string& text : texts) {
        const auto expected = wholeTextReading(text);
        ASSERT_EQ(parseInteger(text), expected) << "\"" << text << "\"";
        ASSERT_EQ(byteByByte(text), expected) << "\"" << text << "\"";
        for (std::size_t cut = 0; cut <= text.size(); ++cut)
            ASSERT_EQ(splitAt(text, cut), expected) << "\"" << text << "\" cut at " << cut;
    }
}

TEST(IntegerScanner, LongTextsReadExactlyWhateverTheirLength) {
    const std::string million(1'000'000, ' ');
    const std::string zeros(1'000'000, '0');
    struct Case {
        std::string text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {million + "25", 25},
        {million + "25 ", std::nullopt},
        {zeros + "25", 25},
        {million + zeros + "19", 19},
        {"-" + zeros + "2147483648", INT_MIN},
        {"+" + zeros + "2147483647", INT_MAX},
        {zeros + "2147483648", std::nullopt},
        {"$" + zeros + "FFFFFFFF", -1},
        {"0x" + zeros + "100000000", std::nullopt},
        {zeros, 0},
        {million, std::nullopt},
        {std::string(1'000'000, '9'), std::nullopt},
        {"-" + million, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text.size() << " characters";
        EXPECT_EQ(wholeTextReading(c.text), c.value) << c.text.size() << " characters";
        // In the pieces a file arrives in.
        IntegerScanner scanner;
        for (std::size_t at = 0; at < c.text.size(); at += 4093)
            scanner.feed(std::string_view(c.text).substr(at, 4093));
        EXPECT_EQ(scanner.value(), c.value) << c.text.size() << " characters in pieces";
    }
}

}  // namespace
}  // namespace kiemurala
