#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/Kind.h"
#include "solve/Board.h"

// The fast form of the game's handlers, for the solver: the keys between two
// movement ticks, the fireball tick and the movement tick, stepped on a Board
// and a few plain numbers instead of on field objects. It gives what the real
// Game gives, tick for tick, for every game that a new game starts on a loaded
// field; the differential tests in tests/solve hold it to that.
namespace kiemurala::fast {

// Flags over a numbered list (food, bricks), 64 to a word.
inline bool testBit(const std::uint64_t* words, std::size_t i) {
    return (words[i / 64] >> (i % 64)) & 1u;
}
inline void clearBit(std::uint64_t* words, std::size_t i) {
    words[i / 64] &= ~(std::uint64_t{1} << (i % 64));
}
inline std::size_t wordsFor(std::size_t count) {
    return (count + 63) / 64;
}

// The worm between two movement ticks.
struct Worm {
    std::vector<Cell> body;   // head first; the cells are side by side
    std::int32_t growth = 0;  // Kasvu: segments still owed
    // Suunta. Between ticks it is always the direction of the head's last
    // step, so the search need not keep it; keys change it before the next tick.
    std::uint8_t heading = Right;
};

// A fireball in flight. Those on one cell fly on alike, but which of them a
// brick spends depends on their order, so a list of them keeps the order they
// were fired in.
struct Fireball {
    Cell cell = 0;
    std::uint8_t direction = Right;
    friend bool operator==(const Fireball&, const Fireball&) = default;
};

// What the keys typed between two movement ticks do. The tick allows one
// turn; the first steering key uses it up, turn taken or not, and every key
// after that does nothing. Each fire key before it launches a fireball.
struct KeyEffect {
    int fires = 0;
    std::uint8_t heading = Right;
};
KeyEffect readKeys(std::string_view keys, std::uint8_t heading);

// The fireball the fire key launches: out of the tail, away from the segment before it.
Fireball launchedFrom(const std::vector<Cell>& body);

// One fireball tick: flight (a fireball that leaves the field is gone), then
// bricks (from the newest fireball: the brick on its cell shatters and the
// fireball is spent), then blocks (a fireball on one bursts). Explosions and
// spent fireballs never meet anything again, so they are not kept.
struct FireballTickEffect {
    int shattered = 0;  // bricks
    int burst = 0;      // fireballs on blocks
    int flewOut = 0;    // fireballs off the field
};
FireballTickEffect fireballTick(const Board& board, std::vector<Fireball>& fireballs, std::uint64_t* bricks);

// Which cells the worm covers: a stamp per cell, so setting a new worm costs its length only.
class BodyMarks {
public:
    void mark(const std::vector<Cell>& body);
    bool covered(Cell cell) const { return stamps_[cell] == stamp_; }

private:
    std::vector<std::uint32_t> stamps_ = std::vector<std::uint32_t>(BoardCells, 0);
    std::uint32_t stamp_ = 0;
};

enum class Death : std::uint8_t { None, Border, OwnTail, Block, Man, Brick };
// The death's message, as the game shows it.
std::string_view deathMessage(Death death);

// One movement tick, worked out without changing the worm: what it grows,
// where the head goes, what kills, what is eaten and whether it wins.
struct TickResult {
    enum class End : std::uint8_t { Alive, Won, Died, Unheld };
    End end = End::Alive;
    Death death = Death::None;  // for Died
    Cell head = 0;              // the new head's cell
    bool grew = false;          // a segment was added at the old tail's cell
    int eaten = -1;             // the apple or candy eaten on the head's cell
    int man = -1;               // the encircled man eaten
    std::int32_t growth = 0;    // Kasvu after the tick
    std::int32_t length = 0;    // Pituus after the tick
    // Some collision did not count, because the worm had reached the win length.
    bool passedThrough = false;
};
// `marks` holds the worm's cells; `food` the food still there; `bricks` the
// bricks standing (for a search over the timer's phases: standing at any of
// them, since a brick that kills at one phase fails the route).
// Unheld: the head would leave the board, which only a worm longer than the
// win length from the start can do (it then never wins and never dies).
// Inline: the search steps every move of every state through it.
inline TickResult movementTick(const Board& board, const BodyMarks& marks, const Worm& worm, std::uint8_t heading,
                        const std::uint64_t* food, const std::uint64_t* bricks) {
    TickResult r;
    // Growth first: the new segment takes the old tail's cell, which so stays covered.
    r.grew = worm.growth > 0;
    r.growth = worm.growth - (r.grew ? 1 : 0);
    r.length = static_cast<std::int32_t>(worm.body.size()) + (r.grew ? 1 : 0);
    r.head = stepFrom(worm.body.front(), heading);
    if (r.head == NoCell) {
        r.end = TickResult::End::Unheld;
        return r;
    }
    const Cell tail = worm.body.back();
    // A collision kills only while the worm is shorter than the win length.
    const bool deathCounts = r.length < board.winLength();
    const int item = board.foodAt(r.head);
    const bool foodHere = item >= 0 && testBit(food, static_cast<std::size_t>(item));
    const int brick = board.brickAt(r.head);
    // The first collision in the game's order of tests; the others matter only as passed through.
    const Death collision =
        !onField(r.head)                                                                ? Death::Border
        : marks.covered(r.head) && (r.grew || r.head != tail)                          ? Death::OwnTail
        : board.block(r.head)                                                           ? Death::Block
        : foodHere && board.food()[static_cast<std::size_t>(item)].kind == Kind::Man    ? Death::Man
        : brick >= 0 && testBit(bricks, static_cast<std::size_t>(brick))               ? Death::Brick
                                                                                        : Death::None;
    if (collision != Death::None) {
        if (deathCounts) {
            r.end = TickResult::End::Died;
            r.death = collision;
            return r;
        }
        r.passedThrough = true;
    }

    if (foodHere && board.food()[static_cast<std::size_t>(item)].kind != Kind::Man) {
        r.eaten = item;
        r.growth += board.food()[static_cast<std::size_t>(item)].growth;
    }
    // The newest man whose eight neighbours the worm covers now, the head and a new tail included.
    if (r.length >= 8) {
        auto coveredNow = [&](Cell cell) {
            return cell == r.head || (marks.covered(cell) && (r.grew || cell != tail));
        };
        for (const std::uint16_t man : board.menNewestFirst()) {
            if (!testBit(food, man)) continue;
            const auto& ring = board.ringOf(man);
            if (std::all_of(ring.begin(), ring.end(), coveredNow)) {
                r.man = man;
                r.growth += 2;
                break;
            }
        }
    }
    // A tick that eats a man goes on to the win test too (see play/MovementTick).
    r.end = r.length == board.winLength() ? TickResult::End::Won : TickResult::End::Alive;
    return r;
}

// The worm after a tick that left it alive (or won).
void applyTick(const TickResult& tick, Worm& worm, std::uint8_t heading, std::uint64_t* food);

}  // namespace kiemurala::fast
