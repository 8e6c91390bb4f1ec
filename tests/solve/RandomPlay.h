#pragma once

// Random fields and random keys for the tests that hold the solver's fast
// rules to the real game: fields small enough that the worm meets things,
// and keys that mostly keep it alive, steer it to food and round men.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "model/Kind.h"
#include "solve/Board.h"
#include "solve/FastTick.h"
#include "support/SmallFields.h"

namespace kiemurala::testing {

using Rng = std::mt19937_64;

inline int uniform(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}
inline bool chance(Rng& rng, double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p;
}

// How many cases to run: `normal`, or KIEMURALA_SOLVE_DIFF_SCALE times as many.
inline int scaledCount(int normal) {
    const char* scale = std::getenv("KIEMURALA_SOLVE_DIFF_SCALE");
    const int times = scale != nullptr ? std::max(1, std::atoi(scale)) : 1;
    return normal * times;
}

struct RandomField {
    std::vector<std::string> rows;  // as testing::fieldBytes reads them
    std::int32_t winLength = 0;
    std::int32_t interval = 0;
    std::string bytes() const { return fieldBytes(rows, winLength, interval); }
};

// A room round the new game's worm (row 2, columns 2 to 4), often walled, with
// food, men, blocks and bricks strewn at densities of its own; men often with
// their neighbour cells left free, so that a worm can lie round them.
inline RandomField randomField(Rng& rng) {
    RandomField field;
    field.rows.assign(40, std::string(66, '.'));
    const int columns = uniform(rng, 8, 66), rows = uniform(rng, 5, 40);
    if (chance(rng, 0.6)) {
        for (int r = 0; r < rows && columns < 66; ++r) field.rows[r][columns] = 'P';
        for (int c = 0; c <= columns && c < 66 && rows < 40; ++c) field.rows[rows][c] = 'P';
    }
    const double apples = uniform(rng, 1, 12) / 100.0, candy = uniform(rng, 0, 4) / 100.0,
                 men = uniform(rng, 0, 5) / 100.0, blocks = uniform(rng, 0, 8) / 100.0,
                 bricks = uniform(rng, 0, 10) / 100.0;
    std::vector<std::pair<int, int>> menAt;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            if (r == 1 && c <= 5) continue;  // the worm and the cells before it
            const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
            double edge = apples;
            char letter = '.';
            if (pick < edge) {
                letter = 'O';
            } else if (pick < (edge += candy)) {
                letter = 'K';
            } else if (pick < (edge += men)) {
                letter = 'U';
                menAt.push_back({c, r});
            } else if (pick < (edge += blocks)) {
                letter = 'P';
            } else if (pick < (edge += bricks)) {
                letter = 'T';
            }
            field.rows[r][c] = letter;
        }
    if (chance(rng, 0.3)) {
        // A line of bricks to shoot through.
        const int r = uniform(rng, 3, rows - 1);
        for (int c = uniform(rng, 0, columns / 2); c < columns; c += uniform(rng, 1, 3)) field.rows[r][c] = 'T';
    }
    for (const auto& [c, r] : menAt)
        if (chance(rng, 0.8))
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((dc != 0 || dr != 0) && c + dc >= 0 && c + dc < 66 && r + dr >= 0 && r + dr < 40)
                        field.rows[r + dr][c + dc] = '.';
    int growth = 0;
    for (const std::string& row : field.rows)
        for (const char letter : row) growth += letter == 'O' ? 1 : letter == 'K' ? 3 : letter == 'U' ? 2 : 0;
    field.winLength = chance(rng, 0.05) ? 3 : 3 + uniform(rng, 1, std::max(1, std::min(growth + 2, 45)));
    static constexpr int Intervals[] = {1,   7,   20,  50,  70,  90,  100, 110, 120,
                                        130, 150, 170, 200, 250, 300, 310, 450, 700};
    field.interval = chance(rng, 0.2) ? uniform(rng, 1, 800) : Intervals[uniform(rng, 0, std::size(Intervals) - 1)];
    return field;
}

