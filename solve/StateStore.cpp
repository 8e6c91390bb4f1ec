/*
 * Finds and adds search states by their packed bytes through a hash index that grows a few buckets
 * at a time. A caller looks a record up with find and, when it is new, hands the same bytes to
 * add, which takes the hash that find left in lastHash_. Adding writes the record, then its way,
 * then its index slot, and last may split buckets, which reads records back to hash them again. In
 * a store that keeps steps, reading goes through followed, which rebuilds a record in scratch
 * memory shared by the const methods, so even reads of one store must not run at the same time on
 * two threads.
 */
#include "solve/StateStore.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "solve/PackedState.h"
#include "solve/SituationBook.h"

namespace kiemurala::fast {

namespace {

// A slot holds the state's number + 1, so that 0 can mean an empty slot; state 0 is kept as 1.
// MostStates leaves room for that 1 under this mask.
constexpr std::uint32_t NumberMask = (std::uint32_t{1} << StateStore::NumberBits) - 1;
constexpr int TagBits = 32 - StateStore::NumberBits;

// The tag is the top 7 bits of the hash, moved above the 25 number bits. Buckets are chosen by the
// low bits, so the tag still tells apart states that share a bucket.
std::uint32_t tagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> (64 - TagBits)) << StateStore::NumberBits;
}

// Buckets split when the states outnumber this share of the slots of the buckets there are,
// this many at a time.
constexpr std::size_t FullNumerator = 17, FullDenominator = 20;
// With the first 64 buckets there are 960 slots, and the 817th state is the first to pass 17/20 of
// them (816). One batch then makes 72 buckets, enough for 918 states before the next.
constexpr std::size_t SplitBatch = 8;

// Whether two records are alike, a word at a time.
bool sameRecord(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    for (; size >= 8; size -= 8, a += 8, b += 8) {
        std::uint64_t x, y;
        // Copied rather than read through a cast pointer, since records lie back to back and a
        // width such as 9 bytes leaves them unaligned.
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; size > 0; --size, ++a, ++b)
        if (*a != *b) return false;
    return true;
}

}  // namespace

StateStore::StateStore(std::size_t recordBytes) : recordBytes_(recordBytes) {
    clearIndex();
}

// Only the addresses of the layout and the situations are kept, so both must outlive the store.
// Each state takes two words here: its way and its step.
StateStore::StateStore(const PackedLayout& layout, const SituationBook& situations)
    : recordBytes_(layout.bytes()), waySize_(2), layout_(&layout), situations_(&situations) {
    clearIndex();
}

StateStore::~StateStore() = default;

// Walks back to the nearest state with a whole record, then applies the steps forward from there.
// The walk ends at a step word whose low two bits are 0, not after a fixed count: those bits tell
// the distance on the first way, and a reroute can make the present way back longer.
const std::uint8_t* StateStore::followed(std::uint32_t state) const {
    way_.clear();
    std::uint32_t at = state;
    while ((stepWord(at) & 3u) != 0) {
        way_.push_back(at);
        at = parent(at);
    }
    // Sized on every call, because the layout may have been widened since the last one.
    followed_.resize(layout_->paddedBytes() + 8);
    std::memcpy(followed_.data(), whole(stepWord(at) >> 2), recordBytes_);
    // The buffer still holds the record of an earlier call, so what lies past this record's bytes
    // must be cleared.
    std::memset(followed_.data() + recordBytes_, 0, followed_.size() - recordBytes_);
    // way_ lists the states from the last to the first, so it is read backwards: each step needs
    // the record of the state before it. The record is rewritten in its own buffer.
    for (auto back = way_.rbegin(); back != way_.rend(); ++back) {
        const std::uint64_t step = stepWord(*back) >> 2;
        layout_->followStep(followed_.data(), step, situations_->length(static_cast<std::uint32_t>(step >> 2)),
                            followed_.data());
    }
    return followed_.data();
}

void StateStore::askForWays(const std::vector<std::uint32_t>& slots) {
    // A step back of every way at a time, so that the memory is waited for once a step, not once a state.
    std::vector<std::uint32_t>& walking = way_;
    walking.clear();
    for (const std::uint32_t slot : slots) {
        const std::uint32_t state = (slot & NumberMask) - 1;
        walking.push_back(state);
        __builtin_prefetch(wayOf(state));
    }
    // The bound limits only what is asked for ahead. A longer way back is still followed
    // correctly, just with more waiting.
    for (std::uint32_t step = 0; step < StepsPerWhole && !walking.empty(); ++step) {
        std::size_t kept = 0;
        for (const std::uint32_t state : walking) {
            const std::uint32_t word = stepWord(state);
            if ((word & 3u) == 0) {
                __builtin_prefetch(whole(word >> 2));
                continue;
            }
            const std::uint32_t before = parent(state);
            __builtin_prefetch(wayOf(before));
            // Compacts the list while reading it: kept never passes the place being read, so no
            // unread state is overwritten.
            walking[kept++] = before;
        }
        walking.resize(kept);
    }
}

