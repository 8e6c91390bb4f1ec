// The library's index: which fields ship, in which order, with which names and grades.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "editor/LibraryIndex.h"
#include "support/ReadingCase.h"

namespace kiemurala {
namespace {

using IndexCase = testing::ReadingCase<LibraryEntry>;

class LibraryIndexReadingTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LibraryIndexReadingTest, ReadsOrSaysWhatIsWrong) {
    const IndexCase& c = GetParam();
    testing::expectReading(readLibraryIndex(c.text), c);
}

// An error case expects no entries and an error for the line at fault, counted from 1. A rule
// between two lines is charged to the later one: with "vaikea" and then "helppo" the second line
// breaks the order, so the text is "rivi 2: ". Grade words are matched by exact case, and a file
// name with a folder in it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryIndexReadingTest,
    ::testing::Values(
        IndexCase{"empty", "", {}}, IndexCase{"comments_and_blank_lines", "# kentät\n\n", {}},
        IndexCase{"three_grades_crlf",
                  "helppo\ta.kmu\tEka kenttä\r\nkeskitaso\tb.kmu\tToka\r\nvaikea\tc.kmu\tKolmas # ei kommentti\n",
                  {{Grade::Helppo, "a.kmu", "Eka kenttä"},
                   {Grade::Keskitaso, "b.kmu", "Toka"},
                   {Grade::Vaikea, "c.kmu", "Kolmas # ei kommentti"}}},
        IndexCase{"same_grade_twice",
                  "vaikea\ta.kmu\tA\nvaikea\tb.kmu\tB",
                  {{Grade::Vaikea, "a.kmu", "A"}, {Grade::Vaikea, "b.kmu", "B"}}},
        IndexCase{"unknown_grade", "helppo\ta.kmu\tA\nHelppo\tb.kmu\tB\n", {}, "rivi 2: "},
        IndexCase{"spaces_not_tabs", "helppo a.kmu A\n", {}, "rivi 1: "},
        IndexCase{"no_name", "helppo\ta.kmu\t\n", {}, "rivi 1: "},
        IndexCase{"a_path_out_of_the_folder", "helppo\t../../etc/passwd\tA\n", {}, "rivi 1: "},
        IndexCase{"a_folder_inside", "helppo\tsub/a.kmu\tA\n", {}, "rivi 1: "},
        IndexCase{"grades_out_of_order", "vaikea\ta.kmu\tA\nhelppo\tb.kmu\tB\n", {}, "rivi 2: "},
        IndexCase{"a_file_twice", "helppo\ta.kmu\tA\nvaikea\ta.kmu\tB\n", {}, "rivi 2: "}),
    testing::nameOfCase);

// The walk crosses grades: from a.kmu to b.kmu inside one grade, then on to c.kmu in another. The
// last entry and a name that is not in the index both give an empty result.
TEST(LibraryIndex, NextFieldFollowsTheIndexAndEndsAtTheLast) {
    const std::vector<LibraryEntry> entries{
        {Grade::Helppo, "a.kmu", "A"}, {Grade::Helppo, "b.kmu", "B"}, {Grade::Vaikea, "c.kmu", "C"}};
    EXPECT_EQ(nextInLibrary(entries, "a.kmu")->file, "b.kmu");
    EXPECT_EQ(nextInLibrary(entries, "b.kmu")->file, "c.kmu");
    EXPECT_FALSE(nextInLibrary(entries, "c.kmu"));
    EXPECT_FALSE(nextInLibrary(entries, "oma.kmu"));
}

// The index that ships names every field of the library once, each file there.
TEST(LibraryIndex, ShippedIndexNamesEveryLibraryField) {
    const std::filesystem::path folder = std::filesystem::path(KIEMURALA_SOURCE_DIR) / "assets" / "tallennukset";
    // Binary mode hands the reader the line breaks as they are on disk, on every platform.
    std::ifstream in(folder / std::string(LibraryIndexFile), std::ios::binary);
    ASSERT_TRUE(in.good());
    // The braces matter: with parentheses this line would declare a function named text.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const LibraryIndexReading reading = readLibraryIndex(text);
    ASSERT_TRUE(reading.ok()) << reading.error;
    // The checks below prove little on a short list, so an index that reads well but holds too few
    // entries stops the test here.
    ASSERT_GE(reading.entries.size(), 30u);
    std::set<std::string> listed;
    for (const LibraryEntry& entry : reading.entries) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / entry.file)) << entry.file;
        listed.insert(entry.file);
    }
    // Every field there is in the index but the two samples of the editor.
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        // rfind from position 0 can match only at the start of the name, so this tests for a
        // prefix.
        if (file.path().extension() == ".kmu" && name.rfind("esimerkki-", 0) != 0) {
            EXPECT_TRUE(listed.count(name)) << name << " is not in the index";
        }
    }
    // Thirty entries of a single grade would pass the count above; this asks for at least one
    // entry in each of the three.
    for (const Grade grade : {Grade::Helppo, Grade::Keskitaso, Grade::Vaikea})
        EXPECT_TRUE(std::any_of(reading.entries.begin(), reading.entries.end(), [&](const LibraryEntry& entry) {
            return entry.grade == grade;
        })) << gradeWord(grade);
}

}  // namespace
}  // namespace kiemurala
