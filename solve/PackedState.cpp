#include "solve/PackedState.h"

#include <algorithm>
#include <cstring>

namespace kiemurala::fast {

namespace {

int bitsFor(std::uint64_t largest) {
    int bits = 0;
    while (bits < 64 && (largest >> bits) != 0) ++bits;
    return std::max(bits, 1);
}

void put(std::uint64_t* words, std::size_t at, int bits, std::uint64_t value) {
    const std::size_t word = at / 64, shift = at % 64;
    words[word] |= value << shift;
    if (shift + static_cast<std::size_t>(bits) > 64) words[word + 1] |= value >> (64 - shift);
}

std::uint64_t get(const std::uint64_t* words, std::size_t at, int bits) {
    const std::size_t word = at / 64, shift = at % 64;
    std::uint64_t value = words[word] >> shift;
    if (shift + static_cast<std::size_t>(bits) > 64) value |= words[word + 1] << (64 - shift);
    return bits == 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

// The direction of the step from one cell to the next one beside it.
std::uint8_t stepDirection(Cell from, Cell to) {
    const int difference = static_cast<int>(to) - static_cast<int>(from);
    return difference == BoardRows ? Right : difference == -BoardRows ? Left : difference == -1 ? Up : Down;
}

constexpr int HeadBits = 12;
static_assert(BoardCells <= (1 << HeadBits));

}  // namespace

PackedLayout::PackedLayout(std::int32_t winLength, std::size_t longest, std::size_t foodCount, int shotBits)
    : winLength_(winLength), longest_(std::max<std::size_t>(longest, 2)), foodCount_(foodCount), shotBits_(shotBits) {
    lengthBits_ = bitsFor(longest_);
    growthBits_ = bitsFor(static_cast<std::uint64_t>(std::max<std::int32_t>(winLength - 2, 1)));
    linksAt_ = static_cast<std::size_t>(HeadBits + lengthBits_ + growthBits_);
    foodAt_ = linksAt_ + 2 * (longest_ - 1);
    shotsAt_ = foodAt_ + foodCount_;
    const std::size_t bits = shotsAt_ + static_cast<std::size_t>(shotBits_);
    bytes_ = (bits + 7) / 8;
    scratch_.assign(bits / 64 + 2, 0);
}

void PackedLayout::pack(const Moment& moment, std::uint8_t* out) const {
    std::uint64_t* words = scratch_.data();
    std::fill(scratch_.begin(), scratch_.end(), 0);
    const std::vector<Cell>& body = moment.worm.body;
    const auto length = static_cast<std::int32_t>(body.size());
    const std::int32_t enough = std::max(winLength_ - length, 1);
    put(words, 0, HeadBits, body.front());
    put(words, HeadBits, lengthBits_, body.size());
    put(words, static_cast<std::size_t>(HeadBits + lengthBits_), growthBits_,
        static_cast<std::uint64_t>(std::min(moment.worm.growth, enough)));
    // The links, 32 to a word.
    std::uint64_t links = 0;
    std::size_t at = linksAt_;
    int held = 0;
    for (std::size_t k = 0; k + 1 < body.size(); ++k) {
        links |= std::uint64_t{stepDirection(body[k + 1], body[k])} << (2 * held);
        if (++held == 32) {
            put(words, at, 64, links);
            at += 64;
            links = 0;
            held = 0;
        }
    }
    if (held > 0) put(words, at, 2 * held, links);
    for (std::size_t i = 0; i < foodCount_; i += 64)
        put(words, foodAt_ + i, static_cast<int>(std::min<std::size_t>(64, foodCount_ - i)), moment.food[i / 64]);
    if (shotBits_ > 0) put(words, shotsAt_, shotBits_, moment.shots);
    std::memcpy(out, words, bytes_);
}

void PackedLayout::unpack(const std::uint8_t* in, Moment& moment) const {
    std::uint64_t* words = scratch_.data();
    words[bytes_ / 8] = 0;
    std::memcpy(words, in, bytes_);
    const auto length = static_cast<std::size_t>(get(words, HeadBits, lengthBits_));
    std::vector<Cell>& body = moment.worm.body;
    body.resize(length);
    body[0] = static_cast<Cell>(get(words, 0, HeadBits));
    moment.worm.growth =
        static_cast<std::int32_t>(get(words, static_cast<std::size_t>(HeadBits + lengthBits_), growthBits_));
    std::uint64_t links = 0;
    std::size_t at = linksAt_;
    for (std::size_t k = 0; k + 1 < length; ++k) {
        if (k % 32 == 0) {
            links = get(words, at, static_cast<int>(std::min<std::size_t>(64, 2 * (length - 1 - k))));
            at += 64;
        }
        const auto link = static_cast<std::uint8_t>(links & 3u);
        links >>= 2;
        body[k + 1] = static_cast<Cell>(body[k] - CellStep[link]);
        if (k == 0) moment.worm.heading = link;
    }
    moment.food.resize(wordsFor(foodCount_));
    for (std::size_t i = 0; i < foodCount_; i += 64)
        moment.food[i / 64] = get(words, foodAt_ + i, static_cast<int>(std::min<std::size_t>(64, foodCount_ - i)));
    moment.shots = shotBits_ > 0 ? static_cast<std::uint32_t>(get(words, shotsAt_, shotBits_)) : 0;
}

Cell PackedLayout::headOf(const std::uint8_t* in) const {
    std::uint16_t head = 0;
    std::memcpy(&head, in, sizeof head);
    return static_cast<Cell>(head & ((1u << HeadBits) - 1));
}

}  // namespace kiemurala::fast
