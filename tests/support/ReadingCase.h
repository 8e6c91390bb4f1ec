#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiemurala::testing {

// A case of one of the library's small text files: its text, and either the
// entries it reads as or how its error begins (with the line it names).
template <class Entry>
struct ReadingCase {
    const char* name;
    std::string text;
    std::vector<Entry> expected;       // when it reads
    const char* errorStart = nullptr;  // when it does not
};

// The reading holds the expected entries; or the error, and no entries at all,
// so that nothing of a bad file is taken.
template <class Reading, class Entry>
void expectReading(const Reading& reading, const ReadingCase<Entry>& c) {
    if (c.errorStart == nullptr) {
        ASSERT_TRUE(reading.ok()) << reading.error;
        EXPECT_EQ(reading.entries, c.expected);
    } else {
        EXPECT_FALSE(reading.ok());
        EXPECT_EQ(reading.error.rfind(c.errorStart, 0), 0u) << reading.error;
        EXPECT_TRUE(reading.entries.empty());
    }
}

// Names each instance of a table of cases after its case.
inline constexpr auto nameOfCase = [](const auto& info) { return std::string(info.param.name); };

}  // namespace kiemurala::testing
