#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/FastTick.h"

// A moment between two movement ticks as the search remembers it, packed into
// a few bytes of a width fixed per field: the direction of each link of the
// body (two bits, head first, from the record's first bit, so that a step
// shifts them on as whole words), the head's cell, and the number of the rest
// in solve/SituationBook (the length, the growth owed, the shots, which food
// is still there). Equal moments pack to equal bytes.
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

class SituationBook;

class PackedLayout {
public:
    // For worms up to `longest` segments and situation numbers below 2^situationBits.
    PackedLayout(std::size_t longest, int situationBits);

    std::size_t bytes() const { return bytes_; }
    // What `out` must have room for: the record's bytes, filled up to whole words.
    std::size_t paddedBytes() const { return 8 * ((bytes_ + 7) / 8); }
    int situationBits() const { return situationBits_; }
    std::size_t longest() const { return longest_; }

    // `situation`: the number of the moment's length, growth, shots and food. Both
    // packs write paddedBytes.
    void pack(const Moment& moment, std::uint32_t situation, std::uint8_t* out) const;
    // Gives the moment's situation number. `in` may be read for paddedBytes.
    std::uint32_t unpack(const std::uint8_t* in, const SituationBook& situations, Moment& moment) const;
    // The moment one tick after `from`, its head gone to `head` by `heading`, packed
    // straight from `from`'s links: what pack gives for the moment the step reaches.
    void packStep(const Moment& from, std::uint8_t heading, Cell head, bool grew, std::uint32_t situation,
                  std::uint8_t* out) const;
    // The hash of a record packed so (StateStore::hash of its bytes), a word at a time.
    std::uint64_t hash(const std::uint8_t* packed) const;

    // What a record adds to the one a tick before it: the heading of the head's
    // last step in the low two bits, the situation above them. From that and the
    // record before, `followStep` writes the record again (paddedBytes), the worm
    // `length` long; `from` and `out` may be the same.
    std::uint64_t stepOf(const std::uint8_t* record) const;
    void followStep(const std::uint8_t* from, std::uint64_t step, std::size_t length, std::uint8_t* out) const;

private:
    // The record's words in the scratch, beyond its last byte none.
    std::uint64_t* load(const std::uint8_t* in) const;
    // Into the scratch: `links` (`held` words of them) moved one link on behind `heading`.
    void shiftLinks(const std::uint64_t* links, std::size_t held, std::uint8_t heading, std::size_t linkBits) const;
    // The scratch's first `linkBits` kept, the head and situation after them, written out (paddedBytes).
    void finish(std::size_t linkBits, Cell head, std::uint64_t situation, std::uint8_t* out) const;

    std::size_t longest_ = 0;
    int situationBits_ = 0;
    std::size_t linkBits_ = 0;  // the head's cell comes after the links, then the situation
    std::size_t words_ = 0;
    std::size_t bytes_ = 0;
    mutable std::vector<std::uint64_t> scratch_;
};

}  // namespace kiemurala::fast
