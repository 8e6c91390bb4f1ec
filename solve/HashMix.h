#pragma once

#include <cstdint>

namespace kiemurala::fast {

// Folds a value into a running hash (boost's hash_combine, then a multiply that
// spreads the bits): for the planner's tables, whose keys are a few numbers.
inline std::uint64_t mixInto(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

}  // namespace kiemurala::fast
