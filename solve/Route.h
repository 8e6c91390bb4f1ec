#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiemurala {

// A route file's extension: the keys that win a field, as text.
inline constexpr std::string_view RouteExtension = ".kmr";

// The characters that do something in a game: the four steering keys and fire.
inline constexpr std::string_view GameKeys = "02468";
inline bool isGameKey(char key) {
    return GameKeys.find(key) != std::string_view::npos;
}

// Keys typed right after `tick` movement ticks (0: before the first tick), in
// the order typed, before any fireball tick that comes before the next tick.
struct RouteStep {
    std::int64_t tick = 0;
    std::string keys;
    friend bool operator==(const RouteStep&, const RouteStep&) = default;
};

// The keys a player types in one game, each with the number of movement ticks
// done before it. Steps are in the order of their ticks, one step per tick.
struct Route {
    std::vector<RouteStep> steps;

    // Adds a key typed after `tick` ticks; a tick before the last one's is an error of the caller.
    void add(std::int64_t tick, char key);
    std::size_t keyCount() const;
    bool empty() const { return steps.empty(); }
    friend bool operator==(const Route&, const Route&) = default;
};

// The text of a route: one step a line, "N: KEYS", each line ending in LF;
// `comments` come first, each as a line starting with "# ".
std::string writeRoute(const Route& route, const std::vector<std::string>& comments = {});

// Reads a route's text. "#" starts a comment that runs to the end of its line;
// blank lines are skipped; spaces may stand around the number and between keys.
// Lines may end in LF or CR LF. Ticks must not go down; two lines of the same
// tick are one step.
struct RouteReading {
    Route route;
    // Empty when the text is a route; else what is wrong, with its line number.
    std::string error;
    bool ok() const { return error.empty(); }
};
RouteReading readRoute(std::string_view text);

// Writes down a game as a route while it is played: the game's keys that reach
// the key handler, and the movement ticks between them.
class RouteRecorder {
public:
    // A new game: no ticks done, no keys.
    void start();
    void movementTick() { ++ticks_; }
    // A typed character that reached the key handler; only the game's keys are kept.
    void key(char key);

    std::int64_t ticks() const { return ticks_; }
    const Route& route() const { return route_; }

private:
    std::int64_t ticks_ = 0;
    Route route_;
};

}  // namespace kiemurala
