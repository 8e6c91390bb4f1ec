// The search's step, one interval at every class of phase at once, against a
// real game at one phase of each class: random fields and random moves, each
// state packed and unpacked as the search keeps it. After every move the
// step's answer must be what the games did: a death at some phase, a win at
// all, or else the same worm, food, bricks and (of the fireballs, those that
// can still shatter a brick) the same fireballs at each class.
//
// KIEMURALA_SOLVE_DIFF_SCALE=n runs n times as many games.

#include <gtest/gtest.h>

#include <memory>

#include "solve/PackedState.h"
#include "solve/PhaseStepper.h"
#include "solve/RandomPlay.h"
#include "solve/ShotBook.h"
#include "solve/SituationBook.h"
#include "solve/StateStore.h"
#include "solve/TimedGame.h"

namespace kiemurala {
namespace {

using namespace testing;
using fast::Board;
using fast::Moment;
using fast::PhaseStepper;

// Fireballs with a standing brick on their way before a block or the border,
// as the real game's field shows them.
std::vector<fast::Fireball> fireballsThatMatter(const TimedGame& real) {
    std::vector<fast::Fireball> kept;
    const Field& field = real.game().field();
    for (const fast::Fireball& ball : real.fireballs()) {
        bool matters = false;
        for (fast::Cell at = fast::stepFrom(ball.cell, ball.direction); at != fast::NoCell && fast::onField(at);
             at = fast::stepFrom(at, ball.direction)) {
            const Point p = fast::pointOf(at);
            if (field.countAt(p, Kind::Brick) != 0) {
                matters = true;
                break;
            }
            if (field.countAt(p, Kind::Block) != 0) break;
        }
        if (matters) kept.push_back(ball);
    }
    return kept;
}

// A real game at one phase, and the class of its next interval.
struct PhaseGame {
    std::unique_ptr<TimedGame> game;
    std::size_t phaseClass = 0;
};

void playOne(std::uint64_t seed, int& won, int& died, int& splitDeaths, int& fired) {
    Rng rng(seed);
    RandomField field = randomField(rng);
    static constexpr int Intervals[] = {70, 90, 100, 110, 120, 130, 150, 170, 200, 250, 300, 450, 600};
    field.interval = Intervals[uniform(rng, 0, std::size(Intervals) - 1)];
    const std::string bytes = field.bytes();
    const TimerPattern pattern(static_cast<std::uint32_t>(field.interval));

    std::vector<PhaseGame> games;
    for (std::size_t r = 0; r < pattern.classes(); ++r)
        games.push_back({std::make_unique<TimedGame>(bytes, pattern.phase(r)), r});
    const std::optional<Board> board = Board::of(games.front().game->game());
    ASSERT_TRUE(board.has_value()) << "seed " << seed;

    fast::ShotBook book(board->brickCount());
    PhaseStepper stepper(*board, static_cast<std::uint32_t>(field.interval), book);
    fast::SituationBook situations(board->winLength(), board->food().size());
    const fast::PackedLayout layout(
        std::max<std::size_t>(3, static_cast<std::size_t>(std::max(board->winLength() - 1, 2))), 24);
    std::vector<std::uint8_t> packed(layout.paddedBytes()), stepped(layout.paddedBytes());
    const fast::PackedLayout wider(layout.longest(), 32);
    std::vector<std::uint8_t> widened(wider.paddedBytes()), before(layout.paddedBytes()), followed(layout.paddedBytes());
    auto situationOf = [&](const Moment& m) {
        return situations.number(m.worm.body.size(), m.worm.growth, m.shots, m.food.data());
    };
    Moment moment = fast::momentAtStart(*board);
    const PlayStyle style{0.4, 0.1, 0};

    for (int tick = 0; tick < 150; ++tick) {
        // The state as the search keeps it.
        // The hash of a packed record is the one the store works out from its bytes.
        layout.pack(moment, situationOf(moment), packed.data());
        ASSERT_EQ(layout.hash(packed.data()), fast::StateStore::hash(packed.data(), layout.bytes()));
        // A wider field for the situation leaves the hash as it was; and the record
        // follows from the one a tick before by what it adds to it.
        wider.pack(moment, situationOf(moment), widened.data());
        ASSERT_EQ(wider.hash(widened.data()), layout.hash(packed.data())) << "seed " << seed << ", tick " << tick;
        if (tick > 0) {
            layout.followStep(before.data(), layout.stepOf(packed.data()), moment.worm.body.size(), followed.data());
            ASSERT_TRUE(std::equal(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(layout.bytes()),
                                   followed.begin()))
                << "seed " << seed << ", tick " << tick;
        }
        before = packed;
        Moment held;
        layout.unpack(packed.data(), situations, held);
        stepper.set(held);
        bool capped = false;
        const int volley = stepper.volley(capped);
        ASSERT_FALSE(capped);
        // A move as a player would make it, within the moves the search tries; the
        // player sees only the bricks that stand at every phase, so he walks into
        // those that some fireball is about to shatter.
        std::vector<std::uint64_t> standing(fast::wordsFor(board->brickCount()), ~std::uint64_t{0});
        for (const std::uint32_t e : book.entries(held.shots))
            for (std::size_t w = 0; w < standing.size(); ++w) standing[w] &= book.entry(e).bricks[w];
        const std::string keys = randomKeys(rng, style, *board, held.worm, held.food, standing);
        fast::KeyEffect move = fast::readKeys(keys, held.worm.heading);
        if (move.heading == fast::opposite(held.worm.heading)) move.heading = held.worm.heading;
        move.fires = std::min(move.fires, volley);
        fired += move.fires;
        std::string typed(static_cast<std::size_t>(move.fires), '0');
        if (move.heading != held.worm.heading) typed += SteeringKey[move.heading];

        Moment next;
        const PhaseStepper::Result result = stepper.step(move.fires, move.heading, next);
        if (result == PhaseStepper::Result::Alive) {
            // As the search packs it, straight from the moment before.
            stepper.fire(move.fires);
            fast::TickResult moved;
            ASSERT_EQ(stepper.move(move.heading, moved), result);
            layout.packStep(held, move.heading, moved.head, moved.grew, situationOf(next), stepped.data());
            layout.pack(next, situationOf(next), packed.data());
            ASSERT_EQ(stepped, packed) << "seed " << seed << ", tick " << tick + 1;
        }
        int realDied = 0, realWon = 0;
        for (PhaseGame& g : games) {
            g.game->type(typed);
            while (g.game->fireballTickDue()) g.game->fireballTick();
            g.game->movementTick();
            g.phaseClass = pattern.next(g.phaseClass);
            realDied += g.game->loaded().death() ? 1 : 0;
            realWon += g.game->loaded().won() ? 1 : 0;
        }
        if (result == PhaseStepper::Result::Died) {
            ++died;
            if (realDied < static_cast<int>(games.size())) ++splitDeaths;
            ASSERT_GT(realDied, 0) << "seed " << seed << ": the step died at tick " << tick + 1 << ", no game did";
            return;
        }
        ASSERT_EQ(result == PhaseStepper::Result::Unheld, false) << "seed " << seed;
        ASSERT_EQ(realDied, 0) << "seed " << seed << ": a game died at tick " << tick + 1 << ", the step did not";
        if (result == PhaseStepper::Result::Won) {
            ++won;
            ASSERT_EQ(realWon, static_cast<int>(games.size())) << "seed " << seed << ", tick " << tick + 1;
            return;
        }
        ASSERT_EQ(realWon, 0) << "seed " << seed << ", tick " << tick + 1;

        const std::span<const std::uint32_t> entries = book.entries(next.shots);
        for (const PhaseGame& g : games) {
            const TimedGame& real = *g.game;
            ASSERT_EQ(real.worm(), next.worm.body) << "seed " << seed << ", tick " << tick + 1;
            const std::int32_t length = real.game().state().Pituus;
            ASSERT_EQ(std::min(real.game().state().Kasvu, std::max(board->winLength() - length, 1)),
                      std::min(next.worm.growth, std::max(board->winLength() - length, 1)))
                << "seed " << seed << ", tick " << tick + 1;
            for (std::size_t i = 0; i < real.food().size(); ++i)
                ASSERT_EQ(real.game().field().contains(real.food()[i]), fast::testBit(next.food.data(), i))
                    << "seed " << seed << ", tick " << tick + 1 << ", food " << i;
            const fast::Shots shots = book.entryCopy(entries.size() == 1 ? entries[0] : entries[g.phaseClass]);
            for (std::size_t i = 0; i < real.bricks().size(); ++i)
                ASSERT_EQ(real.standing(real.bricks()[i], Kind::Brick), fast::testBit(shots.bricks.data(), i))
                    << "seed " << seed << ", tick " << tick + 1 << ", brick " << i << ", class " << g.phaseClass;
            ASSERT_EQ(fireballsThatMatter(real), shots.fireballs)
                << "seed " << seed << ", tick " << tick + 1 << ", class " << g.phaseClass;
        }
        moment = std::move(next);
    }
}

TEST(PhaseStepperDifferential, StepsEveryPhaseAsTheRealGames) {
    int won = 0, died = 0, splitDeaths = 0, fired = 0;
    const int games = scaledCount(160);
    for (int i = 0; i < games && !HasFatalFailure(); ++i)
        playOne(0x9a5e0000u + static_cast<std::uint64_t>(i), won, died, splitDeaths, fired);
    EXPECT_GT(won, 0);
    EXPECT_GT(died, 0);
    // A brick that stands at some phases and not at others killed the worm at some of them only.
    EXPECT_GT(splitDeaths, 0);
    EXPECT_GT(fired, 0);
}

}  // namespace
}  // namespace kiemurala
