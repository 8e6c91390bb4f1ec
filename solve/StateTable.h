#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace kiemurala::search {

// Every distinct state the search has met, packed end to end, each with the
// state and the move that first reached it, the ticks played to get there and
// whether its moves have been tried. The states and their records lie in
// blocks of a fixed size that never move, so the table grows without copying
// itself (and without needing twice its memory for a moment).
class StateTable {
public:
    static constexpr std::uint32_t NoParent = 0xFFFFFFFF;

    // The state's number, and whether it is new.
    std::pair<std::uint32_t, bool> insert(std::string_view bytes, std::uint32_t parent, std::uint16_t move,
                                          std::uint32_t ticks);
    // A shorter way to a state met before.
    void reroute(std::uint32_t state, std::uint32_t parent, std::uint16_t move, std::uint32_t ticks);

    std::size_t size() const { return size_; }
    std::string_view bytes(std::uint32_t state) const;
    std::uint32_t parent(std::uint32_t state) const { return record(state).parent; }
    std::uint16_t move(std::uint32_t state) const { return record(state).move; }
    std::uint32_t ticks(std::uint32_t state) const { return record(state).ticks; }
    bool expanded(std::uint32_t state) const { return record(state).expanded; }
    void setExpanded(std::uint32_t state) { record(state).expanded = true; }

    // What the table takes in memory now, and what it may take for a moment
    // when its index next grows, in bytes.
    std::size_t memoryBytes() const;

private:
    struct Record {
        std::uint64_t at = 0;  // block << 32 | offset of its bytes
        std::uint32_t parent = NoParent;
        std::uint32_t ticks = 0;
        std::uint32_t length = 0;
        std::uint16_t move = 0;
        bool expanded = false;
    };
    static constexpr std::size_t RecordsPerBlock = std::size_t{1} << 16;
    static constexpr std::size_t BytesPerBlock = std::size_t{4} << 20;

    Record& record(std::uint32_t state) { return records_[state / RecordsPerBlock][state % RecordsPerBlock]; }
    const Record& record(std::uint32_t state) const {
        return records_[state / RecordsPerBlock][state % RecordsPerBlock];
    }
    void grow();

    std::vector<std::unique_ptr<Record[]>> records_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockBytes_ = 0;  // of all blocks
    std::size_t used_ = 0;        // of the last block
    std::size_t size_ = 0;
    // The state's hash above, its number + 1 below; 0 free. The hash spares most looks at a state's bytes.
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, 0);
};

}  // namespace kiemurala::search
