#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/FieldFile.h"
#include "editor/IntegerText.h"

namespace kiemurala {

// What a loaded cell line asks for.
struct CellLine {
    bool makesObject = false;  // false for an empty line and for "1"
    std::int32_t tag = 0;      // the kind of a "2", "3", "4", "7" or "8" line; 0 for any other text
};

// A settings line as read: its number, if it is one, and enough of its text to quote it.
struct SettingLine {
    std::optional<std::int32_t> value;
    std::string firstBytes;  // at most QuotedLineLimit bytes
    bool goesOn = false;     // the line is longer than firstBytes
};

// Reads a field file fed to it in chunks of any size, as it comes from the
// disk. A line ends at CR LF, at a CR alone or at an LF alone; a line that is
// not in the file reads as the empty text. Only lines 0 to 2641 mean anything,
// so reading stops after line 2641, and of each line only what decides its
// meaning is kept: a few bytes of a cell line, and of a settings line the state
// of its number and the part a message quotes. So any file, however long its
// lines or however many, is read in the same small memory.
class FieldFileReader {
public:
    FieldFileReader();

    // Takes the next chunk; false once every line that counts has been read.
    bool feed(std::string_view chunk);
    // Ends the file: the line under way, if any, is its last.
    void finish();

    const CellLine& cell(int column, int row) const { return cells_[FieldFile::lineOf(column, row)]; }
    const SettingLine& winLength() const { return settings_[0]; }
    const SettingLine& tickInterval() const { return settings_[1]; }
    // The index of the line being read; past TickIntervalLine once everything is read.
    std::size_t lineIndex() const { return line_; }

private:
    void take(std::string_view piece);
    void endLine();
    bool done() const { return line_ > FieldFile::TickIntervalLine; }

    std::array<CellLine, FieldFile::CellLines> cells_{};
    std::array<SettingLine, 2> settings_{};
    std::size_t line_ = 0;
    // The line under way: its length and first byte, which decide a cell line,
    // and for a settings line the part a message quotes and its number so far.
    std::size_t length_ = 0;
    char firstByte_ = 0;
    std::string kept_;
    IntegerScanner scanner_;
    // The last chunk ended with a CR: an LF that begins the next one belongs to it.
    bool afterCr_ = false;
};

}  // namespace kiemurala
