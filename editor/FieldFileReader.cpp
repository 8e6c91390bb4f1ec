#include "editor/FieldFileReader.h"

#include <algorithm>
#include <cstring>

#include "editor/ShownText.h"
#include "model/Kind.h"

namespace kiemurala {

namespace {

// A cell line is compared whole, so its length and its first byte decide it:
// only a line of one byte can name a kind.
CellLine readCell(std::size_t length, char first) {
    if (length == 0) return {};
    if (length == 1) {
        switch (first) {
            case '1':
                return {};
            case '2':
                return {true, Kind::Apple};
            case '3':
                return {true, Kind::Block};
            case '4':
                return {true, Kind::Brick};
            case '7':
                return {true, Kind::Man};
            case '8':
                return {true, Kind::Candy};
            default:
                break;
        }
    }
    return {true, Kind::None};
}

}  // namespace

FieldFileReader::FieldFileReader() {
    kept_.reserve(QuotedLineLimit);
}

bool FieldFileReader::feed(std::string_view chunk) {
    std::size_t at = 0;
    if (afterCr_ && !chunk.empty()) {
        afterCr_ = false;
        if (chunk.front() == '\n') at = 1;
    }
    // The next CR and the next LF, each found once with memchr: a chunk is crossed once whatever its lines.
    const char* const data = chunk.data();
    auto next = [&](char c, std::size_t from) {
        const void* found = from < chunk.size() ? std::memchr(data + from, c, chunk.size() - from) : nullptr;
        return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : chunk.size();
    };
    std::size_t nextCr = next('\r', at);
    std::size_t nextLf = next('\n', at);
    while (at < chunk.size() && !done()) {
        const std::size_t end = std::min(nextCr, nextLf);
        take(chunk.substr(at, end - at));
        if (end == chunk.size()) break;
        endLine();
        at = end + 1;
        if (chunk[end] == '\r') {
            if (at == chunk.size())
                afterCr_ = true;
            else if (chunk[at] == '\n')
                ++at;
        }
        if (nextCr < at) nextCr = next('\r', at);
        if (nextLf < at) nextLf = next('\n', at);
    }
    return !done();
}

void FieldFileReader::take(std::string_view piece) {
    if (piece.empty() || done()) return;
    if (length_ == 0) firstByte_ = piece.front();
    length_ += piece.size();
    if (line_ < FieldFile::CellLines) return;
    if (kept_.size() < QuotedLineLimit) kept_.append(piece.substr(0, QuotedLineLimit - kept_.size()));
    scanner_.feed(piece);
}

void FieldFileReader::endLine() {
    if (line_ < FieldFile::CellLines) {
        cells_[line_] = readCell(length_, firstByte_);
    } else {
        SettingLine& setting = settings_[line_ - FieldFile::WinLengthLine];
        setting.value = scanner_.value();
        setting.goesOn = length_ > QuotedLineLimit;
        setting.firstBytes = kept_;
        kept_.clear();
        scanner_ = IntegerScanner{};
    }
    ++line_;
    length_ = 0;
}

void FieldFileReader::finish() {
    // The line under way is the last, with or without a break after it; the lines
    // after it are not in the file and read as the empty text.
    while (!done()) endLine();
}

}  // namespace kiemurala
