/*
 * Reads the library's index into a list of entries and finds the entry that follows a given file.
 * readLibraryLines hands over one record line at a time, and the lambda either appends an entry or
 * returns the fault that ends the reading. Its checks for order and duplicates look back at the
 * lines already accepted.
 */
#include "editor/LibraryIndex.h"

#include <algorithm>
#include <array>
#include <set>

#include "editor/LibraryLines.h"
#include "model/RuleText.h"

namespace kiemurala {

namespace {

// One table serves both directions, so a word that is written can also be read back.
constexpr std::array<std::pair<Grade, std::string_view>, 3> Words{
    {{Grade::Helppo, KIEMURALA_TEXT("Rules", "helppo")},
     {Grade::Keskitaso, KIEMURALA_TEXT("Rules", "keskitaso")},
     {Grade::Vaikea, KIEMURALA_TEXT("Rules", "vaikea")}}};

}  // namespace

std::string_view gradeWord(Grade grade) {
    for (const auto& [g, word] : Words)
        if (g == grade) return word;
    return {};
}

std::optional<Grade> gradeFromWord(std::string_view word) {
    for (const auto& [grade, w] : Words)
        if (w == word) return grade;
    return std::nullopt;
}

LibraryIndexReading readLibraryIndex(std::string_view text) {
    LibraryIndexReading reading;
    std::set<std::string, std::less<>> files;
    reading.error = readLibraryLines(text, [&](std::string_view line) -> std::string {
        const auto firstTab = line.find('\t');
        // Without a first tab the search is skipped, because npos + 1 wraps to 0 and would start
        // again from the beginning.
        const auto secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        if (secondTab == std::string_view::npos) return "odotettiin muotoa \"TASO<sarkain>TIEDOSTO<sarkain>NIMI\"";
        const std::string_view word = line.substr(0, firstTab);
        // With tabs at 6 and 23, as in "helppo", "01-ensiaskel.kmu" and a name, the file is the 23
        // - 6 - 1 = 16 characters between them.
        const std::string_view file = line.substr(firstTab + 1, secondTab - firstTab - 1);
        const std::string_view name = line.substr(secondTab + 1);
        const std::optional<Grade> grade = gradeFromWord(word);
        if (!grade) return "\"" + std::string(word) + "\" ei ole vaikeustaso (helppo, keskitaso, vaikea)";
        if (!isBareFileName(file)) return "\"" + std::string(file) + "\" ei ole kenttätiedoston nimi";
        // The name is the whole rest of the line, so a third tab would end up in it and is
        // refused.
        if (name.empty() || name.find('\t') != std::string_view::npos) return "kentältä puuttuu nimi";
        // Grades compare in the order the enum declares them. The last entry is enough to check
        // against, as those before it are already in order.
        if (!reading.entries.empty() && *grade < reading.entries.back().grade)
            return "helpot ensin, sitten keskitason ja viimeisenä vaikeat";
        if (!files.insert(std::string(file)).second) return "\"" + std::string(file) + "\" on jo luettelossa";
        reading.entries.push_back({*grade, std::string(file), std::string(name)});
        return {};
    });
    // A fault on a late line also discards the good entries before it.
    if (!reading.ok()) reading.entries.clear();
    return reading;
}

std::optional<LibraryEntry> nextInLibrary(const std::vector<LibraryEntry>& entries, std::string_view file) {
    const auto at =
        std::find_if(entries.begin(), entries.end(), [&](const LibraryEntry& entry) { return entry.file == file; });
    // The end is tested first, since std::next may not step past it.
    if (at == entries.end() || std::next(at) == entries.end()) return std::nullopt;
    return *std::next(at);
}

}  // namespace kiemurala
