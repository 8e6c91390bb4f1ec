#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "play/Game.h"
#include "play/GameState.h"
#include "play/QuietGamePort.h"
#include "solve/Route.h"
#include "solve/Timers.h"

namespace kiemurala {

// A game under way, copied at one moment on the window's thread into a plain
// value that any thread may read: every field object in creation order, the
// game's state, and where the two timers stand. Nothing in it points back into
// the window's game.
struct LiveObject {
    std::int32_t tag = 0;
    Point at;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string name;
    bool visible = true;
    std::string helpKeyword;
    friend bool operator==(const LiveObject&, const LiveObject&) = default;
};

struct LiveSnapshot {
    std::vector<LiveObject> objects;
    GameState state;
    std::uint32_t intervalMs = 0;
    // From this moment: until the next movement tick, and until the next fireball tick.
    Microseconds untilMovement = 0;
    Microseconds untilFireball = 0;
};

// The window's game as it stands. Objects of no kind (the window's own
// pictures) play no part in the rules and are left out.
LiveSnapshot captureLive(const Game& game, std::uint32_t intervalMs, Microseconds untilMovement,
                         Microseconds untilFireball);

// How a route played on from a snapshot ended.
struct LivePlay {
    enum class End { Won, Died, NotEnded };
    End end = End::NotEnded;
    // Movement ticks from the snapshot to the end.
    std::int64_t tick = 0;
    std::string message;  // the death's
    // The head after each movement tick, in pixels.
    std::vector<Point> heads;
};

// Plays `route` on a real game rebuilt from the snapshot, through the game's
// own handlers: the keys "after tick 0" are typed at once, those "after tick N"
// right after the N-th movement tick from the snapshot, before any fireball
// tick that comes before the next one. The timers go on from where they stood:
// the next movement tick after `untilMovement`, then every interval; the next
// fireball tick after `untilFireball`, then every 300 ms; where both fall on
// one moment the movement tick comes first. It stops when the game ends, or
// at `tickLimit` movement ticks (negative: the route's last tick plus
// ReplayTicksAfterLastKey).
LivePlay playFromSnapshot(const LiveSnapshot& snapshot, const Route& route, std::int64_t tickLimit = -1);

// A real game set to a snapshot, that nobody watches, with a port that notes
// how it ends; it keeps the snapshot's timers going in simulated time.
class RebuiltGame : public QuietGamePort {
public:
    explicit RebuiltGame(const LiveSnapshot& snapshot);
    RebuiltGame(const RebuiltGame&) = delete;
    RebuiltGame& operator=(const RebuiltGame&) = delete;

    // False when the snapshot holds what a game cannot be set to (names twice).
    bool built() const { return built_; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }

    void type(std::string_view keys);
    // The fireball ticks due before the next movement tick, then that tick.
    void toNextMovementTick();
    // From the last movement tick (or the snapshot, before the first) to the next fireball tick.
    Microseconds untilFireball() const { return nextFireball_ - lastMovement_; }
    std::int64_t ticks() const { return ticks_; }

    bool won() const { return won_; }
    const std::optional<std::string>& death() const { return death_; }
    bool ended() const { return won_ || death_.has_value(); }

    // GamePort
    void showWin() override { won_ = true; }
    void setColour(WindowColour colour) override { dying_ = colour == WindowColour::Black; }
    void setCaption(const std::string& caption) override {
        if (dying_ && !death_) death_ = caption;
    }
    SpriteResult readSprite(Sprite sprite) override;

private:
    Game game_{*this};
    bool built_ = true;
    Microseconds interval_ = 0;
    Microseconds now_ = 0;
    Microseconds nextMovement_ = 0;
    Microseconds nextFireball_ = 0;
    Microseconds lastMovement_ = 0;
    std::int64_t ticks_ = 0;
    bool dying_ = false;
    bool won_ = false;
    std::optional<std::string> death_;
};

}  // namespace kiemurala
