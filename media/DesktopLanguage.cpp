/*
 * Lets the first non-empty locale variable decide the game's language; the overload without
 * arguments runs the same search over the process environment.
 */
#include "media/DesktopLanguage.h"

#include <cstdlib>

namespace kiemurala {

bool desktopWantsEnglish(const EnvironmentLookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = lookup(name);
        if (!value || value->empty()) continue;
        // LC_ALL=fi_FI with LANG=en_US gives false: LANG is not reached.
        return value->rfind("en", 0) == 0;
    }
    return false;
}

bool desktopWantsEnglish() {
    return desktopWantsEnglish([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace kiemurala
