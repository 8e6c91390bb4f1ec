#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// An append-only list kept in blocks that never move: it grows without
// copying itself, and takes at most a block more than it holds (a vector that
// doubles may take twice). Runs of values that are read as one span are kept
// within a block.
namespace kiemurala::fast {

template <typename T>
class BlockList {
public:
    static constexpr std::size_t PerBlock = std::size_t{1} << 12;

    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return blocks_[i / PerBlock][i % PerBlock]; }
    T& operator[](std::size_t i) { return blocks_[i / PerBlock][i % PerBlock]; }
    // Where a run appended at `i` lies; `count` values from there are one block's.
    const T* run(std::size_t i) const { return &blocks_[i / PerBlock][i % PerBlock]; }

    void push_back(const T& value) {
        reserveFor(1);
        (*this)[size_++] = value;
    }
    // Appends `count` values (at most PerBlock) in one block, leaving the end of
    // the last block unused when they do not fit there; gives where they start.
    std::size_t appendRun(const T* values, std::size_t count) {
        const std::size_t used = size_ % PerBlock;
        if (used != 0 && used + count > PerBlock) size_ += PerBlock - used;
        reserveFor(count);
        const std::size_t start = size_;
        for (std::size_t i = 0; i < count; ++i) (*this)[size_++] = values[i];
        return start;
    }

    // The next value appended starts a block.
    void startBlock() { size_ = (size_ + PerBlock - 1) / PerBlock * PerBlock; }

    std::size_t memoryBytes() const { return blocks_.size() * PerBlock * sizeof(T) + blocks_.capacity() * sizeof(void*); }

private:
    void reserveFor(std::size_t count) {
        while (blocks_.size() * PerBlock < size_ + count) blocks_.push_back(std::make_unique_for_overwrite<T[]>(PerBlock));
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace kiemurala::fast
