#include "solve/ShotBook.h"

#include <cstring>

namespace kiemurala::fast {

namespace {

// What one more entry of a table costs beyond its own bytes: the map's node, its bucket, the key's header.
constexpr std::size_t EntryOverhead = 64;

}  // namespace

ShotBook::ShotBook(std::size_t brickCount) : brickCount_(brickCount) {
    Shots field;
    field.bricks.assign(wordsFor(brickCount), 0);
    for (std::size_t i = 0; i < brickCount; ++i) field.bricks[i / 64] |= std::uint64_t{1} << (i % 64);
    number({numberOfEntry(field)});
}

std::uint32_t ShotBook::numberOfEntry(const Shots& shots) {
    key_.assign(reinterpret_cast<const char*>(shots.bricks.data()), shots.bricks.size() * sizeof(std::uint64_t));
    for (const Fireball& ball : shots.fireballs) {
        key_.append(reinterpret_cast<const char*>(&ball.cell), sizeof ball.cell);
        key_.push_back(static_cast<char>(ball.direction));
    }
    const auto [at, isNew] = shotNumbers_.try_emplace(key_, static_cast<std::uint32_t>(shots_.size()));
    if (isNew) {
        shots_.push_back(shots);
        bytes_ += 2 * key_.size() + EntryOverhead + sizeof(Shots);
    }
    return at->second;
}

std::uint32_t ShotBook::number(const std::vector<std::uint32_t>& entries) {
    key_.assign(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(std::uint32_t));
    const auto [at, isNew] = setNumbers_.try_emplace(key_, static_cast<std::uint32_t>(sets_.size()));
    if (isNew) {
        sets_.push_back(entries);
        bytes_ += 2 * key_.size() + EntryOverhead + sizeof(entries);
    }
    return at->second;
}

}  // namespace kiemurala::fast
