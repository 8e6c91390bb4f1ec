#include "solve/StateTable.h"

#include <functional>

namespace kiemurala::search {

std::pair<std::uint32_t, bool> StateTable::insert(std::string_view bytes, std::uint32_t parent, std::uint16_t move,
                                                  std::uint32_t ticks) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(bytes));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) {
            const auto state = static_cast<std::uint32_t>(parents_.size());
            slots_[slot] = (std::uint64_t{hash} << 32) | (state + 1);
            arena_.insert(arena_.end(), bytes.begin(), bytes.end());
            offsets_.push_back(arena_.size());
            parents_.push_back(parent);
            moves_.push_back(move);
            ticks_.push_back(ticks);
            if (parents_.size() * 2 > slots_.size()) grow();
            return {state, true};
        }
        const auto held = static_cast<std::uint32_t>(entry);
        if ((entry >> 32) == hash && this->bytes(held - 1) == bytes) return {held - 1, false};
    }
}

void StateTable::reroute(std::uint32_t state, std::uint32_t parent, std::uint16_t move, std::uint32_t ticks) {
    parents_[state] = parent;
    moves_[state] = move;
    ticks_[state] = ticks;
}

void StateTable::grow() {
    std::vector<std::uint64_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t entry : slots_) {
        if (entry == 0) continue;
        std::size_t slot = (entry >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = entry;
    }
    slots_.swap(slots);
}

std::size_t StateTable::memoryBytes() const {
    return arena_.capacity() + offsets_.capacity() * sizeof(std::uint64_t) +
           (parents_.capacity() + ticks_.capacity()) * sizeof(std::uint32_t) +
           slots_.capacity() * sizeof(std::uint64_t) + moves_.capacity() * sizeof(std::uint16_t);
}

}  // namespace kiemurala::search
