// File bytes quoted in a message: one byte is one character, controls are
// visible, and a long line is cut off.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "editor/ShownText.h"

namespace kiemurala {
namespace {

// Bytes are read as Latin-1, and control bytes below 0x20 and 0x7F turn into their Unicode control
// pictures.
TEST(ShownText, EachByteIsOneVisibleCharacter) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // Some literals are split in two because an escape would otherwise swallow the digit after it:
    // "\x85" followed by 2 would be read as one longer hexadecimal number. The string with a zero
    // byte gets its length, 3, as it would otherwise end at that byte.
    const Case cases[] = {
        {"", ""},
        {"25 ", "25 "},
        {"<b>7</b>", "<b>7</b>"},
        {std::string("1\0"
                     "2",
                     3),
         "1\u24002"},
        {"\t\r\n\x1b", "\u2409\u240d\u240a\u241b"},
        {"\x1f\x7f", "\u241f\u2421"},
        {"\xe4\xf6\xc5", "\u00e4\u00f6\u00c5"},  // Latin-1 letters
        {"\xa0\xff", "\u00a0\u00ff"},
        {"\x80\x9f", "\u2039x80\u203a\u2039x9F\u203a"},  // C1 controls, which have no pictures
        {"1\x85"
         "2",
         "1\u2039x85\u203a2"},
        {"\xc3\xa4", "\u00c3\u00a4"},  // UTF-8 in a file is two Latin-1 characters
    };
    for (const Case& c : cases) EXPECT_EQ(shownBytes(c.bytes), c.shown) << c.bytes;
}

TEST(ShownText, EveryC1ControlShowsItsCode) {
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        // Two hexadecimal digits and the terminating zero.
        char code[3];
        std::snprintf(code, sizeof code, "%02X", byte);
        const std::string expected = "\u2039x" + std::string(code) + "\u203a";
        EXPECT_EQ(shownBytes(std::string(1, static_cast<char>(byte))), expected) << "byte " << byte;
    }
}

TEST(ShownText, NoTwoLinesOfUpToTwoBytesLookTheSame) {
    std::set<std::string> seen;
    std::size_t lines = 0;
    // A first value of -1 stands for a line of one byte, so the loops cover 257 * 256 = 65792
    // lines: 256 of one byte and 65536 of two.
    for (int first = -1; first < 256; ++first)
        for (int second = 0; second < 256; ++second, ++lines) {
            std::string bytes;
            if (first >= 0) bytes += static_cast<char>(first);
            bytes += static_cast<char>(second);
            const std::string shown = shownBytes(bytes);
            EXPECT_EQ(shown.find("\uFFFD"), std::string::npos)
                << "a replacement character for " << first << ", " << second;
            seen.insert(shown);
        }
    // The set drops duplicates, so equal sizes mean that different bytes are told apart in a
    // message.
    EXPECT_EQ(seen.size(), lines);
}

// The limit counts characters shown, not bytes of UTF-8: sixty zero bytes become sixty pictures of
// three bytes each and are kept whole. When goesOn is true the line has more than the bytes given,
// so sixty characters get the ellipsis even though none of them is cut.
TEST(ShownText, ALineIsQuotedUpToSixtyCharactersThenCutOff) {
    const std::string sixty(60, '7');
    const std::string ellipsis = "\u2026";
    struct Case {
        std::string bytes;
        bool goesOn;
        std::string quoted;
    };
    const Case cases[] = {
        {"", false, ""},
        {"abc", false, "abc"},
        {sixty, false, sixty},
        {sixty + "8", false, sixty + ellipsis},
        {sixty, true, sixty + ellipsis},
        {std::string(59, ' ') + std::string(1, '\0'), false, std::string(59, ' ') + "\u2400"},
        {std::string(60, '\0'), true,
         [] {
             std::string s;
             for (int i = 0; i < 60; ++i) s += "\u2400";
             return s + "\u2026";
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedLine(c.bytes, c.goesOn), c.quoted) << c.bytes.size() << " bytes";
}

}  // namespace
}  // namespace kiemurala
