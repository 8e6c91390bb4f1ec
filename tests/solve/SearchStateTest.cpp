/*
 * Checks the packing of search states into byte strings. One builder makes a state with a worm and
 * a chosen number of shot states; the first test packs, unpacks and packs it again, and the second
 * changes one part at a time and expects other bytes.
 */
#include <gtest/gtest.h>

#include "solve/SearchState.h"

namespace kiemurala {
namespace {

using namespace search;

SearchState sample(std::size_t classes) {
    SearchState state;
    state.worm.body = {{200, 100}, {190, 100}, {190, 110}, {200, 110}, {210, 110}, {210, 120}};
    state.worm.heading = 0;
    // Too large for 16 bits, so a narrower packing would lose part of it.
    state.worm.growth = 70000;
    // Seventy bits do not fit in one 64-bit word; the first and last are set to test both ends.
    state.worm.food = Bits(70);
    state.worm.food.set(0, true);
    state.worm.food.set(69, true);
    for (std::size_t r = 0; r < classes; ++r) {
        ShotState shots;
        // Bricks repeat every 9 entries and fireball columns every 2, so entries 18 apart are
        // equal. With 30 entries the list holds duplicates, which must survive packing.
        shots.bricks = Bits(9);
        shots.bricks.set(r % 9, true);
        shots.fireballs = {{{0, 20}, 1}, {{660 + 10 * static_cast<int>(r % 2), 400}, 3}, {{0, 0}, NoDirection}};
        state.shots.push_back(shots);
    }
    return state;
}

TEST(SearchState, PacksAndUnpacksEveryPart) {
    for (const std::size_t classes : {std::size_t{1}, std::size_t{2}, std::size_t{30}}) {
        const SearchState state = sample(classes);
        std::string bytes;
        encode(state, bytes);
        SearchState back;
        // The bit counts are handed in and must match the 70 and 9 that the builder uses.
        decode(bytes, 70, 9, back);
        EXPECT_EQ(back.worm, state.worm) << classes;
        EXPECT_EQ(back.shots, state.shots) << classes;
        std::string again;
        encode(back, again);
        EXPECT_EQ(again, bytes);
    }
}

TEST(SearchState, DifferentStatesPackDifferently) {
    std::string a, b;
    // Two shot states are needed because the changes below index shots[1]; they differ, so
    // swapping them gives a different state.
    const SearchState base = sample(2);
    encode(base, a);
    const std::vector<std::function<void(SearchState&)>> changes{
        [](SearchState& s) {
            s.worm.body.back() = {200, 120};
        },
        [](SearchState& s) { s.worm.heading = 2; },
        [](SearchState& s) { s.worm.growth = -1; },
        [](SearchState& s) { s.worm.food.set(5, true); },
        [](SearchState& s) { s.worm.body.pop_back(); },
        [](SearchState& s) { s.shots[1].bricks.set(8, true); },
        [](SearchState& s) { std::swap(s.shots[0], s.shots[1]); },
        [](SearchState& s) { s.shots[0].fireballs.pop_back(); },
        [](SearchState& s) { s.shots.pop_back(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy each time keeps the changes from adding up, so a failure points to the one
        // part numbered i.
        SearchState changed = base;
        changes[i](changed);
        encode(changed, b);
        EXPECT_NE(a, b) << i;
    }
}

}  // namespace
}  // namespace kiemurala
