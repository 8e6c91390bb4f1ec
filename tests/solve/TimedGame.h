#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/HeadlessGame.h"
#include "model/Kind.h"
#include "solve/Board.h"
#include "solve/FastTick.h"
#include "solve/Timers.h"

namespace kiemurala::testing {

// A real game on a field file with its two timers as the window runs them:
// "&Valmis!" at time 0, movement tick n at n intervals, the fireball tick
// every 300 ms from `phase` on, and where both fall on the same moment the
// movement tick first. The keys of an interval are typed right after its
// movement tick (at time 0 for the first), before the fireball ticks that follow.
class TimedGame {
public:
    TimedGame(std::string_view bytes, Microseconds phase) : loaded_(bytes), nextFireball_(phase) {
        loaded_.startPlay();
        every_ = static_cast<Microseconds>(loaded_.interval()) * 1000;
        nextMove_ = every_;
        collectItems();
    }
    HeadlessGame& loaded() { return loaded_; }
    const Game& game() const { return loaded_.game(); }

    void type(std::string_view keys) {
        for (const char key : keys)
            if (!loaded_.ended()) loaded_.game().FormKeyPress(key);
    }
    // The next event before the next movement tick is a fireball tick.
    bool fireballTickDue() const { return nextFireball_ < nextMove_; }
    void fireballTick() {
        loaded_.game().TuliPalloTimerTimer();
        nextFireball_ += FireballPeriod;
    }
    void movementTick() {
        loaded_.game().Timer1Timer();
        nextMove_ += every_;
    }

    // The food and bricks a load made, in the order it made them: the order the fast rules number them in.
    const std::vector<ObjectId>& food() const { return food_; }
    const std::vector<ObjectId>& bricks() const { return bricks_; }
    bool standing(ObjectId id, std::int32_t kind) const {
        return game().field().contains(id) && game().field().tag(id) == kind;
    }
    // The fireballs in flight, oldest first.
    std::vector<fast::Fireball> fireballs() const {
        std::vector<fast::Fireball> balls;
        const Field& field = game().field();
        const auto ids = field.ofKindNewestFirst(Kind::Fireball);
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            const ObjectView ball = field.view(*it);
            const auto cell = fast::cellOfPoint({ball.Left, ball.Top});
            static constexpr std::string_view Words[4] = {"oikealle", "vasemmalle", "ylös", "alas"};
            std::uint8_t direction = 4;
            for (std::uint8_t d = 0; d < 4; ++d)
                if (ball.HelpKeyword == Words[d]) direction = d;
            balls.push_back({cell.value_or(fast::NoCell), direction});
        }
        return balls;
    }
    std::vector<fast::Cell> worm() const {
        std::vector<fast::Cell> cells;
        const Field& field = game().field();
        for (std::size_t k = 1; k <= field.chainLength(); ++k)
            cells.push_back(fast::cellOfPoint(field.chainPosition(k)).value_or(fast::NoCell));
        return cells;
    }

private:
    void collectItems() {
        loaded_.game().field().forEach([&](const ObjectView& object) {
            if (object.Tag == Kind::Apple || object.Tag == Kind::Candy || object.Tag == Kind::Man)
                food_.push_back(object.id);
            if (object.Tag == Kind::Brick) bricks_.push_back(object.id);
        });
    }

    HeadlessGame loaded_;
    Microseconds every_ = 0;
    Microseconds nextFireball_ = 0;
    Microseconds nextMove_ = 0;
    std::vector<ObjectId> food_;
    std::vector<ObjectId> bricks_;
};

// The class of the timer pattern that a phase falls in: where the fireball
// tick meets a movement tick, the movement tick comes first, as a moment later would have it.
inline std::size_t classOfPhase(std::uint32_t intervalMs, Microseconds phase) {
    const TimerPattern pattern(intervalMs);
    const Microseconds unit = 300'000 / static_cast<Microseconds>(pattern.classes());
    return static_cast<std::size_t>(phase / unit);
}

}  // namespace kiemurala::testing