// The given bytes must lie outside followed_, which is written again here before the comparison. A
// step too big for 30 bits never matches a stored step, and add keeps such records whole.
bool StateStore::holds(std::uint32_t state, const std::uint8_t* bytes, std::uint64_t step) const {
    const std::uint32_t word = stepWord(state);
    if ((word & 3u) == 0) return sameRecord(whole(word >> 2), bytes, recordBytes_);
    // Most states met by the same index slot differ in their last step or situation already.
    return (word >> 2) == step && sameRecord(followed(state), bytes, recordBytes_);
}

std::uint64_t StateStore::hashWords(const std::uint64_t* words, std::size_t count) {
    // Zero words at the end do not count: a record made wider keeps its hash.
    while (count > 0 && words[count - 1] == 0) --count;
    // The count is mixed in after the zero words are dropped, so it too is the same for a record
    // before and after widening.
    std::uint64_t h = 0x243F6A8885A308D3ull ^ count;
    for (std::size_t w = 0; w < count; ++w) {
        h = (h ^ words[w]) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

std::uint64_t StateStore::hash(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t words[16];
    const std::size_t count = (size + 7) / 8;
    if (count <= 16) {
        // The last word may be filled only in part, so it is cleared first. A record of 19 bytes
        // takes 3 words, and the last 5 bytes of the third stay zero.
        words[count - 1] = 0;
        std::memcpy(words, bytes, size);
        return hashWords(words, count);
    }
    std::vector<std::uint64_t> long_(count, 0);
    std::memcpy(long_.data(), bytes, size);
    return hashWords(long_.data(), count);
}

// A chunk has room for 4096 buckets though only 64 are in use at first; the others are already
// zero when splits reach them. new leaves the buckets unset, and a zero slot or link means none,
// hence the memset.
void StateStore::clearIndex() {
    buckets_.clear();
    spares_.clear();
    freeSpares_.clear();
    spareCount_ = 0;
    level_ = 0;
    split_ = 0;
    bucketCount_ = FirstBuckets;
    buckets_.emplace_back(new Bucket[BucketsPerChunk]);
    std::memset(buckets_.back().get(), 0, BucketsPerChunk * sizeof(Bucket));
}

std::uint32_t StateStore::newSpare() {
    if (!freeSpares_.empty()) {
        const std::uint32_t overflow = freeSpares_.back();
        freeSpares_.pop_back();
        // A spare is cleared when it is taken again, not when it is freed: splitSome still reads
        // its link after putting it on the free list.
        std::memset(spare(overflow), 0, sizeof(Spare));
        return overflow;
    }
    if (spareCount_ % BucketsPerChunk == 0) {
        spares_.emplace_back(new Spare[BucketsPerChunk]);
        std::memset(spares_.back().get(), 0, BucketsPerChunk * sizeof(Spare));
    }
    return static_cast<std::uint32_t>(++spareCount_);
}

// Puts the slot in the first empty place of the bucket or its chain, without looking for
// duplicates. Filling from the front leaves no gaps, which lets find stop at the first empty slot.
// The link pointer stays good while newSpare grows the store, since chunks do not move.
void StateStore::place(std::size_t home, std::uint32_t slot) {
    Bucket* first = bucket(home);
    for (std::uint32_t& held : first->slots)
        if (held == 0) {
            held = slot;
            return;
        }
    std::uint32_t* link = &first->overflow;
    for (;;) {
        if (*link == 0) *link = newSpare();
        Spare* at = spare(*link);
        for (std::uint32_t& held : at->slots)
            if (held == 0) {
                held = slot;
                return;
            }
        link = &at->overflow;
    }
}

// The hash must equal what hash() gives for these bytes: a later split works it out from the
// record again, and the state would otherwise move to a bucket where it is not looked for.
std::pair<std::uint32_t, bool> StateStore::find(const std::uint8_t* bytes, std::uint64_t hash) {
    lastHash_ = hash;
    const std::uint32_t tag = tagOf(hash);
    // What the record adds to the one before it, worked out once a slot's tag matches.
    std::optional<std::uint64_t> step;
    auto look = [&](const std::uint32_t* slots, std::size_t count, bool& end) -> std::uint32_t {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t held = slots[i];
            if (held == 0) {
                end = true;
                return NoParent;
            }
            // A different tag rules the state out without touching its record. An equal tag proves
            // nothing, so the record itself is compared next.
            if ((held & ~NumberMask) != tag) continue;
            const std::uint32_t state = (held & NumberMask) - 1;
            if (!keepsSteps()) {
                if (sameRecord(this->bytes(state), bytes, recordBytes_)) return state;
                continue;
            }
            if (!step) step = layout_->stepOf(bytes);
            if (holds(state, bytes, *step)) return state;
        }
        return NoParent;
    };
    bool end = false;
    const Bucket* first = bucket(home(hash));
    std::uint32_t found = look(first->slots, SlotsPerBucket, end);
    for (std::uint32_t link = first->overflow; found == NoParent && !end && link != 0;) {
        const Spare* at = spare(link);
        found = look(at->slots, SlotsPerSpare, end);
        link = at->overflow;
    }
    if (found != NoParent) return {found, false};
    return {0, true};
}

// Covers the bucket's own slots only, not its chain of spares. For steps it asks for the way,
// because holds reads the step word beside it first.
void StateStore::prefetchRecord(std::uint64_t hash) const {
    const std::uint32_t tag = tagOf(hash);
    for (const std::uint32_t held : bucket(home(hash))->slots) {
        if (held == 0) return;
        if ((held & ~NumberMask) != tag) continue;
        const std::uint32_t state = (held & NumberMask) - 1;
        if (keepsSteps())
            __builtin_prefetch(wayOf(state));
        else
            __builtin_prefetch(bytes(state));
    }
}

std::unique_ptr<std::uint8_t[]> StateStore::recordBlock(std::size_t recordBytes) {
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[PerBlock * recordBytes + 8]());
}

