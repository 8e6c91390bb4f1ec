#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Every state the shortest-route search remembers: its packed bytes (all of one
// width), the state it was first reached from on its shortest known way, the
// ticks of that way, and whether its moves have been tried. Records lie in
// blocks that never move, so the store grows without copying itself; an index
// of 4-byte slots finds a state by its bytes.
namespace kiemurala::fast {

class StateStore {
public:
    static constexpr std::uint32_t NoParent = 0xFFFFFFFF;
    // Slots keep the state's number in their low bits and a few bits of its hash above.
    static constexpr int NumberBits = 25;
    static constexpr std::size_t MostStates = (std::size_t{1} << NumberBits) - 2;

    explicit StateStore(std::size_t recordBytes);

    static std::uint64_t hash(const std::uint8_t* bytes, std::size_t size);

    // The number of the state with these bytes and this hash, or (when `second` is true) that it is new.
    std::pair<std::uint32_t, bool> find(const std::uint8_t* bytes, std::uint64_t hash);
    std::pair<std::uint32_t, bool> find(const std::uint8_t* bytes) { return find(bytes, hash(bytes, recordBytes_)); }
    // Asks the memory for the slot where a state of this hash is looked for, so
    // that a search that has several states to look up waits for them at once.
    void prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
    }
    // Adds the state that the last `find` did not find; gives its number.
    std::uint32_t add(const std::uint8_t* bytes, std::uint32_t parent, std::uint32_t ticks);

    std::size_t size() const { return size_; }
    std::size_t recordBytes() const { return recordBytes_; }
    const std::uint8_t* bytes(std::uint32_t state) const {
        return blocks_[state / PerBlock].get() + static_cast<std::size_t>(state % PerBlock) * recordBytes_;
    }
    std::uint32_t parent(std::uint32_t state) const { return parents_[state / PerBlock][state % PerBlock]; }
    std::uint32_t ticks(std::uint32_t state) const { return ticks_[state / PerBlock][state % PerBlock] & TickMask; }
    bool expanded(std::uint32_t state) const { return (ticks_[state / PerBlock][state % PerBlock] & Expanded) != 0; }
    void setExpanded(std::uint32_t state, bool on);
    // A shorter way to a state met before; its moves are to be tried again.
    void reroute(std::uint32_t state, std::uint32_t parent, std::uint32_t ticks);

    // Every record rewritten to a new width, in its place: the numbers, ways and
    // ticks stay. `convert` writes the new bytes of a record from the old ones.
    void rewrite(std::size_t recordBytes, const std::function<void(const std::uint8_t*, std::uint8_t*)>& convert);

    // Longest way a state can record.
    static constexpr std::uint32_t MostTicks = 0x7FFF;

    // What the store takes now; and what more it takes for a moment when its index next grows.
    std::size_t memoryBytes() const;
    std::size_t growthBytes() const { return 2 * slots_.size() * sizeof(std::uint32_t); }

private:
    static constexpr std::size_t PerBlock = std::size_t{1} << 16;
    static constexpr std::uint16_t Expanded = 0x8000;
    static constexpr std::uint16_t TickMask = 0x7FFF;
    void growIndex();

    std::size_t recordBytes_ = 0;
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<std::unique_ptr<std::uint32_t[]>> parents_;
    std::vector<std::unique_ptr<std::uint16_t[]>> ticks_;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(1024, 0);
    // Where the last `find` stopped, and the hash it took.
    std::size_t freeSlot_ = 0;
    std::uint64_t lastHash_ = 0;
};

}  // namespace kiemurala::fast
