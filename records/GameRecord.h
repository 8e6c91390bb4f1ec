#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiemurala {

// The outcome of a won game; any other outcome is the death message shown in the caption.
inline constexpr std::string_view WonOutcome = "won";

// One game as it is kept: a row of the table `games`.
struct GameRecord {
    std::string field;    // the record key of the field played (RecordKey.h)
    std::string started;  // UTC, ISO 8601 with milliseconds: "2026-12-17T12:27:53.123Z"
    std::string outcome;  // "won", or the death message
    std::int64_t ticks = 0;
    std::int32_t length = 0;
    std::int32_t winLength = 0;
    std::int32_t intervalMs = 0;
    std::string route;  // the keys typed, as writeRoute writes them
    bool hinted = false;  // the coach showed a hint during the game

    bool won() const { return outcome == WonOutcome; }
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// The fastest win of a field: the fewest movement ticks, the earliest of equals.
struct BestWin {
    std::int64_t ticks = 0;
    std::int32_t intervalMs = 0;
    std::string started;
    // The keys of that game, in the route format: a demonstration plays them again.
    std::string route;

    // The time the win took at its speed.
    std::int64_t milliseconds() const { return ticks * intervalMs; }
    friend bool operator==(const BestWin&, const BestWin&) = default;
};

// What is known of one field: how often it was played and won, and its best win.
struct FieldRecords {
    std::string field;
    std::int64_t played = 0;
    std::int64_t won = 0;
    std::optional<BestWin> best;

    friend bool operator==(const FieldRecords&, const FieldRecords&) = default;
};

}  // namespace kiemurala
