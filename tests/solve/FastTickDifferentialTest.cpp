// The solver's fast rules against the real game: random fields, random keys,
// a random phase of the fireball timer. After the keys of every interval,
// after every fireball tick and after every movement tick, both must hold the
// same worm, growth, heading, food, bricks and fireballs; a game must end at
// the same tick, the same way, with the same message.
//
// KIEMURALA_SOLVE_DIFF_SCALE=n runs n times as many games (the target
// solver_differential_long runs it with 100); KIEMURALA_SOLVE_DIFF_SEED=s runs
// only the game of seed s, as a failure names it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "solve/FastTick.h"
#include "solve/RandomPlay.h"
#include "solve/TimedGame.h"

namespace kiemurala {
namespace {

using namespace testing;
using fast::Board;
using fast::TickResult;

// How often the games met each thing: a run that never met one proves nothing about it.
struct Met {
    // Keyed by the texts that playOne passes to add; the list at the end of the test must spell
    // them the same way.
    std::map<std::string, int> counts;
    void add(const std::string& what, int n = 1) { counts[what] += n; }
    // Looks up without inserting, so asking for something never met gives 0 and leaves the verbose
    // listing unchanged.
    int operator[](const std::string& what) const {
        const auto it = counts.find(what);
        return it == counts.end() ? 0 : it->second;
    }
};

// The state the fast rules work on, kept in step with the real game. In food and bricks a set bit
// means still there, with the bit's index following the board's numbering. The body marks are
// scratch data, renewed before each movement tick.
struct FastSide {
    fast::Worm worm;
    std::vector<std::uint64_t> food;
    std::vector<std::uint64_t> bricks;
    std::vector<fast::Fireball> fireballs;
    fast::BodyMarks marks;
};

std::vector<std::uint64_t> allSet(std::size_t count) {
    std::vector<std::uint64_t> words(fast::wordsFor(count), 0);
    // Bits past count stay zero: for 70 things the second word gets only its lowest six bits.
    for (std::size_t i = 0; i < count; ++i) words[i / 64] |= std::uint64_t{1} << (i % 64);
    return words;
}

// Whether the real game holds what the fast side holds; the first difference otherwise.
std::string difference(const TimedGame& real, const FastSide& side, bool wormToo) {
    // Compares the lists in order, so the same fireballs in another order also count as a
    // difference.
    if (real.fireballs() != side.fireballs) return "fireballs";
    for (std::size_t i = 0; i < real.bricks().size(); ++i)
        if (real.standing(real.bricks()[i], Kind::Brick) != fast::testBit(side.bricks.data(), i))
            return "brick " + std::to_string(i);
    for (std::size_t i = 0; i < real.food().size(); ++i) {
        const ObjectId id = real.food()[i];
        // Food is gone when its object has left the field. A brick is asked for by kind instead,
        // since a shattered one can still be in the field as something else.
        const bool there = real.game().field().contains(id);
        if (there != fast::testBit(side.food.data(), i)) return "food " + std::to_string(i);
    }
    // Between the keys and the movement tick the new heading of the fast side waits in the key
    // effect, so the worm is compared only after applyTick.
    if (!wormToo) return {};
    if (real.worm() != side.worm.body) return "worm";
    if (real.game().state().Pituus != static_cast<std::int32_t>(side.worm.body.size())) return "length";
    if (real.game().state().Kasvu != side.worm.growth) return "growth";
    // The order must match the numbers of the fast headings, which index this table.
    static constexpr std::string_view Words[4] = {"oikealle", "vasemmalle", "ylös", "alas"};
    if (real.game().state().Suunta != Words[side.worm.heading]) return "heading";
    return {};
}

constexpr int TicksPerGame = 260;

// One game; false (with a message) when the two differ.
void playOne(std::uint64_t seed, Met& met) {
    // Everything random in a game comes from this one generator. Adding, removing or reordering
    // draws turns every seed into a different game.
    Rng rng(seed);
    const RandomField field = randomField(rng);
    const PlayStyle style = randomStyle(rng);
    // About three games in ten start on a whole millisecond, from 0 to 299; the others on any
    // microsecond below 300,000.
    const Microseconds phase = chance(rng, 0.3) ? 1000 * uniform(rng, 0, 299) : uniform(rng, 0, 299'999);
    const std::string bytes = field.bytes();
    TimedGame real(bytes, phase);
    // A failed ASSERT leaves only this function, so the caller has to look for the failure itself
    // before starting another game.
    ASSERT_TRUE(real.loaded().loaded()) << "seed " << seed;
    const std::optional<Board> board = Board::of(real.game());
    ASSERT_TRUE(board.has_value()) << "seed " << seed;

    FastSide side;
    side.worm = {board->startWorm(), board->startGrowth(), board->startHeading()};
    side.food = allSet(board->food().size());
    side.bricks = allSet(board->brickCount());
    const TimerPattern pattern(static_cast<std::uint32_t>(field.interval));
    std::size_t phaseClass = classOfPhase(static_cast<std::uint32_t>(field.interval), phase);
    met.add(pattern.classes() > 1 ? "several classes" : "one class");

    for (int tick = 0; tick < TicksPerGame; ++tick) {
        const std::string keys = randomKeys(rng, style, *board, side.worm, side.food, side.bricks);
        real.type(keys);
        const fast::KeyEffect effect = fast::readKeys(keys, side.worm.heading);
        // Shots leave from the body as it stands before the movement tick, so several in one
        // interval start alike.
        for (int i = 0; i < effect.fires; ++i) side.fireballs.push_back(fast::launchedFrom(side.worm.body));
        met.add("fire key", effect.fires);
        std::string differs = difference(real, side, false);
        ASSERT_EQ(differs, "") << "seed " << seed << ", after the keys \"" << keys << "\" after tick " << tick;

        std::int64_t fireballTicks = 0;
        // The real game's clock decides how often the fireballs move; the fast side follows, and
        // both are compared after every single step.
        while (real.fireballTickDue()) {
            real.fireballTick();
            const fast::FireballTickEffect flew = fast::fireballTick(*board, side.fireballs, side.bricks.data());
            met.add("brick shattered", flew.shattered);
            met.add("fireball burst on a block", flew.burst);
            met.add("fireball left the field", flew.flewOut);
            ++fireballTicks;
            differs = difference(real, side, false);
            ASSERT_EQ(differs, "") << "seed " << seed << ", fireball tick " << fireballTicks << " after tick " << tick;
        }
        // The timer pattern predicts from the phase class alone how many fireball ticks fit in
        // this interval. The class then moves on for the next one.
        ASSERT_EQ(fireballTicks, pattern.fireballTicksInWindow(phaseClass)) << "seed " << seed << ", tick " << tick;
        phaseClass = pattern.next(phaseClass);

        real.movementTick();
        // The marks must show the body before it moves, as the movement tick is given them to work
        // with.
        side.marks.mark(side.worm.body);
        const TickResult result =
            fast::movementTick(*board, side.marks, side.worm, effect.heading, side.food.data(), side.bricks.data());
        ASSERT_NE(result.end, TickResult::End::Unheld) << "seed " << seed;
        if (result.eaten >= 0)
            met.add(board->food()[static_cast<std::size_t>(result.eaten)].kind == Kind::Apple ? "apple" : "candy");
        if (result.man >= 0) met.add(result.grew ? "man, while growing" : "man");
        if (result.passedThrough) met.add("collision at the win length");
        // Counted for the verbose listing only; the test does not require it to occur.
        if (result.end == TickResult::End::Won && result.man >= 0) met.add("man at the winning tick");
        switch (result.end) {
            case TickResult::End::Won:
                met.add("won");
                ASSERT_TRUE(real.loaded().won()) << "seed " << seed << ": only the fast rules won at tick " << tick + 1;
                break;
            case TickResult::End::Died:
                met.add("death: " + std::string(fast::deathMessage(result.death)));
                ASSERT_TRUE(real.loaded().death().has_value())
                    << "seed " << seed << ": only the fast rules died at tick " << tick + 1;
                ASSERT_EQ(*real.loaded().death(), fast::deathMessage(result.death)) << "seed " << seed;
                break;
            // Unheld was ruled out above and the other two ends have their cases, so here the real
            // game must still be running.
            default:
                ASSERT_FALSE(real.loaded().ended()) << "seed " << seed << ": only the real game ended at tick "
                                                    << tick + 1 << ", " << real.loaded().death().value_or("won");
        }
        // Applied even when the game has just ended, so the final position is compared as well
        // before returning.
        fast::applyTick(result, side.worm, effect.heading, side.food.data());
        differs = difference(real, side, true);
        ASSERT_EQ(differs, "") << "seed " << seed << ", after movement tick " << tick + 1;
        if (result.end != TickResult::End::Alive) return;
    }
    // Reached only when all 260 ticks passed without a win or a death.
    met.add("still playing");
}

TEST(FastTickDifferential, GivesWhatTheRealGameGives) {
    Met met;
    if (const char* one = std::getenv("KIEMURALA_SOLVE_DIFF_SEED")) {
        // Seeds are read as decimal, the way failure messages print them. A single game cannot
        // meet every mechanic, so the checks on the counts are skipped.
        playOne(std::strtoull(one, nullptr, 10), met);
        return;
    }
    const int games = scaledCount(1500);
    // Stops at the first game that differs, which keeps the report to one seed. Seeds are
    // consecutive, so a longer run repeats the same games before adding new ones.
    for (int i = 0; i < games && !HasFatalFailure(); ++i) playOne(0x5eed0000u + static_cast<std::uint64_t>(i), met);
    if (std::getenv("KIEMURALA_SOLVE_DIFF_VERBOSE") != nullptr)
        for (const auto& [what, count] : met.counts) std::cout << what << ": " << count << "\n";
    // Every mechanic came up, so every one was compared.
    for (const char* what : {"apple", "candy", "man", "man, while growing", "brick shattered",
                             "fireball burst on a block", "fireball left the field", "collision at the win length",
                             "won", "several classes", "one class", "death: KUOLEMA: Osuit pelialueen reunaan",
                             "death: KUOLEMA: Osuit omaan häntääsi", "death: KUOLEMA: Osuit tiileen",
                             "death: KUOLEMA: Osuit ukkoon", "death: KUOLEMA: Osuit rikkoutuvaan tiileen"})
        EXPECT_GT(met[what], 0) << what;
}

}  // namespace
}  // namespace kiemurala
