/*
 * Checks three growing tables by filling them with random data from fixed seeds and reading
 * everything back afterwards. BlockList hands out a start position for each run of values, while
 * ShotBook and SituationBook hand out a number for each content. Each test keeps its own copy of
 * what went in and verifies it only once the filling is over, so damage done to early entries by
 * later growth is caught. The two books are also asked again for contents they hold, which must
 * give the old numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "solve/BlockList.h"
#include "solve/ShotBook.h"
#include "solve/SituationBook.h"

// The tables that only grow, over many blocks: what goes in comes back out
// whole, and runs read as one span never straddle two blocks.
namespace kiemurala {
namespace {

using fast::BlockList;

TEST(BlockList, KeepsEveryRunWholeWithinOneBlock) {
    std::mt19937 rng(7);
    BlockList<std::uint32_t> list;
    struct Run {
        std::size_t start;
        std::vector<std::uint32_t> values;
    };
    std::vector<Run> runs;
    std::uint32_t next = 1;
    while (list.size() < 5 * BlockList<std::uint32_t>::PerBlock) {
        std::vector<std::uint32_t> values(std::uniform_int_distribution<std::size_t>(1, 900)(rng));
        // Values count up from 1 across all runs, so a run read from a wrong place cannot match by
        // chance.
        for (std::uint32_t& v : values) v = next++;
        runs.push_back({list.appendRun(values.data(), values.size()), values});
        // A lone zero now and then shifts where the following runs start. It belongs to no run and
        // is not checked.
        if (runs.size() % 7 == 0) list.push_back(0);
    }
    constexpr std::size_t PerBlock = BlockList<std::uint32_t>::PerBlock;
    for (const Run& run : runs) {
        // The first and last element must fall in the same block. Runs have at least one value, so
        // the subtraction cannot go below the start.
        EXPECT_EQ(run.start / PerBlock, (run.start + run.values.size() - 1) / PerBlock);
        const std::uint32_t* at = list.run(run.start);
        ASSERT_EQ(std::vector<std::uint32_t>(at, at + run.values.size()), run.values);
    }
    // At most a block more than it holds, and the list of blocks.
    EXPECT_LE(list.memoryBytes(), (list.size() / PerBlock + 1) * PerBlock * sizeof(std::uint32_t) + 64 * sizeof(void*));
}

TEST(ShotBook, GivesEachEntryItsNumberAndBackAcrossBlocks) {
    std::mt19937 rng(11);
    constexpr std::size_t Bricks = 70;  // two words
    fast::ShotBook book(Bricks);
    std::map<std::pair<std::vector<std::uint64_t>, std::vector<std::uint16_t>>, std::uint32_t> numbered;
    std::vector<std::uint32_t> numbers;
    std::vector<fast::Shots> kept;
    // Enough fireballs for several blocks of them; few sets of bricks, as on a field.
    for (int i = 0; i < 3000; ++i) {
        fast::Shots shots;
        // The first word holds one of eight bricks, the second none, brick 64 or brick 65, all
        // below 70. That makes only 24 different sets, so sets of bricks recur constantly among
        // the entries.
        shots.bricks = {std::uint64_t{1} << (rng() % 8), rng() % 3};
        shots.fireballs.resize(rng() % 24);
        for (fast::Fireball& ball : shots.fireballs)
            ball = {static_cast<fast::Cell>(rng() % fast::BoardCells), static_cast<std::uint8_t>(rng() % 4)};
        std::vector<std::uint16_t> packed;
        for (const fast::Fireball& ball : shots.fireballs) packed.push_back(fast::packFireball(ball));
        const std::uint32_t number = book.numberOfEntry(shots);
        // The map keeps the number from the first meeting; a repeat finds that one and must have
        // been given the same again.
        const auto [at, fresh] = numbered.try_emplace({shots.bricks, packed}, number);
        EXPECT_EQ(at->second, number) << "shots met before got another number";
        numbers.push_back(number);
        kept.push_back(shots);
    }
    EXPECT_GT(numbered.size(), 2900u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(book.numberOfEntry(kept[i]), numbers[i]);
        const fast::Shots back = book.entryCopy(numbers[i]);
        ASSERT_EQ(back.bricks, kept[i].bricks) << i;
        ASSERT_EQ(back.fireballs, kept[i].fireballs) << i;
    }
    // Sets of entries, one per class of phase, come back as they went in.
    std::vector<std::vector<std::uint32_t>> sets;
    std::vector<std::uint32_t> setNumbers;
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint32_t> entries(1 + rng() % 3);
        // An entry may occur twice in a set, and the order is compared too: the book must keep the
        // list exactly as given.
        for (std::uint32_t& e : entries) e = numbers[rng() % numbers.size()];
        setNumbers.push_back(book.number(entries));
        sets.push_back(entries);
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::span<const std::uint32_t> back = book.entries(setNumbers[i]);
        ASSERT_EQ(std::vector<std::uint32_t>(back.begin(), back.end()), sets[i]) << i;
        EXPECT_EQ(book.number(sets[i]), setNumbers[i]);
    }
}

TEST(SituationBook, GivesEachSituationItsNumberAndBackAcrossBlocks) {
    std::mt19937 rng(13);
    // Two words of food: a key of three words, 1,024 keys to a block with room left over.
    constexpr std::size_t Food = 100;
    fast::SituationBook book(45, Food);
    struct Kept {
        std::size_t length;
        std::int32_t growth;
        std::uint32_t shots;
        std::vector<std::uint64_t> food;
        std::uint32_t number;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < 6000; ++i) {
        // The mask keeps 36 bits of the second word, 64 + 36 = 100, so no bit is set beyond the
        // last food.
        Kept k{2 + rng() % 40, static_cast<std::int32_t>(rng() % 3), static_cast<std::uint32_t>(rng()),
               {rng() | (std::uint64_t{rng()} << 32), rng() & 0xFFFFFFFFFull}, 0};
        k.number = book.number(k.length, k.growth, k.shots, k.food.data());
        kept.push_back(k);
    }
    // Holds only if all situations drawn are different, which the wide random shots and food words
    // provide under this fixed seed.
    EXPECT_EQ(book.size(), kept.size());
    for (const Kept& k : kept) {
        EXPECT_EQ(book.number(k.length, k.growth, k.shots, k.food.data()), k.number);
        EXPECT_EQ(book.length(k.number), k.length);
        EXPECT_EQ(book.growth(k.number), k.growth);
        EXPECT_EQ(book.shots(k.number), k.shots);
        ASSERT_EQ(std::vector<std::uint64_t>(book.food(k.number), book.food(k.number) + book.foodWords()), k.food);
    }
}

}  // namespace
}  // namespace kiemurala
