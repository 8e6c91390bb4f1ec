#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiemurala {

// The shortest win of one field of the library, from the solver's route that
// ships beside its map source (tools/fields/NAME.kmr).
struct LibraryShortest {
    std::string file;  // e.g. "01-ensiaskel.kmu"
    std::int64_t ticks = 0;
    // The solver proved that no route of fewer ticks wins; otherwise the
    // route is only the shortest it found within its budget.
    bool proven = false;
    // The field's key: the SHA-256 of its file, lowercase hex, as the records keep it.
    std::string key;
    friend bool operator==(const LibraryShortest&, const LibraryShortest&) = default;
};

// The file beside the library's fields that tells their shortest wins.
inline constexpr std::string_view LibraryShortestFile = "lyhimmat.txt";

// Its text: UTF-8, one field a line, "FILE<TAB>TICKS<TAB>WORD<TAB>KEY", where
// WORD is "todistettu" (proven) or "löydetty" (found); "#" at the start of a
// line makes it a comment, and blank lines are skipped. Lines may end in LF or CR LF.
struct LibraryShortestReading {
    std::vector<LibraryShortest> entries;
    // Empty when the text is such a file; else what is wrong, with its line number.
    std::string error;
    bool ok() const { return error.empty(); }
};
LibraryShortestReading readLibraryShortest(std::string_view text);
// The file's text: `comments` first, each as a line starting with "# ", then a line a field.
std::string writeLibraryShortest(const std::vector<LibraryShortest>& entries,
                                 const std::vector<std::string>& comments = {});

}  // namespace kiemurala
