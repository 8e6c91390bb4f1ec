#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Direction.h"
#include "model/Geometry.h"

// The solver's own record of a game between two movement ticks: what of the
// game can differ from one moment of play to another, and nothing else. The
// game itself is always the real one (see Stepper); this is only what the
// search remembers of it, packed small.
namespace kiemurala::search {

// Headings and flight directions by number, in the order of the direction words.
inline constexpr std::array<std::string_view, 4> DirectionWords{Direction::Right, Direction::Left, Direction::Up,
                                                                Direction::Down};
inline constexpr std::uint8_t NoDirection = 4;
// The number of a direction word; NoDirection for any other text.
std::uint8_t directionNumber(std::string_view word);
inline Point directionStep(std::uint8_t direction) {
    return direction < 4 ? Direction::step(DirectionWords[direction]) : Point{};
}
// The text a number stands for (the empty text for NoDirection).
inline std::string_view directionWord(std::uint8_t direction) {
    return direction < 4 ? DirectionWords[direction] : std::string_view{};
}

// A fixed number of flags.
class Bits {
public:
    Bits() = default;
    explicit Bits(std::size_t size) : size_(size), words_((size + 63) / 64) {}
    std::size_t size() const { return size_; }
    bool test(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1u; }
    void set(std::size_t i, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        words_[i / 64] = on ? words_[i / 64] | bit : words_[i / 64] & ~bit;
    }
    bool any() const;
    std::size_t count() const;
    const std::vector<std::uint64_t>& words() const { return words_; }
    std::vector<std::uint64_t>& words() { return words_; }
    Bits& operator|=(const Bits& other);
    friend bool operator==(const Bits&, const Bits&) = default;

private:
    std::size_t size_ = 0;
    std::vector<std::uint64_t> words_;
};

// The worm and what it has eaten. Every segment lies on a cell of the field,
// each next to the one before it.
struct WormState {
    std::vector<Point> body;  // head first, in pixels
    std::uint8_t heading = 0;
    std::int32_t growth = 0;  // segments still owed (Kasvu)
    Bits food;                // the field's apples, candy and men still there
    friend bool operator==(const WormState&, const WormState&) = default;
};

struct Fireball {
    Point at;
    std::uint8_t direction = NoDirection;
    friend bool operator==(const Fireball&, const Fireball&) = default;
};

// What the fireballs have done, and where those that still matter fly, oldest first.
struct ShotState {
    Bits bricks;  // the field's bricks still there
    std::vector<Fireball> fireballs;
    friend bool operator==(const ShotState&, const ShotState&) = default;
};

// A moment between movement ticks: the worm, which is the same at every phase
// of the fireball timer, and the shots, which are not. `shots` holds one entry
// per class of the timer pattern (TimerPattern), or a single entry when every
// class has the same.
struct SearchState {
    WormState worm;
    std::vector<ShotState> shots;
};

// The state packed into bytes: equal states give equal bytes.
void encode(const SearchState& state, std::string& bytes);
// Unpacks bytes written by encode for a field with `foodCount` food items and `brickCount` bricks.
void decode(std::string_view bytes, std::size_t foodCount, std::size_t brickCount, SearchState& state);

}  // namespace kiemurala::search
