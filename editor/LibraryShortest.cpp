/*
 * Converts the list of shortest wins between text and entries. The reader splits a line at its
 * tabs and checks the parts from left to right, so the leftmost bad part is the one reported, and
 * then refuses a file or key seen before. A fault leaves no entries at all. The writer puts the
 * same four parts out unchecked, so its entries must already keep the reader's rules if the text
 * is to be read back.
 */
#include "editor/LibraryShortest.h"

#include "editor/LibraryLines.h"

#include <set>

namespace kiemurala {

namespace {

constexpr std::string_view Proven = "todistettu";
constexpr std::string_view Found = "löydetty";

bool isKey(std::string_view text) {
    // 64 digits spell the 32 bytes of a SHA-256. Capitals are refused, so a hash has one spelling
    // and comparing texts is enough to find duplicates.
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A count of ticks: digits only, at least one tick, no more than a route can have.
bool readTicks(std::string_view text, std::int64_t& ticks) {
    // Twelve digits stay below 10^12, so the sum cannot overflow. "07" fails here, while a plain
    // "0" passes and is refused by the last line.
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text.front() == '0')) return false;
    ticks = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        ticks = ticks * 10 + (c - '0');
    }
    return ticks > 0;
}

}  // namespace

LibraryShortestReading readLibraryShortest(std::string_view text) {
    LibraryShortestReading reading;
    std::set<std::string, std::less<>> files;
    std::set<std::string, std::less<>> keys;
    reading.error = readLibraryLines(text, [&](std::string_view line) -> std::string {
        std::vector<std::string_view> parts;
        // Empty parts are kept: a tab at the end of the line adds an empty last part, which counts
        // towards the four.
        for (std::size_t from = 0;;) {
            const auto tab = line.find('\t', from);
            parts.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        if (parts.size() != 4)
            return "odotettiin muotoa \"TIEDOSTO<sarkain>TIKIT<sarkain>todistettu|löydetty<sarkain>SHA-256\"";
        LibraryShortest entry;
        entry.file = std::string(parts[0]);
        if (!isBareFileName(entry.file)) return "\"" + entry.file + "\" ei ole kenttätiedoston nimi";
        if (!readTicks(parts[1], entry.ticks)) return "\"" + std::string(parts[1]) + "\" ei ole tikkien määrä";
        if (parts[2] != Proven && parts[2] != Found)
            return "\"" + std::string(parts[2]) + "\" ei ole \"todistettu\" eikä \"löydetty\"";
        // The word is one of the two by now, so anything else than Proven is Found.
        entry.proven = parts[2] == Proven;
        if (!isKey(parts[3])) return "\"" + std::string(parts[3]) + "\" ei ole SHA-256 pienin heksamerkein";
        entry.key = std::string(parts[3]);
        // insert tells whether the name was new, which checks and remembers it in one step.
        if (!files.insert(entry.file).second) return "\"" + entry.file + "\" on jo luettelossa";
        if (!keys.insert(entry.key).second) return "sama SHA-256 kahdesti";
        reading.entries.push_back(std::move(entry));
        return {};
    });
    if (!reading.ok()) reading.entries.clear();
    return reading;
}

std::string writeLibraryShortest(const std::vector<LibraryShortest>& entries,
                                 const std::vector<std::string>& comments) {
    std::string text;
    // A comment must be a single line, because the mark that makes the reader skip it goes at its
    // start alone.
    for (const std::string& comment : comments) text += "# " + comment + "\n";
    for (const LibraryShortest& entry : entries)
        text += entry.file + "\t" + std::to_string(entry.ticks) + "\t" + std::string(entry.proven ? Proven : Found) +
                "\t" + entry.key + "\n";
    return text;
}

}  // namespace kiemurala
