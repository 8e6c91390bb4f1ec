#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Every state the shortest-route search remembers: its packed bytes (all of one
// width), the state it was first reached from on its shortest known way, the
// ticks of that way, and whether its moves have been tried (five bytes for
// these three). Records lie in blocks that never move, so the store grows
// without copying itself. An index finds a state by its bytes: buckets of a
// cache line, fifteen 4-byte slots each (the state's number and a few bits of
// its hash) and a chain of small spares for more, that split one at a time as
// the store grows (linear hashing), so that the index stays about as full all
// along instead of doubling.
//
// Wide records (long worms) can be kept as steps instead: a state keeps only
// what its record adds to the record of the state its way comes from (the
// heading of the head's last step and its situation: four bytes, beside its
// way), and every fourth state along the way it was first reached by keeps its
// whole record. A record is written again from the nearest whole one before
// it by following the ways back. A shorter way found later changes which
// states that passes, never the record: any state a way comes from leads to
// it by the same step.
namespace kiemurala::fast {

class PackedLayout;
class SituationBook;

class StateStore {
public:
    static constexpr std::uint32_t NoParent = (std::uint32_t{1} << 25) - 1;
    // Slots keep the state's number + 1 in their low bits and a few bits of its hash above.
    static constexpr int NumberBits = 25;
    static constexpr std::size_t MostStates = (std::size_t{1} << NumberBits) - 2;
    // Longest way a state can record.
    static constexpr std::uint32_t MostTicks = (std::uint32_t{1} << 14) - 1;

    explicit StateStore(std::size_t recordBytes);
    // Records kept as steps, as `layout` packs them; the situations give a worm's length.
    // The store reads both as they are when it is asked: `layout` may be widened (see widen).
    StateStore(const PackedLayout& layout, const SituationBook& situations);
    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    // The hash of a record: of its bytes read as little-endian words, the last one
    // filled up with zeros; zero words at the end are left out.
    static std::uint64_t hash(const std::uint8_t* bytes, std::size_t size);
    // The same of the words themselves.
    static std::uint64_t hashWords(const std::uint64_t* words, std::size_t count);

    // The number of the state with these bytes and this hash, or (when `second` is true) that it is new.
    std::pair<std::uint32_t, bool> find(const std::uint8_t* bytes, std::uint64_t hash);
    std::pair<std::uint32_t, bool> find(const std::uint8_t* bytes) { return find(bytes, hash(bytes, recordBytes_)); }
    // Asks the memory for the bucket where a state of this hash is looked for, so
    // that a search that has several states to look up waits for them at once.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(bucket(home(hash))); }
    // And then for the records whose slots there match the hash, once the bucket has come.
    void prefetchRecord(std::uint64_t hash) const;
    // Adds the state that the last `find` did not find; gives its number.
    std::uint32_t add(const std::uint8_t* bytes, std::uint32_t parent, std::uint32_t ticks);

    std::size_t size() const { return size_; }
    std::size_t recordBytes() const { return recordBytes_; }
    bool keepsSteps() const { return layout_ != nullptr; }
    // A record's bytes; a whole word may be read from where it ends. Of a store
    // that keeps steps, they are written again, and last until the next call.
    const std::uint8_t* bytes(std::uint32_t state) const {
        if (keepsSteps()) return followed(state);
        return blocks_[state / PerBlock].get() + static_cast<std::size_t>(state % PerBlock) * recordBytes_;
    }
    std::uint32_t parent(std::uint32_t state) const { return way(state) & NoParent; }
    std::uint32_t ticks(std::uint32_t state) const {
        return (way(state) >> NumberBits) |
               ((std::uint32_t{marks_[state / PerBlock][state % PerBlock]} & 0x7Fu) << (32 - NumberBits));
    }
    bool expanded(std::uint32_t state) const { return (marks_[state / PerBlock][state % PerBlock] & Expanded) != 0; }
    void setExpanded(std::uint32_t state, bool on);
    // A shorter way to a state met before; its moves are to be tried again.
    void reroute(std::uint32_t state, std::uint32_t parent, std::uint32_t ticks);

    // Every record made wider, in its place, by zero bytes at its end (as a
    // wider field of a record's last part leaves its value as it was): the
    // numbers, ways and ticks stay, and so does the index, since zero words at
    // the end of a record leave its hash as it was.
    void widen(std::size_t recordBytes);

