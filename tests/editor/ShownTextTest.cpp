// File bytes quoted in a message: one byte is one character, controls are
// visible, and a long line is cut off.
#include <gtest/gtest.h>

#include <string>

#include "editor/ShownText.h"

namespace kiemurala {
namespace {

TEST(ShownText, EachByteIsOneVisibleCharacter) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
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
        {"\x80\x9f", "\ufffd\ufffd"},  // C1 controls, which have no pictures
        {"\xc3\xa4", "\u00c3\u00a4"},  // UTF-8 in a file is two Latin-1 characters
    };
    for (const Case& c : cases) EXPECT_EQ(shownBytes(c.bytes), c.shown) << c.bytes;
}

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
