#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kiemurala {

// Where the environment is read from: the value of a variable, or nothing when
// it is unset. The program passes std::getenv; tests pass a table.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The game speaks English when the desktop's language is English, and Finnish,
// its own language, everywhere else (C and POSIX included). The desktop's
// language is the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; it is English when it begins with "en". LANGUAGE may list
// several languages ("en_GB:fi"): its first one counts.
bool desktopWantsEnglish(const EnvironmentLookup& lookup);

// The same, over the program's own environment.
bool desktopWantsEnglish();

}  // namespace kiemurala