void StateStore::addBlocks() {
    if (!keepsSteps()) blocks_.push_back(recordBlock(recordBytes_));
    ways_.emplace_back(new std::uint32_t[PerBlock * waySize_]);
    marks_.emplace_back(new std::uint8_t[PerBlock]);
}

std::uint32_t StateStore::add(const std::uint8_t* bytes, std::uint32_t parent, std::uint32_t ticks) {
    const auto state = static_cast<std::uint32_t>(size_);
    if (size_ % PerBlock == 0) addBlocks();
    if (keepsSteps()) {
        // Counts 0, 1, 2, 3 along a way and then 0 again, so a child of a state at distance 3 is
        // kept whole. A state with no parent has nothing to step from and is kept whole too.
        const std::uint32_t distance = parent == NoParent ? 0 : ((stepWord(parent) & 3u) + 1) % StepsPerWhole;
        const std::uint64_t step = layout_->stepOf(bytes);
        std::uint32_t word = 0;
        // The word has 30 bits beside the distance. A step that needs more is kept as a whole
        // record, and its children count from 1 again.
        if (distance == 0 || step >> 30 != 0) {
            if (wholeCount_ % PerBlock == 0) wholes_.push_back(recordBlock(recordBytes_));
            std::memcpy(wholes_.back().get() + (wholeCount_ % PerBlock) * recordBytes_, bytes, recordBytes_);
            word = static_cast<std::uint32_t>(wholeCount_++ << 2);
        } else {
            word = static_cast<std::uint32_t>(step << 2) | distance;
        }
        wayOf(state)[1] = word;
    } else {
        std::memcpy(blocks_.back().get() + (size_ % PerBlock) * recordBytes_, bytes, recordBytes_);
    }
    ++size_;
    // New mark blocks are not zeroed, and reroute keeps the Expanded bit it finds, so the mark
    // must be cleared before that call.
    marks_[state / PerBlock][state % PerBlock] = 0;
    reroute(state, parent, ticks);
    // Relies on lastHash_ from the find for this same record; a find for another record in between
    // would put the state in the wrong bucket.
    place(home(lastHash_), tagOf(lastHash_) | (state + 1));
    if (size_ * FullDenominator > bucketCount_ * SlotsPerBucket * FullNumerator) splitSome(SplitBatch);
    return state;
}

