#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/HeadlessGame.h"
#include "solve/SearchState.h"

namespace kiemurala::search {

// One object the field file laid that play can take away: food (apples,
// candy, men) or a brick.
struct Item {
    ObjectId id = 0;
    std::int32_t kind = 0;
    Point at;
};

// The real game, put into any state the search remembers and stepped through
// one movement interval by its own handlers: the keys, the fireball ticks that
// fall before the next movement tick, and that tick. Only what the search
// stores is set by hand, each piece as the game itself would have made it
// (segments named along the chain, eaten food and shattered bricks brought
// back under their own ids and so in their own place among the objects,
// fireballs in the order they were fired). What the game leaves that cannot
// matter any more (explosions, spent fireballs) is cleared away.
class Stepper {
public:
    explicit Stepper(std::string_view fieldFileBytes);
    // Steps a game its caller has loaded, and not played yet, and keeps alive
    // while the stepper lives; from then on the game is the stepper's to set.
    explicit Stepper(HeadlessGame& loaded);
    Stepper(const Stepper&) = delete;
    Stepper& operator=(const Stepper&) = delete;

    bool loaded() const { return headless_.loaded(); }
    const std::string& loadError() const { return headless_.loadError(); }
    HeadlessGame& headless() { return headless_; }
    const Game& game() const { return headless_.game(); }

    // In creation order.
    const std::vector<Item>& food() const { return food_; }
    const std::vector<Item>& bricks() const { return bricks_; }

    // The state when play starts ("&Valmis!"); false when the game's worm is not
    // one that the search can hold.
    bool start(SearchState& state);

    // Sets the game to a worm and the shots of one class of the timer pattern.
    void load(const WormState& worm, const ShotState& shots);

    // The fireball the fire key would launch in the loaded state, taken back at once.
    std::optional<Fireball> probeShot();

    // The bricks of `bricks` that a fireball would meet on its way before it
    // bursts on a block or leaves the field, the cell it lies on not counted
    // (it is tested only after it has moved). Each shatters at most one of
    // them, and a fireball with none ahead can never change anything again.
    std::size_t bricksAhead(const Fireball& ball, const Bits& bricks) const;
    // Leaves out the fireballs that can never change anything again.
    void dropSpentFireballs(ShotState& shots) const;

    enum class Result { Alive, Won, Died, Unheld };
    // From the loaded state: `fires` times the fire key, then `steer` (0 for
    // none), up to `fireballTicks` fireball ticks and a movement tick. When the
    // worm lives, what follows is read into `worm` and `shots`. Unheld: the
    // game reached a state the search cannot hold (which the game's rules never
    // give: a worm whose segments are not side by side on the field).
    Result step(int fires, char steer, std::int64_t fireballTicks, WormState& worm, ShotState& shots);

private:
    // Finds the food, bricks and blocks the load laid.
    void layOut();
    bool read(WormState& worm, ShotState& shots);
    void noteTaken();
    int foodAt(Point p) const;
    void clearDebris();
    void placeWorm(const std::vector<Point>& body);
    void makeSegment(std::size_t number, Point at);
    void putBack(const Item& item);
    void sync(const std::vector<Item>& items, Bits& live, const Bits& wanted);

    // The game the stepper loaded itself, if it did.
    std::unique_ptr<HeadlessGame> own_;
    HeadlessGame& headless_;
    std::vector<Item> food_;
    std::vector<Item> bricks_;
    // By cell (column-major, as a field file lists them): a block, which brick, which food.
    std::vector<bool> blockAt_;
    std::vector<int> brickAt_;
    std::vector<int> foodAt_;
    // What the game holds now.
    Bits liveFood_;
    Bits liveBricks_;
};

}  // namespace kiemurala::search
