#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "solve/Route.h"

namespace kiemurala {

// A replay: a game that stands alone in one file (extension .kmr, as routes).
// It is a route, "N: KEYS" lines as solve/Route writes them, whose comment
// lines name the field and carry it:
//
//   # Kiemurala-toisto
//   # sha256: <the SHA-256 of the field file's bytes, lowercase hex>
//   # koodi: <the field's code, media/FieldCode>
//   # ...any further comments...
//   35: 2
//   48: 4
//
// A route reader sees only the keys, so a replay is also a route.
inline constexpr std::string_view ReplayHeading = "Kiemurala-toisto";
inline constexpr std::string_view ReplayHashKey = "sha256:";
inline constexpr std::string_view ReplayCodeKey = "koodi:";

// The largest replay file read: a route of a hundred thousand ticks with a key
// at each is about a megabyte.
inline constexpr std::size_t ReplayMaxBytes = 4 * 1024 * 1024;

// The SHA-256 of a field file's bytes in lowercase hex: the field's name, as
// the records know it.
std::string fieldHash(std::string_view fieldFileBytes);

// The text of a replay of `route` on the field file `fieldFileBytes` (the bytes
// a save writes); `comments` follow the lines that name the field.
std::string writeReplay(std::string_view fieldFileBytes, const Route& route,
                        const std::vector<std::string>& comments = {});

struct ReplayReading {
    std::string fieldBytes;
    Route route;
    // Empty when the text is a replay whose field loads; else why not, in Finnish.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads a replay: its field's code must read, its bytes must have the SHA-256
// it names and load as "Lataa..." loads them, and its route must be a route.
ReplayReading readReplay(std::string_view text);

// Reads a replay file of at most ReplayMaxBytes.
ReplayReading readReplayFile(const QString& path);

}  // namespace kiemurala
