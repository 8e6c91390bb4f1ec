#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "solve/Board.h"
#include "solve/ShotBook.h"
#include "solve/Timers.h"

// Which bricks still stand once every fireball in flight has flown its course:
// a brick that stands then at some class of phase of the fireball timer is a
// wall for any way that does not shoot it, while one that a fireball already
// on its way will shatter at every class is as good as gone, from a movement
// tick on that the timers' pattern tells.
namespace kiemurala::fast {

class BrickFate {
public:
    static constexpr std::uint16_t Lasting = 0xFFFF;

    BrickFate(const Board& board, const ShotBook& book, std::uint32_t intervalMilliseconds);

    // The bricks standing at some class once the fireballs of the shots `number`
    // have all shattered a brick, burst or flown out; a flag a brick.
    const std::vector<std::uint64_t>& lasting(std::uint32_t number);
    // The bricks standing now at some class.
    const std::vector<std::uint64_t>& standing(std::uint32_t number);
    // By brick: the movement ticks from now after which it is gone at every
    // class (0 for one gone already), or Lasting.
    const std::vector<std::uint16_t>& goneAfter(std::uint32_t number);

private:
    void workOut(std::uint32_t number);

    const Board& board_;
    const ShotBook& book_;
    TimerPattern pattern_;
    // By shots number; worked out when first asked for. Kept where they lie,
    // so that what an asker holds stays good while more are worked out.
    std::deque<std::vector<std::uint64_t>> lasting_;
    std::deque<std::vector<std::uint64_t>> standing_;
    std::deque<std::vector<std::uint16_t>> goneAfter_;
    std::vector<bool> known_;
    // Scratch: by brick, the fireball ticks until it goes at one class.
    std::vector<std::uint32_t> fireballTicks_;
};

}  // namespace kiemurala::fast
