#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/FastTick.h"

// A moment between two movement ticks as the search remembers it, packed into
// a few bytes of a width fixed per field: the head's cell, the worm's length,
// the growth it is owed, the number of the shots (which bricks stand and where
// the fireballs fly, at each phase of the fireball timer; solve/ShotBook keeps
// them), which food is still there (a bit each) and the direction of each link
// of the body (two bits). Equal moments pack to equal bytes.
namespace kiemurala::fast {

struct Moment {
    Worm worm;
    // The body's links, head first: link k, the step from segment k + 2 to
    // segment k + 1, in bits 2k and 2k + 1. A step shifts them on by one link.
    std::vector<std::uint64_t> links;
    std::vector<std::uint64_t> food;
    std::uint32_t shots = 0;
};

// The moment play starts: the board's worm, all its food, the shots numbered 0.
Moment momentAtStart(const Board& board);
// The links of the moment's body, from its cells.
void linkBody(Moment& moment);

class PackedLayout {
public:
    // For worms up to `longest` segments, `foodCount` food and shot numbers below 2^shotBits.
    PackedLayout(std::int32_t winLength, std::size_t longest, std::size_t foodCount, int shotBits);

    std::size_t bytes() const { return bytes_; }
    int shotBits() const { return shotBits_; }
    std::size_t longest() const { return longest_; }

    // Growth beyond what takes the worm to the win length changes nothing (the
    // win comes at the same tick), so it is packed as that much.
    void pack(const Moment& moment, std::uint8_t* out) const;
    void unpack(const std::uint8_t* in, Moment& moment) const;
    // Only the head's cell, the length and the food, for a quick look.
    Cell headOf(const std::uint8_t* in) const;

private:
    std::int32_t winLength_ = 0;
    std::size_t longest_ = 0;
    std::size_t foodCount_ = 0;
    int shotBits_ = 0;
    int lengthBits_ = 0;
    int growthBits_ = 0;
    std::size_t shotsAt_ = 0;
    std::size_t foodAt_ = 0;
    std::size_t linksAt_ = 0;
    std::size_t words_ = 0;
    std::size_t bytes_ = 0;
    mutable std::vector<std::uint64_t> scratch_;
};

}  // namespace kiemurala::fast
