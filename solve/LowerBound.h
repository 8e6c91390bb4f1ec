#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "solve/GateBound.h"
#include "solve/PackedState.h"
#include "solve/ShotBook.h"
#include "solve/ShotOrder.h"

// How many movement ticks a moment still needs to win, at least: never more
// than any way of winning from it takes, so that a search that looks at
// moments by ticks played plus this bound proves its first win the shortest.
//
// A win needs the worm's length to reach the win length, a segment a tick:
// that many ticks at least. And while the growth owed falls short, food must be
// eaten: the head must walk to it, from food to food, by the shortest walks on
// the field round blocks (through bricks and men, which can go, and through the
// worm, which moves on), and the last food must still grow the worm by what is
// missing, a segment a tick. A man counts as reached when the head reaches one
// of his neighbour cells; one with a block or the border beside him is never
// eaten. The best order and choice of food for a set of food left is worked out
// once, exactly while that is small and else by a looser count, and kept.
// Food behind bricks that no fireball flies at yet is eaten only after a shot
// has opened the way (solve/GateBound).
namespace kiemurala::fast {

class LowerBound {
public:
    static constexpr std::uint32_t Never = 0xFFFFFFFF;

    // `book` numbers the shots of the moments asked about.
    LowerBound(const Board& board, std::uint32_t intervalMilliseconds, const ShotBook& book);

    // Never when no way from the moment can win. `throughGates`: also count the
    // shots that open the way to food behind bricks (a search that only wants a
    // route may do without: the jump in the bound when it first tells can hold
    // such a search back among the ways before it).
    std::uint32_t ticksToWin(const Moment& moment, bool throughGates = true);

    std::size_t memoryBytes() const;

private:
    friend class ShotOrder;  // the food order with a gate's shot as a step of its own
    static constexpr std::uint16_t Far = 0xFFFF;
    using Mask = std::uint64_t;

    std::uint16_t distance(std::size_t food, Cell cell) const {
        return distances_[food * static_cast<std::size_t>(BoardCells) + cell];
    }
    // Ticks at least until the head reaches a food, by one of the cells it can step to next (safe_).
    std::uint32_t firstWalk(std::size_t food) const;
    // Ticks at least until a man is eaten, for the worm as it lies: every
    // neighbour cell of his that the body does not cover now, the head must
    // still reach, one a tick.
    std::uint32_t firstManWalk(std::size_t man) const;
    // For a set of food left: what the rest of the way costs after each food of it is eaten first.
    const std::vector<std::uint32_t>& afterFirst(Mask left);
    // What the rest of the way costs once `first` of `left` is eaten first.
    std::uint32_t restAfter(std::size_t first, Mask left);
    // The ticks at least, for food behind gates; Never when nothing else can give the growth.
    std::uint32_t throughGates(const Moment& moment, Mask left, std::int64_t need, std::uint64_t saved,
                               Mask covered);
    // By food outside the head's region: the least rest after it over every nonempty set of `inside` eaten before.
    const std::vector<std::uint32_t>& restsAfterSome(Mask left, Mask inside);
    std::uint32_t exactRest(std::size_t from, Mask left, std::int64_t need);
    std::uint32_t looseRest(std::size_t from, Mask left, std::int64_t need) const;
    std::int64_t needWith(Mask left) const;
    // The steps round a man counted on the walk to him, when he is eaten with `need` growth still needed.
    std::uint16_t chargeFor(std::size_t man, std::int64_t need) const;
    void addRingWalks();

    const Board& board_;
    std::int32_t winLength_ = 0;
    std::int64_t startGrowth_ = 0;          // the worm's length and growth at the start of play
    std::vector<std::uint16_t> distances_;  // by food, then cell
    std::vector<std::uint16_t> between_;    // by food, then food: the walk, and round a man
    std::vector<std::uint16_t> charges_;    // by food: the steps round a man counted in between_, the fewest
    std::vector<std::vector<std::uint64_t>> tripSums_;  // by man: the walks out and back to other food, summed up
    std::vector<std::uint16_t> savedCharges_;           // scratch, by man: the charges the body may save
    std::vector<std::int32_t> growth_;      // by food
    Mask eatable_ = 0;
    Mask men_ = 0;
    // By man: the walks from each of his eight neighbour cells, cell by cell.
    std::vector<std::vector<std::uint16_t>> ringWalks_;
    BodyMarks marks_;
    std::vector<Cell> safe_;  // the cells the head can step to next without dying
    std::int64_t totalGrowth_ = 0;
    bool tooMuchFood_ = false;  // more food than a mask holds: only the simplest bound
    std::unordered_map<Mask, std::vector<std::uint32_t>> firsts_;
    // The last set asked for: most moves eat nothing, so the next asks for it again.
    Mask lastLeft_ = 0;
    const std::vector<std::uint32_t>* lastFirsts_ = nullptr;
    // The rest for every food and set of food left, while that table is small: by set, then food.
    std::vector<std::uint16_t> dense_;
    std::optional<GateBound> gates_;
    std::optional<ShotOrder> shotOrder_;
    std::vector<std::uint32_t> release_;
    std::vector<std::uint32_t> walks_;  // by food: the walk to eat it first
    // By food left and the food of it inside the head's region: restsAfterSome.
    std::map<std::pair<Mask, Mask>, std::vector<std::uint32_t>> gateRests_;
    // By food left and the food just eaten: open addressing, a key and a value a slot.
    struct Rests {
        std::vector<std::uint64_t> keys = std::vector<std::uint64_t>(1024, 0);  // key + 1; 0 free
        std::vector<std::uint32_t> values = std::vector<std::uint32_t>(1024, 0);
        std::size_t size = 0;
        const std::uint32_t* find(std::uint64_t key) const;
        void insert(std::uint64_t key, std::uint32_t value);
    } rests_;
};

}  // namespace kiemurala::fast
