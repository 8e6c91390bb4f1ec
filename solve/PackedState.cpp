/*
 * Turns moments into fixed-width records and back, and makes the record of a next tick straight
 * from the one before. Every writer builds the links in scratch_ and ends in finish, which clears
 * what is left over and adds the head and the situation at fixed places. Readers go through load,
 * which fills the same scratch_, so a pointer from load holds only until the next call, and one
 * layout must not be used by two threads at once. A record does not hold the worm's length: it
 * comes from the situation or from the caller.
 */
#include "solve/PackedState.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "solve/SituationBook.h"
#include "solve/StateStore.h"

namespace kiemurala::fast {

namespace {

// ORs the value in, so the bits there must be zero and the value must fit in `bits`. At 62 with 12
// bits, two bits go into the first word and ten into the next.
void put(std::uint64_t* words, std::size_t at, int bits, std::uint64_t value) {
    const std::size_t word = at / 64, shift = at % 64;
    words[word] |= value << shift;
    if (shift + static_cast<std::size_t>(bits) > 64) words[word + 1] |= value >> (64 - shift);
}

std::uint64_t get(const std::uint64_t* words, std::size_t at, int bits) {
    const std::size_t word = at / 64, shift = at % 64;
    std::uint64_t value = words[word] >> shift;
    if (shift + static_cast<std::size_t>(bits) > 64) value |= words[word + 1] << (64 - shift);
    // A shift by 64 is undefined, so a full word is returned without a mask.
    return bits == 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

// By a byte of four links: how far back from the cell before them each of the four cells lies.
constexpr std::array<std::array<std::int16_t, 4>, 256> FourLinksBack = [] {
    std::array<std::array<std::int16_t, 4>, 256> back{};
    for (int four = 0; four < 256; ++four) {
        int sum = 0;
        for (int j = 0; j < 4; ++j) {
            // Steps are summed from the head's side, so entry j is the whole way back over links 0
            // to j and one base cell serves all four.
            sum += CellStep[static_cast<std::size_t>((four >> (2 * j)) & 3)];
            back[static_cast<std::size_t>(four)][static_cast<std::size_t>(j)] = static_cast<std::int16_t>(sum);
        }
    }
    return back;
}();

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
        moment.links[k / 32] |= std::uint64_t{headingOfStep(body[k + 1], body[k])} << (2 * (k % 32));
}

// The width follows from the longest worm: 10 segments and 20 situation bits give 18 + 12 + 20 =
// 50 bits, thus 7 bytes. The extra words leave room for whole-word work past the last field.
PackedLayout::PackedLayout(std::size_t longest, int situationBits)
    : longest_(std::max<std::size_t>(longest, 2)), situationBits_(situationBits) {
    linkBits_ = 2 * (longest_ - 1);
    const std::size_t bits = linkBits_ + HeadBits + static_cast<std::size_t>(situationBits_);
    bytes_ = (bits + 7) / 8;
    words_ = bits / 64 + 2;
    scratch_.assign(words_, 0);
}

[[gnu::always_inline]] inline std::uint64_t* PackedLayout::load(const std::uint8_t* in) const {
    std::uint64_t* words = scratch_.data();
    const std::size_t count = (bytes_ + 7) / 8;
    for (std::size_t w = 0; w < count; ++w) std::memcpy(&words[w], in + 8 * w, 8);
    // What lies in the padding after the record must not reach the hash, so only the record's own
    // bytes of the last word are kept.
    if (bytes_ % 8 != 0) words[count - 1] &= (std::uint64_t{1} << (8 * (bytes_ % 8))) - 1;
    return words;
}

[[gnu::always_inline]] inline void PackedLayout::shiftLinks(const std::uint64_t* links, std::size_t held,
                                                            std::uint8_t heading, std::size_t linkBits) const {
    std::uint64_t* words = scratch_.data();
    std::uint64_t carry = heading;
    for (std::size_t w = 0; w < (linkBits + 63) / 64; ++w) {
        // The word is read before its place is written, so `links` may be the scratch itself, as
        // in followStep. The link pushed out at the top becomes the lowest of the next word.
        const std::uint64_t word = w < held ? links[w] : 0;
        words[w] = (word << 2) | carry;
        carry = word >> 62;
    }
}

[[gnu::always_inline]] inline void PackedLayout::finish(std::size_t linkBits, Cell head, std::uint64_t situation,
                                                        std::uint8_t* out) const {
    std::uint64_t* words = scratch_.data();
    const std::size_t linkWords = (linkBits + 63) / 64;
    if (linkBits % 64 != 0) words[linkWords - 1] &= (std::uint64_t{1} << (linkBits % 64)) - 1;
    // put only ORs, and equal moments must give equal bytes, so everything after the worm's links
    // is zeroed first. With room for 10 segments, a worm of 6 fills bits 0 to 9, bits 10 to 17
    // stay zero, and the head still starts at bit 18.
    for (std::size_t w = linkWords; w < words_; ++w) words[w] = 0;
    put(words, linkBits_, HeadBits, head);
    if (situationBits_ > 0) put(words, linkBits_ + HeadBits, situationBits_, situation);
    for (std::size_t w = 0; w < (bytes_ + 7) / 8; ++w) std::memcpy(out + 8 * w, &words[w], 8);
}

std::uint64_t PackedLayout::hash(const std::uint8_t* packed) const {
    return StateStore::hashWords(load(packed), (bytes_ + 7) / 8);
}

void PackedLayout::pack(const Moment& moment, std::uint32_t situation, std::uint8_t* out) const {
    const std::size_t linkBits = 2 * (moment.worm.body.size() - 1);
    std::copy_n(moment.links.begin(), (linkBits + 63) / 64, scratch_.begin());
    finish(linkBits, moment.worm.body.front(), situation, out);
}

void PackedLayout::packStep(const Moment& from, std::uint8_t heading, Cell head, bool grew, std::uint32_t situation,
                            std::uint8_t* out) const {
    // Links are one fewer than segments after the step: from 5 segments, 4 links without growth
    // and 5 with it. Without growth the old tail link is shifted past this limit and finish cuts
    // it off.
    const std::size_t linkBits = 2 * (from.worm.body.size() - (grew ? 0 : 1));
    shiftLinks(from.links.data(), from.links.size(), heading, linkBits);
    finish(linkBits, head, situation, out);
}

std::uint64_t PackedLayout::stepOf(const std::uint8_t* record) const {
    const std::uint64_t* words = load(record);
    const std::uint64_t situation = situationBits_ > 0 ? get(words, linkBits_ + HeadBits, situationBits_) : 0;
    return (words[0] & 3u) | (situation << 2);
}

void PackedLayout::followStep(const std::uint8_t* from, std::uint64_t step, std::size_t length,
                              std::uint8_t* out) const {
    const std::uint64_t* words = load(from);
    const auto heading = static_cast<std::uint8_t>(step & 3u);
    // The head must be read before shiftLinks, which overwrites the scratch that `words` points
    // to.
    const auto head = static_cast<Cell>(get(words, linkBits_, HeadBits) + CellStep[heading]);
    // The links move one on, the new step first, in place; the worm's length says how many are kept.
    const std::size_t linkBits = 2 * (length - 1);
    shiftLinks(words, (bytes_ + 7) / 8, heading, linkBits);
    finish(linkBits, head, step >> 2, out);
}

std::uint32_t PackedLayout::unpack(const std::uint8_t* in, const SituationBook& situations, Moment& moment) const {
    const std::uint64_t* words = load(in);
    const auto situation =
        situationBits_ > 0 ? static_cast<std::uint32_t>(get(words, linkBits_ + HeadBits, situationBits_)) : 0;
    // The length has to be known before the links can be read, since the record's unused links are
    // zeros that look like real steps.
    const std::size_t length = situations.length(situation);
    moment.worm.growth = situations.growth(situation);
    moment.shots = situations.shots(situation);
    const std::uint64_t* food = situations.food(situation);
    moment.food.resize(situations.foodWords());
    for (std::size_t w = 0; w < moment.food.size(); ++w) moment.food[w] = food[w];
    const std::size_t linkBits = 2 * (length - 1);
    moment.links.resize(wordsFor(2 * length));
    for (std::size_t w = 0; w < moment.links.size(); ++w) moment.links[w] = words[w];
    // The last word may also hold bits of the head and situation. They are cleared so that a later
    // shift of the links does not carry them along as steps.
    if (linkBits % 64 != 0) moment.links[linkBits / 64] &= (std::uint64_t{1} << (linkBits % 64)) - 1;
    for (std::size_t w = (linkBits + 63) / 64; w < moment.links.size(); ++w) moment.links[w] = 0;
    std::vector<Cell>& body = moment.worm.body;
    body.resize(length);
    body[0] = static_cast<Cell>(get(words, linkBits_, HeadBits));
    // Four links a byte: the cells they lead back to, from a table.
    std::size_t k = 0;
    // k stays a multiple of 4, so the four links never cross a word. The test keeps body[k + 4]
    // inside: at length 6 one round fills cells 1 to 4 and the loop below fills cell 5.
    for (; k + 4 < length; k += 4) {
        const auto four = static_cast<std::uint8_t>(moment.links[k / 32] >> (2 * (k % 32)));
        const std::array<std::int16_t, 4>& back = FourLinksBack[four];
        for (std::size_t j = 0; j < 4; ++j) body[k + 1 + j] = static_cast<Cell>(body[k] - back[j]);
    }
    for (; k + 1 < length; ++k) {
        const auto link = static_cast<std::uint8_t>((moment.links[k / 32] >> (2 * (k % 32))) & 3u);
        body[k + 1] = static_cast<Cell>(body[k] - CellStep[link]);
    }
    // Link 0 is the head's last step and so its heading; a worm of one segment has no link, and
    // gets Right.
    moment.worm.heading = length > 1 ? static_cast<std::uint8_t>(moment.links[0] & 3u) : std::uint8_t{Right};
    return situation;
}

}  // namespace kiemurala::fast