// Splits buckets in order, whether or not they are the full ones. At level 0, bucket 0 shares its
// states with bucket 64: home now takes 7 bits of the hash for them instead of 6. Slots are first
// gathered, with old buckets emptied and spares freed, and placed only once level_ and split_ have
// their final values, since home depends on both.
void StateStore::splitSome(std::size_t buckets) {
    // The buckets at the split point share their states with new ones at the end. Their
    // states' records lie anywhere: all are asked for first, to wait for them at once.
    std::vector<std::uint32_t>& held = splitting_;
    held.clear();
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t round = FirstBuckets << level_;
        const std::size_t from = split_, to = round + split_;
        if (to / BucketsPerChunk >= buckets_.size()) {
            buckets_.emplace_back(new Bucket[BucketsPerChunk]);
            std::memset(buckets_.back().get(), 0, BucketsPerChunk * sizeof(Bucket));
        }
        Bucket* at = bucket(from);
        std::uint32_t chain = at->overflow;
        for (const std::uint32_t slot : at->slots)
            if (slot != 0) held.push_back(slot);
        std::memset(at, 0, sizeof(Bucket));
        while (chain != 0) {
            Spare* next = spare(chain);
            for (const std::uint32_t slot : next->slots)
                if (slot != 0) held.push_back(slot);
            freeSpares_.push_back(chain);
            chain = next->overflow;
        }
        ++bucketCount_;
        // Once all buckets of the round are split, the next level gives each hash the same bucket
        // as before: with 128 buckets, level 1 and split 0 also take 7 bits.
        if (++split_ == round) {
            ++level_;
            split_ = 0;
        }
    }
    if (keepsSteps())
        askForWays(held);
    else
        for (const std::uint32_t slot : held) __builtin_prefetch(bytes((slot & NumberMask) - 1));
    // A slot has only 7 bits of the hash, so the full hash comes from the record. The slot itself,
    // number and tag, moves unchanged.
    for (const std::uint32_t slot : held) place(home(hash(bytes((slot & NumberMask) - 1), recordBytes_)), slot);
}

// The new width must not be smaller, as each old record is copied in full; the zeros after it come
// from recordBlock. Step words need no change, since they hold numbers and not places in memory.
void StateStore::widen(std::size_t recordBytes) {
    // A block at a time, so that the old records and the new take no more than a block more together.
    std::vector<std::unique_ptr<std::uint8_t[]>>& records = keepsSteps() ? wholes_ : blocks_;
    const std::size_t count = keepsSteps() ? wholeCount_ : size_;
    for (std::size_t b = 0; b < records.size(); ++b) {
        std::unique_ptr<std::uint8_t[]> block = recordBlock(recordBytes);
        const std::size_t held = std::min(PerBlock, count - b * PerBlock);
        for (std::size_t i = 0; i < held; ++i)
            std::memcpy(block.get() + i * recordBytes, records[b].get() + i * recordBytes_, recordBytes_);
        records[b] = std::move(block);
    }
    // Set last, because the loop still finds the old records by the old width.
    recordBytes_ = recordBytes;
}

void StateStore::setExpanded(std::uint32_t state, bool on) {
    std::uint8_t& mark = marks_[state / PerBlock][state % PerBlock];
    mark = static_cast<std::uint8_t>(on ? mark | Expanded : mark & ~Expanded);
}

// Ticks are split in two: 300 keeps 44 in the way's upper 7 bits and 2 in the mark, and 2 * 128 +
// 44 gives 300 again. The Expanded bit stays as it was, so a caller that wants the moves tried
// again clears it with setExpanded. The step word stays too.
void StateStore::reroute(std::uint32_t state, std::uint32_t parent, std::uint32_t ticks) {
    *wayOf(state) = (parent & NoParent) | (ticks << NumberBits);
    std::uint8_t& mark = marks_[state / PerBlock][state % PerBlock];
    mark = static_cast<std::uint8_t>((mark & Expanded) | ((ticks >> (32 - NumberBits)) & 0x7Fu));
}

// Counts blocks and chunks as allocated, however few states they hold. The 1 is the mark byte of
// each state.
std::size_t StateStore::memoryBytes() const {
    const std::size_t ways = ways_.size() * PerBlock * (waySize_ * sizeof(std::uint32_t) + 1);
    const std::size_t records = (blocks_.size() + wholes_.size()) * PerBlock * recordBytes_;
    return ways + records + buckets_.size() * BucketsPerChunk * sizeof(Bucket) +
           spares_.size() * BucketsPerChunk * sizeof(Spare);
}

// For whole records of 9 bytes this is 65536 * (9 + 4 + 1) + 4096 * 64 = 1179648 bytes.
std::size_t StateStore::growthBytes() const {
    return PerBlock * (recordBytes_ + waySize_ * sizeof(std::uint32_t) + 1) + BucketsPerChunk * sizeof(Bucket);
}

}  // namespace kiemurala::fast
