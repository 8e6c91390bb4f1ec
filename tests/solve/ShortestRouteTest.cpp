// The solver's "shortest" against a search that cannot be wrong about it:
// on small random rooms, every state the fast rules reach is visited tick by
// tick, with no bound and no order but the ticks, until the first tick at
// which some move wins at every phase. The solver must give a route of
// exactly that many ticks and call it the shortest; where no tick ever wins,
// it must say that the field cannot be won.
//
// KIEMURALA_SOLVE_DIFF_SCALE=n runs n times as many rooms.

#include <gtest/gtest.h>

#include <set>

#include "editor/HeadlessGame.h"
#include "solve/PackedState.h"
#include "solve/PhaseStepper.h"
#include "solve/RandomPlay.h"
#include "solve/ShotBook.h"
#include "solve/SituationBook.h"
#include "solve/Solver.h"

namespace kiemurala {
namespace {

using namespace testing;
using fast::Moment;
using fast::PhaseStepper;

// A walled room in the corner where the new game's worm lies, with food, men,
// blocks and bricks close together: men beside food and beside each other, so
// that the way round a man can be cut short.
RandomField randomRoom(Rng& rng) {
    RandomField field;
    field.rows.assign(40, std::string(66, '.'));
    const int columns = uniform(rng, 6, 10), rows = uniform(rng, 4, 7);
    for (int r = 0; r <= rows && r < 40; ++r) field.rows[r][columns] = 'P';
    for (int c = 0; c <= columns; ++c) field.rows[rows][c] = 'P';
    int growth = 0;
    const int objects = uniform(rng, 2, 7);
    for (int i = 0; i < objects; ++i) {
        const int c = uniform(rng, 0, columns - 1), r = uniform(rng, 0, rows - 1);
        if (r == 1 && c <= 4) continue;
        static constexpr char Letters[] = "OOOKUUPT";
        const char letter = Letters[uniform(rng, 0, 7)];
        if (field.rows[r][c] != '.') continue;
        field.rows[r][c] = letter;
        growth += letter == 'O' ? 1 : letter == 'K' ? 3 : letter == 'U' ? 2 : 0;
    }
    field.winLength = 3 + uniform(rng, 1, std::max(1, growth + 1));
    static constexpr int Intervals[] = {100, 150, 200, 250, 300, 450};
    field.interval = Intervals[uniform(rng, 0, std::size(Intervals) - 1)];
    return field;
}

// A walled room cut in two by a wall of blocks with a brick or two in it, food
// on both sides and more growth needed than the near side gives: the worm must
// shoot its way through, tail first, before it can eat behind the wall.
RandomField roomBehindBricks(Rng& rng) {
    RandomField field;
    field.rows.assign(40, std::string(66, '.'));
    const int columns = uniform(rng, 8, 10), rows = uniform(rng, 4, 6);
    for (int r = 0; r <= rows && r < 40; ++r) field.rows[r][columns] = 'P';
    for (int c = 0; c <= columns; ++c) field.rows[rows][c] = 'P';
    const int wall = uniform(rng, 5, columns - 2);
    for (int r = 0; r < rows; ++r) field.rows[r][wall] = 'P';
    field.rows[uniform(rng, 0, rows - 1)][wall] = 'T';
    if (chance(rng, 0.3)) field.rows[uniform(rng, 0, rows - 1)][wall] = 'T';
    auto place = [&](int from, int to) {
        for (int tries = 0; tries < 20; ++tries) {
            const int c = uniform(rng, from, to), r = uniform(rng, 0, rows - 1);
            if (field.rows[r][c] != '.' || (r == 1 && c <= 4)) continue;
            static constexpr char Letters[] = "OOOKU";
            const char letter = Letters[uniform(rng, 0, 4)];
            field.rows[r][c] = letter;
            return letter == 'O' ? 1 : letter == 'K' ? 3 : 2;
        }
        return 0;
    };
    int near = 0, far = 0;
    for (int i = uniform(rng, 0, 2); i > 0; --i) near += place(0, wall - 1);
    for (int i = uniform(rng, 1, 3); i > 0; --i) far += place(wall + 1, columns - 1);
    field.winLength = 3 + near + uniform(rng, 1, std::max(1, far));
    static constexpr int Intervals[] = {100, 150, 200, 300};
    field.interval = Intervals[uniform(rng, 0, std::size(Intervals) - 1)];
    return field;
}

// The first tick at which a move wins at every phase; 0 when none ever does;
// -1 when there were too many states to see them all.
std::int64_t firstWinningTick(const std::string& bytes) {
    HeadlessGame loaded(bytes);
    loaded.startPlay();
    const std::optional<fast::Board> board = fast::Board::of(loaded.game());
    if (!board) return -1;
    fast::ShotBook book(board->brickCount());
    PhaseStepper stepper(*board, loaded.interval(), book);
    fast::SituationBook situations(board->winLength(), board->food().size());
    const fast::PackedLayout layout(
        std::max<std::size_t>(3, static_cast<std::size_t>(std::max(board->winLength() - 1, 2))), 32);
    const Moment start = fast::momentAtStart(*board);
    std::vector<std::uint8_t> packed(layout.paddedBytes());
    auto key = [&](const Moment& m) {
        layout.pack(m, situations.number(m.worm.body.size(), m.worm.growth, m.shots, m.food.data()), packed.data());
        return std::string(packed.begin(), packed.end());
    };
    std::set<std::string> seen{key(start)};
    std::vector<std::string> layer{key(start)};
    for (std::int64_t tick = 1; !layer.empty(); ++tick) {
        std::vector<std::string> next;
        for (const std::string& bytesOfState : layer) {
            Moment moment;
            layout.unpack(reinterpret_cast<const std::uint8_t*>(bytesOfState.data()), situations, moment);
            stepper.set(moment);
            bool capped = false;
            const int volley = stepper.volley(capped);
            if (capped) return -1;
            const std::uint8_t heading = moment.worm.heading;
            for (int fires = 0; fires <= volley; ++fires)
                for (const std::uint8_t to : {heading, std::uint8_t(heading ^ 2u), std::uint8_t(heading ^ 3u)}) {
                    Moment child;
                    const PhaseStepper::Result result = stepper.step(fires, to, child);
                    if (result == PhaseStepper::Result::Won) return tick;
                    if (result != PhaseStepper::Result::Alive) continue;
                    std::string k = key(child);
                    if (seen.insert(k).second) next.push_back(std::move(k));
                }
        }
        if (seen.size() > 300'000) return -1;
        layer = std::move(next);
    }
    return 0;
}

struct RoomKind {
    const char* name;
    RandomField (*make)(Rng&);
    std::uint64_t firstSeed;
    int count;
    bool unwinnableToo;  // some of them cannot be won
};

const RoomKind RoomKinds[] = {
    {"open rooms", randomRoom, 0x5407u, 120, true},
    {"rooms behind bricks", roomBehindBricks, 0x9a7eu, 100, false},
};

TEST(ShortestRoute, IsTheFirstTickAtWhichAnyMoveWins) {
    for (const RoomKind& kind : RoomKinds) {
        int won = 0, unwinnable = 0;
        const int rooms = scaledCount(kind.count);
        for (int i = 0; i < rooms; ++i) {
            Rng rng(kind.firstSeed + static_cast<std::uint64_t>(i));
            const RandomField field = kind.make(rng);
            const std::string bytes = field.bytes();
            const std::int64_t first = firstWinningTick(bytes);
            if (first < 0) continue;
            SolveOptions options;
            options.timeLimit = std::chrono::minutes(10);
            // Every other room with its states kept as steps from the state before.
            if (i % 2 == 1) options.mostWholeRecordBytes = 0;
            const SolveResult result = solveField(bytes, options);
            if (first == 0) {
                ++unwinnable;
                EXPECT_EQ(result.verdict, SolveVerdict::CannotBeWon) << kind.name << ", room " << i << ": " << result.reason;
                continue;
            }
            ++won;
            ASSERT_EQ(result.verdict, SolveVerdict::Won) << kind.name << ", room " << i << ": " << result.reason;
            EXPECT_TRUE(result.shortest) << kind.name << ", room " << i;
            EXPECT_EQ(result.ticks, first) << kind.name << ", room " << i << "\n" << writeRoute(result.route);
        }
        // Both answers came up often enough to mean something.
        EXPECT_GT(won, rooms / 4) << kind.name;
        if (kind.unwinnableToo) {
            EXPECT_GT(unwinnable, 0) << kind.name;
        }
    }
}

}  // namespace
}  // namespace kiemurala
