#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/BlockList.h"
#include "solve/PackedState.h"

// What a state of the search holds besides its body, numbered once: the
// worm's length, the growth it is owed, the number of its shots and which food
// is still there. Far fewer of these come up than states (most moves change
// none of them), so a state keeps a number and this book keeps each once.
// Growth beyond what takes the worm to the win length changes nothing (the win
// comes at the same tick), so it is kept as that much: equal moments get equal numbers.
namespace kiemurala::fast {

class SituationBook {
public:
    SituationBook(std::int32_t winLength, std::size_t foodCount);

    std::uint32_t number(std::size_t length, std::int32_t growth, std::uint32_t shots, const std::uint64_t* food);
    // The number after a movement tick from `from`, whose number is `current`, that left `shots`.
    std::uint32_t after(std::uint32_t current, const Moment& from, const TickResult& tick, std::uint32_t shots);

    std::size_t length(std::uint32_t number) const { return (key(number)[0] >> 32) & 0xFFFF; }
    std::int32_t growth(std::uint32_t number) const { return static_cast<std::int32_t>(key(number)[0] >> 48); }
    std::uint32_t shots(std::uint32_t number) const { return static_cast<std::uint32_t>(key(number)[0]); }
    const std::uint64_t* food(std::uint32_t number) const { return key(number) + 1; }

    std::size_t foodWords() const { return keyWords_ - 1; }
    std::size_t size() const { return count_; }
    std::size_t memoryBytes() const { return keys_.memoryBytes() + slots_.size() * sizeof(std::uint32_t); }

private:
    // Each key is a run of keyWords_ words, 2^keyShift_ of them to a block of the list.
    const std::uint64_t* key(std::uint32_t number) const {
        return keys_.run((std::size_t{number} >> keyShift_) * BlockList<std::uint64_t>::PerBlock +
                         (number & ((std::uint32_t{1} << keyShift_) - 1)) * keyWords_);
    }
    std::uint64_t hash(const std::uint64_t* key) const;
    void grow();

    std::int32_t winLength_ = 0;
    std::size_t keyWords_ = 1;  // the shots, length and growth in one word (32, 16, 16 bits); then the food
    int keyShift_ = 0;
    std::size_t count_ = 0;
    BlockList<std::uint64_t> keys_;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(256, 0);  // number + 1; 0 free
    std::vector<std::uint64_t> key_;                                          // scratch
    std::vector<std::uint64_t> food_;
};

}  // namespace kiemurala::fast
