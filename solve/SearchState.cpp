/*
 * Packs a search state into a compact string of bytes and rebuilds it, with small helpers for
 * direction words and bit sets. The writer and the reader go through the same fields in the same
 * order: head, flags, growth, length, body steps, food, then the shots with their bricks and
 * fireballs. No field carries a tag, so a change to one side needs the same change to the other.
 * The sizes of the bit sets are not written either; the reader's caller must supply them.
 */
#include "solve/SearchState.h"

#include <bit>

namespace kiemurala::search {

std::uint8_t directionNumber(std::string_view word) {
    for (std::uint8_t d = 0; d < 4; ++d)
        if (DirectionWords[d] == word) return d;
    return NoDirection;
}

bool Bits::any() const {
    for (const std::uint64_t word : words_)
        if (word != 0) return true;
    return false;
}

std::size_t Bits::count() const {
    std::size_t n = 0;
    for (const std::uint64_t word : words_) n += static_cast<std::size_t>(std::popcount(word));
    return n;
}

// Only the words both sets have are merged; this set keeps its size, and further words of a longer
// `other` are ignored.
Bits& Bits::operator|=(const Bits& other) {
    for (std::size_t i = 0; i < words_.size() && i < other.words_.size(); ++i) words_[i] |= other.words_[i];
    return *this;
}

namespace {

// Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02.
void putVarint(std::string& bytes, std::uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

std::uint64_t takeVarint(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

void putBits(std::string& bytes, const Bits& bits) {
    const std::size_t n = (bits.size() + 7) / 8;
    // Shifting picks the bytes lowest first whatever the machine's byte order; 10 bits take 2
    // bytes.
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(bits.words()[i / 8] >> (8 * (i % 8))));
}

void takeBits(std::string_view bytes, std::size_t& at, std::size_t size, Bits& bits) {
    if (bits.size() != size) bits = Bits(size);
    // The bytes are OR-ed in below, so what a reused set held must go first.
    std::fill(bits.words().begin(), bits.words().end(), 0);
    const std::size_t n = (size + 7) / 8;
    for (std::size_t i = 0; i < n; ++i)
        bits.words()[i / 8] |= std::uint64_t{static_cast<std::uint8_t>(bytes[at++])} << (8 * (i % 8));
}

// For neighbouring cells of the body only. The numbers must agree with directionStep, by which
// decode walks the body again.
std::uint8_t stepNumber(Point from, Point to) {
    if (to.x > from.x) return 0;
    if (to.x < from.x) return 1;
    if (to.y < from.y) return 2;
    return 3;
}

}  // namespace

void encode(const SearchState& state, std::string& bytes) {
    bytes.clear();
    const WormState& worm = state.worm;
    const std::vector<Point>& body = worm.body;
    bytes.push_back(static_cast<char>(body.front().x / CellSize));
    bytes.push_back(static_cast<char>(body.front().y / CellSize));
    // The heading keeps the low four bits; 0x10 marks the case of exactly one shot state, whose
    // count is then left out.
    bytes.push_back(static_cast<char>(worm.heading | (state.shots.size() == 1 ? 0x10 : 0)));
    const auto growth = static_cast<std::int64_t>(worm.growth);
    // Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3.
    putVarint(bytes, static_cast<std::uint64_t>((growth << 1) ^ (growth >> 63)));
    putVarint(bytes, body.size());
    std::uint8_t packed = 0;
    for (std::size_t k = 0; k + 1 < body.size(); ++k) {
        packed = static_cast<std::uint8_t>(packed | (stepNumber(body[k], body[k + 1]) << (2 * (k % 4))));
        // Four steps fill a byte, and the last step flushes a part-filled one: a body of 6 has 5
        // steps, so 2 bytes.
        if (k % 4 == 3 || k + 2 == body.size()) {
            bytes.push_back(static_cast<char>(packed));
            packed = 0;
        }
    }
    putBits(bytes, worm.food);
    if (state.shots.size() != 1) putVarint(bytes, state.shots.size());
    for (const ShotState& shot : state.shots) {
        putBits(bytes, shot.bricks);
        putVarint(bytes, shot.fireballs.size());
        for (const Fireball& ball : shot.fireballs) {
            // Signed, unlike the head's cells, so that a fireball at a negative cell comes back as
            // it was.
            bytes.push_back(static_cast<char>(static_cast<std::int8_t>(ball.at.x / CellSize)));
            bytes.push_back(static_cast<char>(static_cast<std::int8_t>(ball.at.y / CellSize)));
            bytes.push_back(static_cast<char>(ball.direction));
        }
    }
}

// `bytes` must come from encode, and both counts must equal the sizes of the sets it wrote, or all
// later fields are read from the wrong place. `state` may be a used one: its vectors are resized
// and overwritten.
void decode(std::string_view bytes, std::size_t foodCount, std::size_t brickCount, SearchState& state) {
    std::size_t at = 0;
    WormState& worm = state.worm;
    const Point head{static_cast<std::uint8_t>(bytes[0]) * CellSize, static_cast<std::uint8_t>(bytes[1]) * CellSize};
    const auto flags = static_cast<std::uint8_t>(bytes[2]);
    at = 3;
    worm.heading = flags & 0x0F;
    const std::uint64_t zigzag = takeVarint(bytes, at);
    worm.growth =
        static_cast<std::int32_t>(static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1));
    const std::size_t length = takeVarint(bytes, at);
    worm.body.resize(length);
    worm.body[0] = head;
    std::uint8_t packed = 0;
    for (std::size_t k = 0; k + 1 < length; ++k) {
        if (k % 4 == 0) packed = static_cast<std::uint8_t>(bytes[at++]);
        // Each cell follows from the one before it, so the body can only be rebuilt from the head
        // on.
        worm.body[k + 1] = worm.body[k] + directionStep((packed >> (2 * (k % 4))) & 3);
    }
    takeBits(bytes, at, foodCount, worm.food);
    const std::size_t shots = (flags & 0x10) != 0 ? 1 : takeVarint(bytes, at);
    state.shots.resize(shots);
    for (ShotState& shot : state.shots) {
        takeBits(bytes, at, brickCount, shot.bricks);
        shot.fireballs.resize(takeVarint(bytes, at));
        for (Fireball& ball : shot.fireballs) {
            ball.at.x = static_cast<std::int8_t>(bytes[at++]) * CellSize;
            ball.at.y = static_cast<std::int8_t>(bytes[at++]) * CellSize;
            ball.direction = static_cast<std::uint8_t>(bytes[at++]);
        }
    }
}

}  // namespace kiemurala::search