// The steering keys by direction number.
inline constexpr char SteeringKey[4] = {'6', '4', '8', '2'};

// How a random player plays one game.
struct PlayStyle {
    double fire = 0;      // chance of fire keys in an interval
    double careless = 0;  // chance of a random steering key
    double noise = 0;     // chance of keys that do nothing
};

inline PlayStyle randomStyle(Rng& rng) {
    return {uniform(rng, 0, 50) / 100.0, uniform(rng, 0, 20) / 100.0, uniform(rng, 0, 30) / 100.0};
}

// The keys for one interval, chosen from the worm as the fast rules hold it.
inline std::string randomKeys(Rng& rng, const PlayStyle& style, const fast::Board& board, const fast::Worm& worm,
                              const std::vector<std::uint64_t>& food, const std::vector<std::uint64_t>& bricks) {
    using namespace fast;
    std::string keys;
    if (chance(rng, style.noise)) keys += chance(rng, 0.5) ? "x" : "5";
    if (chance(rng, style.fire)) keys.append(static_cast<std::size_t>(uniform(rng, 1, 3)), '0');
    const Cell head = worm.body.front(), tail = worm.body.back();
    auto deadly = [&](Cell cell) {
        if (cell == NoCell || !onField(cell) || board.block(cell)) return true;
        if (cell != tail && std::find(worm.body.begin(), worm.body.end(), cell) != worm.body.end()) return true;
        const int item = board.foodAt(cell);
        if (item >= 0 && testBit(food.data(), static_cast<std::size_t>(item)) &&
            board.food()[static_cast<std::size_t>(item)].kind == Kind::Man)
            return true;
        const int brick = board.brickAt(cell);
        return brick >= 0 && testBit(bricks.data(), static_cast<std::size_t>(brick));
    };
    // The target: the next cell round a man whose ring the head is on, else the nearest food.
    Cell target = NoCell;
    int best = 1 << 30;
    for (std::size_t i = 0; i < board.food().size(); ++i) {
        if (!testBit(food.data(), i)) continue;
        if (board.food()[i].kind == Kind::Man) {
            const auto& ring = board.ringOf(i);
            // Ring order round the man: each cell beside the next.
            static constexpr int Round[8] = {7, 2, 6, 0, 4, 3, 5, 1};
            for (int k = 0; k < 8; ++k)
                if (ring[static_cast<std::size_t>(Round[k])] == head && worm.body.size() >= 7) {
                    target = ring[static_cast<std::size_t>(Round[(k + 1) % 8])];
                    best = -1;
                }
            continue;
        }
        const Cell cell = board.food()[i].cell;
        const int distance = std::abs(columnOf(cell) - columnOf(head)) + std::abs(rowOf(cell) - rowOf(head));
        if (best >= 0 && distance < best) {
            best = distance;
            target = cell;
        }
    }
    std::uint8_t choice = worm.heading;
    if (chance(rng, style.careless)) {
        choice = static_cast<std::uint8_t>(uniform(rng, 0, 3));
    } else {
        int bestScore = 1 << 30;
        for (const std::uint8_t d : {worm.heading, std::uint8_t(worm.heading ^ 2u), std::uint8_t(worm.heading ^ 3u)}) {
            const Cell next = stepFrom(head, d);
            if (deadly(next)) continue;
            const int score = target == NoCell ? uniform(rng, 0, 3)
                                               : std::abs(columnOf(target) - columnOf(next)) +
                                                     std::abs(rowOf(target) - rowOf(next)) + uniform(rng, 0, 1);
            if (score < bestScore) {
                bestScore = score;
                choice = d;
            }
        }
    }
    if (choice != worm.heading || chance(rng, 0.1)) keys += SteeringKey[choice];
    if (chance(rng, style.noise)) keys += chance(rng, 0.5) ? "0" : "8";  // after a turn these do nothing
    return keys;
}

}  // namespace kiemurala::testing
