// The file of the library's shortest wins: which field, how many ticks,
// proven or only found, and the field's key.
#include <gtest/gtest.h>

#include <string>

#include "editor/LibraryShortest.h"
#include "support/ReadingCase.h"

namespace kiemurala {
namespace {

// Parentheses make 64 copies of 'a'; braces would make a string of two characters.
const std::string KeyA(64, 'a');
// 63 zeros and one f give 64 characters again, a length the reader accepts, and a key that differs
// from KeyA.
const std::string KeyB = std::string(63, '0') + "f";

using ShortestFileCase = testing::ReadingCase<LibraryShortest>;

class LibraryShortestReadingTest : public ::testing::TestWithParam<ShortestFileCase> {};

TEST_P(LibraryShortestReadingTest, ReadsOrSaysWhatIsWrong) {
    const ShortestFileCase& c = GetParam();
    testing::expectReading(readLibraryShortest(c.text), c);
}

// A line needs four columns split by tabs: a file, a positive tick count, one of two words, and a
// key of 64 characters in lower case. Comment lines count in the numbering, so in "not_a_number"
// the bad line after "# x" is "rivi 2: ". A repeated file and a repeated key are each refused at
// the second line, even when the other columns differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryShortestReadingTest,
    ::testing::Values(
        ShortestFileCase{"empty", "", {}}, ShortestFileCase{"comments_and_blank_lines", "# lyhimmät\n\n", {}},
        ShortestFileCase{"proven_and_found_crlf",
                         "a.kmu\t48\ttodistettu\t" + KeyA + "\r\nb.kmu\t162\tlöydetty\t" + KeyB + "\n",
                         {{"a.kmu", 48, true, KeyA}, {"b.kmu", 162, false, KeyB}}},
        ShortestFileCase{"three_columns", "a.kmu\t48\ttodistettu\n", {}, "rivi 1: "},
        ShortestFileCase{"five_columns", "a.kmu\t48\ttodistettu\t" + KeyA + "\tx\n", {}, "rivi 1: "},
        ShortestFileCase{"spaces_not_tabs", "a.kmu 48 todistettu " + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{"not_a_number", "# x\na.kmu\tneljä\ttodistettu\t" + KeyA + "\n", {}, "rivi 2: "},
        ShortestFileCase{"no_ticks", "a.kmu\t0\ttodistettu\t" + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{"a_sign", "a.kmu\t-4\ttodistettu\t" + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{"too_many_digits", "a.kmu\t1234567890123\ttodistettu\t" + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{"unknown_word", "a.kmu\t48\tlyhin\t" + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{"short_key", "a.kmu\t48\ttodistettu\tabc\n", {}, "rivi 1: "},
        ShortestFileCase{"capital_key", "a.kmu\t48\ttodistettu\t" + std::string(64, 'A') + "\n", {}, "rivi 1: "},
        ShortestFileCase{"a_path_out_of_the_folder", "../a.kmu\t48\ttodistettu\t" + KeyA + "\n", {}, "rivi 1: "},
        ShortestFileCase{
            "a_file_twice", "a.kmu\t48\ttodistettu\t" + KeyA + "\na.kmu\t50\tlöydetty\t" + KeyB + "\n", {}, "rivi 2: "},
        ShortestFileCase{
            "a_key_twice", "a.kmu\t48\ttodistettu\t" + KeyA + "\nb.kmu\t50\tlöydetty\t" + KeyA + "\n", {}, "rivi 2: "}),
    testing::nameOfCase);

TEST(LibraryShortest, WritesWhatItReads) {
    const std::vector<LibraryShortest> entries{{"01-a.kmu", 48, true, KeyA}, {"b.kmu", 162, false, KeyB}};
    // The header lines go in bare; the writer puts "# " before each, which lets the reader pass
    // over them below.
    const std::string text = writeLibraryShortest(entries, {"Lyhimmät voitot.", "Toinen rivi."});
    // The exact text is checked as well as the round trip, since a writer and a reader that shared
    // a mistake would still agree with each other.
    EXPECT_EQ(text, "# Lyhimmät voitot.\n# Toinen rivi.\n01-a.kmu\t48\ttodistettu\t" + KeyA +
                        "\nb.kmu\t162\tlöydetty\t" + KeyB + "\n");
    const LibraryShortestReading reading = readLibraryShortest(text);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.entries, entries);
}

}  // namespace
}  // namespace kiemurala
