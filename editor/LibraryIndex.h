#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiemurala {

// How hard a field of the library is.
enum class Grade { Helppo, Keskitaso, Vaikea };

// The grade's own word, as the index file and the player read it: "helppo", "keskitaso", "vaikea".
std::string_view gradeWord(Grade grade);
std::optional<Grade> gradeFromWord(std::string_view word);

// One field of the library: its file in the library's folder, its name and grade.
struct LibraryEntry {
    Grade grade = Grade::Helppo;
    std::string file;  // e.g. "01-ensiaskel.kmu"
    std::string name;  // e.g. "Ensiaskel"
    friend bool operator==(const LibraryEntry&, const LibraryEntry&) = default;
};

// The file beside the library's fields that names and grades them.
inline constexpr std::string_view LibraryIndexFile = "kentat.txt";

// The index: UTF-8 text, one field a line, "GRADE<TAB>FILE<TAB>NAME", in the order
// the fields are meant to be played (every helppo before every keskitaso before
// every vaikea); "#" at the start of a line makes it a comment, and blank lines
// are skipped. Lines may end in LF or CR LF.
struct LibraryIndexReading {
    std::vector<LibraryEntry> entries;
    // Empty when the text is an index; else what is wrong, with its line number.
    std::string error;
    bool ok() const { return error.empty(); }
};
LibraryIndexReading readLibraryIndex(std::string_view text);

// The field that comes after `file` in the library, or nothing after the last (or for a file not in it).
std::optional<LibraryEntry> nextInLibrary(const std::vector<LibraryEntry>& entries, std::string_view file);

}  // namespace kiemurala
