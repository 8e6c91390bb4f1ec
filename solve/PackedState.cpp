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

Moment momentAtStart(const Board& board) {
    Moment moment;
    moment.worm = {board.startWorm(), board.startGrowth(), board.startHeading()};
    moment.food.assign(wordsFor(board.food().size()), 0);
    for (std::size_t i = 0; i < board.food().size(); ++i) moment.food[i / 64] |= std::uint64_t{1} << (i % 64);
    moment.shots = 0;
    linkBody(moment);
    return moment;
}

void linkBody(Moment& moment) {
    const std::vector<Cell>& body = moment.worm.body;
    moment.links.assign(wordsFor(2 * body.size()), 0);
    for (std::size_t k = 0; k + 1 < body.size(); ++k)
        moment.links[k / 32] |= std::uint64_t{stepDirection(body[k + 1], body[k])} << (2 * (k % 32));
}

PackedLayout::PackedLayout(std::int32_t winLength, std::size_t longest, std::size_t foodCount, int shotBits)
    : winLength_(winLength), longest_(std::max<std::size_t>(longest, 2)), foodCount_(foodCount), shotBits_(shotBits) {
    lengthBits_ = bitsFor(longest_);
    growthBits_ = bitsFor(static_cast<std::uint64_t>(std::max<std::int32_t>(winLength - 2, 1)));
    shotsAt_ = static_cast<std::size_t>(HeadBits + lengthBits_ + growthBits_);
    foodAt_ = shotsAt_ + static_cast<std::size_t>(shotBits_);
    linksAt_ = foodAt_ + foodCount_;
    const std::size_t bits = linksAt_ + 2 * (longest_ - 1);
    bytes_ = (bits + 7) / 8;
    words_ = bits / 64 + 2;
    scratch_.assign(words_, 0);
}

void PackedLayout::pack(const Moment& moment, std::uint8_t* out) const {
    std::uint64_t* words = scratch_.data();
    for (std::size_t w = 0; w < words_; ++w) words[w] = 0;
    const std::size_t length = moment.worm.body.size();
    const std::int32_t enough = std::max(winLength_ - static_cast<std::int32_t>(length), 1);
    put(words, 0, HeadBits, moment.worm.body.front());
    put(words, HeadBits, lengthBits_, length);
    put(words, static_cast<std::size_t>(HeadBits + lengthBits_), growthBits_,
        static_cast<std::uint64_t>(std::min(moment.worm.growth, enough)));
    if (shotBits_ > 0) put(words, shotsAt_, shotBits_, moment.shots);
    for (std::size_t i = 0; i < foodCount_; i += 64)
        put(words, foodAt_ + i, static_cast<int>(std::min<std::size_t>(64, foodCount_ - i)), moment.food[i / 64]);
    const std::size_t linkBits = 2 * (length - 1);
    for (std::size_t i = 0; i < linkBits; i += 64)
        put(words, linksAt_ + i, static_cast<int>(std::min<std::size_t>(64, linkBits - i)), moment.links[i / 64]);
    std::memcpy(out, words, bytes_);
}

void PackedLayout::unpack(const std::uint8_t* in, Moment& moment) const {
    std::uint64_t* words = scratch_.data();
    words[bytes_ / 8] = 0;
    std::memcpy(words, in, bytes_);
    const auto length = static_cast<std::size_t>(get(words, HeadBits, lengthBits_));
    moment.worm.growth =
        static_cast<std::int32_t>(get(words, static_cast<std::size_t>(HeadBits + lengthBits_), growthBits_));
    moment.shots = shotBits_ > 0 ? static_cast<std::uint32_t>(get(words, shotsAt_, shotBits_)) : 0;
    moment.food.resize(wordsFor(foodCount_));
    for (std::size_t i = 0; i < foodCount_; i += 64)
        moment.food[i / 64] = get(words, foodAt_ + i, static_cast<int>(std::min<std::size_t>(64, foodCount_ - i)));
    const std::size_t linkBits = 2 * (length - 1);
    moment.links.assign(wordsFor(2 * length), 0);
    for (std::size_t i = 0; i < linkBits; i += 64)
        moment.links[i / 64] = get(words, linksAt_ + i, static_cast<int>(std::min<std::size_t>(64, linkBits - i)));
    std::vector<Cell>& body = moment.worm.body;
    body.resize(length);
    body[0] = static_cast<Cell>(get(words, 0, HeadBits));
    for (std::size_t k = 0; k + 1 < length; ++k) {
        const auto link = static_cast<std::uint8_t>((moment.links[k / 32] >> (2 * (k % 32))) & 3u);
        body[k + 1] = static_cast<Cell>(body[k] - CellStep[link]);
    }
    moment.worm.heading = length > 1 ? static_cast<std::uint8_t>(moment.links[0] & 3u) : std::uint8_t{Right};
}

Cell PackedLayout::headOf(const std::uint8_t* in) const {
    std::uint16_t head = 0;
    std::memcpy(&head, in, sizeof head);
    return static_cast<Cell>(head & ((1u << HeadBits) - 1));
}

}  // namespace kiemurala::fast