    // What the store takes now; and what more it takes for a moment when it next
    // grows (a block of records, a chunk of buckets).
    std::size_t memoryBytes() const;
    std::size_t growthBytes() const;

private:
    static constexpr std::size_t PerBlock = std::size_t{1} << 16;
    static constexpr std::uint8_t Expanded = 0x80;
    static constexpr std::size_t SlotsPerBucket = 15;
    static constexpr std::size_t SlotsPerSpare = 3;
    static constexpr std::size_t BucketsPerChunk = std::size_t{1} << 12;
    static constexpr std::size_t FirstBuckets = 64;
    struct alignas(64) Bucket {
        std::uint32_t slots[SlotsPerBucket];
        std::uint32_t overflow;  // the index + 1 of the first spare of its chain, 0 for none
    };
    // A bucket's states beyond its fifteen lie in a chain of small spares.
    struct alignas(16) Spare {
        std::uint32_t slots[SlotsPerSpare];
        std::uint32_t overflow;  // the index + 1 of the next spare, 0 for none
    };

    std::size_t home(std::uint64_t hash) const {
        const std::size_t round = FirstBuckets << level_;
        const std::size_t at = static_cast<std::size_t>(hash) & (round - 1);
        return at < split_ ? static_cast<std::size_t>(hash) & (2 * round - 1) : at;
    }
    Bucket* bucket(std::size_t index) const { return &buckets_[index / BucketsPerChunk][index % BucketsPerChunk]; }
    Spare* spare(std::uint32_t overflow) const {
        return &spares_[(overflow - 1) / BucketsPerChunk][(overflow - 1) % BucketsPerChunk];
    }
    // Steps: the low two bits are how far the state is from the state with a
    // whole record on its first way (0: it is that state), the rest the number of
    // its whole record, or what stepOf gives of its record.
    static constexpr std::uint32_t StepsPerWhole = 4;
    // A state's step lies beside its way, so that following a way back reads one place a state.
    std::uint32_t stepWord(std::uint32_t state) const { return wayOf(state)[1]; }
    const std::uint8_t* whole(std::uint32_t number) const {
        return wholes_[number / PerBlock].get() + static_cast<std::size_t>(number % PerBlock) * recordBytes_;
    }
    const std::uint8_t* followed(std::uint32_t state) const;
    // Asks the memory for all that following these slots' states back reads.
    void askForWays(const std::vector<std::uint32_t>& slots);
    bool holds(std::uint32_t state, const std::uint8_t* bytes, std::uint64_t step) const;
    void addBlocks();
    // A block of records of this width, zeroed, with a word more at its end so
    // that a record can be read a whole word at a time (PackedLayout::unpack).
    static std::unique_ptr<std::uint8_t[]> recordBlock(std::size_t recordBytes);

    std::uint32_t newSpare();
    void place(std::size_t home, std::uint32_t slot);
    void splitSome(std::size_t buckets);
    void clearIndex();

    std::size_t recordBytes_ = 0;
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::uint32_t* wayOf(std::uint32_t state) const { return &ways_[state / PerBlock][(state % PerBlock) * waySize_]; }
    std::uint32_t way(std::uint32_t state) const { return *wayOf(state); }
    // The parent, and the ticks' low bits above it; then the step, for a store that keeps steps.
    std::vector<std::unique_ptr<std::uint32_t[]>> ways_;
    std::size_t waySize_ = 1;
    std::vector<std::unique_ptr<std::uint8_t[]>> marks_;  // the ticks' high bits, and whether expanded
    // The index: buckets in chunks that never move, and spare buckets for chains.
    std::vector<std::unique_ptr<Bucket[]>> buckets_;
    std::size_t bucketCount_ = 0;
    std::size_t level_ = 0;  // the buckets are FirstBuckets << level_, plus split_ of the next round
    std::size_t split_ = 0;
    std::vector<std::unique_ptr<Spare[]>> spares_;
    std::size_t spareCount_ = 0;
    std::vector<std::uint32_t> freeSpares_;
    std::vector<std::uint32_t> splitting_;  // scratch: the slots of the buckets being split
    // Where the last `find` looked, and the hash it took.
    std::uint64_t lastHash_ = 0;

    // For records kept as steps.
    const PackedLayout* layout_ = nullptr;
    const SituationBook* situations_ = nullptr;
    std::vector<std::unique_ptr<std::uint8_t[]>> wholes_;
    std::size_t wholeCount_ = 0;
    mutable std::vector<std::uint8_t> followed_;  // scratch: a record written again
    mutable std::vector<std::uint32_t> way_;      // scratch: the states back to a whole record
};

}  // namespace kiemurala::fast
