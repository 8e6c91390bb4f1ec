/*
 * Holds the choice of English to a table of made-up environments. Each row is a map of variables,
 * and the lookup handed to desktopWantsEnglish reads that map, so the machine's own locale cannot
 * sway a result. The rows fix the order of precedence: LANGUAGE beats LC_ALL and LANG, and both
 * LC_ALL and LC_MESSAGES beat LANG.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "media/DesktopLanguage.h"

namespace kiemurala {
namespace {

struct LanguageCase {
    const char* what;
    std::map<std::string, std::string> environment;
    bool english;
};

class DesktopLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DesktopLanguageTest, TheFirstSetVariableDecides) {
    const LanguageCase& c = GetParam();
    // A name missing from the map gives nullopt, while one set to "" gives an empty string; the
    // row "empty counts as unset" needs that difference to reach the function.
    const bool english = desktopWantsEnglish([&](const char* name) -> std::optional<std::string> {
        const auto found = c.environment.find(name);
        if (found == c.environment.end()) return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(english, c.english) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopLanguageTest,
    ::testing::Values(
        LanguageCase{"nothing set", {}, false},
        LanguageCase{"LANG English", {{"LANG", "en_US.UTF-8"}}, true},
        LanguageCase{"LANG Finnish", {{"LANG", "fi_FI.UTF-8"}}, false},
        LanguageCase{"C locale", {{"LANG", "C"}, {"LC_ALL", "C.UTF-8"}}, false},
        LanguageCase{"POSIX", {{"LC_ALL", "POSIX"}}, false},
        LanguageCase{"LC_ALL before LANG", {{"LC_ALL", "fi_FI.UTF-8"}, {"LANG", "en_US.UTF-8"}}, false},
        LanguageCase{"LC_MESSAGES before LANG", {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "fi_FI.UTF-8"}}, true},
        LanguageCase{"LANGUAGE first of all", {{"LANGUAGE", "en_GB:fi"}, {"LC_ALL", "fi_FI.UTF-8"}}, true},
        LanguageCase{"LANGUAGE Finnish first", {{"LANGUAGE", "fi:en"}, {"LANG", "en_US.UTF-8"}}, false},
        LanguageCase{"empty counts as unset", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, true},
        LanguageCase{"bare en", {{"LANG", "en"}}, true},
        LanguageCase{"LANGUAGE Turkish over a German LANG", {{"LANG", "de_DE.UTF-8@euro"}, {"LANGUAGE", "tr"}}, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "LANG
        // English" becomes "LANG_English". Two rows must not end up with the same name.
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace kiemurala
