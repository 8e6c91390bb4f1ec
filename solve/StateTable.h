#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kiemurala::search {

// Every distinct state the search has met, packed end to end, each with the
// state and the move that first reached it and the ticks played to get there.
class StateTable {
public:
    static constexpr std::uint32_t NoParent = 0xFFFFFFFF;

    // The state's number, and whether it is new.
    std::pair<std::uint32_t, bool> insert(std::string_view bytes, std::uint32_t parent, std::uint16_t move,
                                          std::uint32_t ticks);
    // A shorter way to a state met before.
    void reroute(std::uint32_t state, std::uint32_t parent, std::uint16_t move, std::uint32_t ticks);

    std::size_t size() const { return parents_.size(); }
    std::string_view bytes(std::uint32_t state) const {
        return {arena_.data() + offsets_[state], static_cast<std::size_t>(offsets_[state + 1] - offsets_[state])};
    }
    std::uint32_t parent(std::uint32_t state) const { return parents_[state]; }
    std::uint16_t move(std::uint32_t state) const { return moves_[state]; }
    std::uint32_t ticks(std::uint32_t state) const { return ticks_[state]; }
    // What the table takes in memory, in bytes.
    std::size_t memoryBytes() const;

private:
    void grow();

    std::vector<char> arena_;
    std::vector<std::uint64_t> offsets_{0};
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint16_t> moves_;
    std::vector<std::uint32_t> ticks_;
    // The state's hash above, its number + 1 below; 0 free. The hash spares most looks at a state's bytes.
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, 0);
};

}  // namespace kiemurala::search
