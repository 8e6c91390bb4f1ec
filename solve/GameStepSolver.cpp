/*
 * Searches for a winning route by stepping the real game from state to state. The start state goes
 * into a table and an open list ordered by the guide's priority; each state taken from the list is
 * decoded, all its moves are stepped, and new states are stored with their parent, move and tick.
 * A win is traced back through the parents into a route, which counts only if a replay wins at
 * every phase. If the list runs empty with no doubt left, the field cannot be won; a spent limit
 * or a doubtful step gives an undecided answer instead.
 */
#include "solve/GameStepSolver.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/RuleText.h"
#include "solve/GameMoves.h"
#include "solve/Guide.h"
#include "solve/LoadedField.h"
#include "solve/Replay.h"
#include "solve/SearchState.h"
#include "solve/StateTable.h"
#include "solve/Stepper.h"
#include "solve/Timers.h"

namespace kiemurala {

namespace {

using namespace search;
using Clock = std::chrono::steady_clock;

// A move packed: the number of fire keys, then the turn (0 none, 1..4 for "2468").
constexpr std::string_view TurnKeys = "2468";
// Thirteen bits for the fire keys and three for the turn fill the 16 bits of a packed move; more
// fires would lose their top bits.
constexpr int MostFires = (1 << 13) - 1;

// Five fires and then '4' give 5 * 8 + 2 = 42. A turn of 0 is not among the keys, so it packs as
// 0; movesFires() and movesTurn() undo this.
std::uint16_t packMove(int fires, char turn) {
    const auto at = TurnKeys.find(turn);
    return static_cast<std::uint16_t>((fires << 3) | (at == std::string_view::npos ? 0 : static_cast<int>(at) + 1));
}

int movesFires(std::uint16_t move) {
    return move >> 3;
}

char movesTurn(std::uint16_t move) {
    const int turn = move & 7;
    return turn == 0 ? char{0} : TurnKeys[static_cast<std::size_t>(turn - 1)];
}

// The turns that change a heading: the two keys across it, in the order of the keys.
std::array<char, 2> turnsFrom(std::uint8_t heading) {
    return heading < 2 ? std::array<char, 2>{'2', '8'} : std::array<char, 2>{'4', '6'};
}

// Works from the right, so that the places still to be filled do not shift: 1234567 becomes "1234
// 567" and then "1 234 567".
std::string withSpaces(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, " ");
    return digits;
}

// Cut to tenths, not rounded, and a zero tenth is left out: 1990 ms gives "1,9 s", 2000 ms gives
// "2 s".
std::string secondsText(std::chrono::milliseconds time) {
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "," + std::to_string(tenths % 10) : "") + " s";
}

// Good for one run() only. The bytes are held as a view and must outlive the search. The moves
// hold references to the stepper and the pattern, so neither may be replaced once they are made.
class Search {
public:
    Search(HeadlessGame& loaded, std::string_view bytes, const SolveOptions& options)
        : bytes_(bytes), options_(options), stepper_(std::in_place, loaded) {}

    SolveResult run();

private:
    std::optional<SolveResult> expand(std::uint32_t state);
    std::optional<SolveResult> tryMove(std::uint32_t state, int fires, char turn);
    std::optional<SolveResult> reached(std::uint32_t state, int fires, char turn);
    SolveResult finish(SolveResult result);
    // What the search's tables take, with what their next growth takes for a moment.
    std::size_t memoryBytes() const;
    SolveResult undecided(SolveStop why);

    std::string_view bytes_;
    SolveOptions options_;
    Clock::time_point started_;
    std::optional<Stepper> stepper_;
    std::optional<Guide> guide_;
    std::optional<TimerPattern> pattern_;
    std::optional<GameMoves> moves_;
    std::size_t foodCount_ = 0;
    std::size_t brickCount_ = 0;

    StateTable table_;
    std::vector<std::uint64_t> open_;  // priority above, state below; smallest first
    std::uint64_t explored_ = 0;
    // A step the search could not hold, or a route that did not win at every
    // phase: then an exhausted search proves nothing.
    bool unsure_ = false;
    // The state budget is spent: no more states are remembered.
    bool full_ = false;

    // Scratch, kept between expansions to spare allocations.
    SearchState current_;
    SearchState next_;
    std::string packed_;
};

// Needs the guide, so it can be called only after run() has made it.
std::size_t Search::memoryBytes() const {
    // The open list doubles as it grows: the old and the new one for a moment.
    return table_.memoryBytes() + 3 * open_.capacity() * sizeof(std::uint64_t) + guide_->memoryBytes();
}

SolveResult Search::finish(SolveResult result) {
    result.statesExplored = explored_;
    result.statesSeen = table_.size();
    result.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_);
    return result;
}

SolveResult Search::undecided(SolveStop why) {
    SolveResult result;
    result.verdict = SolveVerdict::Undecided;
    result.stopped = why;
    const std::string states = withSpaces(table_.size());
    switch (why) {
        case SolveStop::TimeLimit:
            result.reason = fillText(KIEMURALA_TEXT("Rules", "Aikaraja (%1) tuli vastaan %2 tilan jälkeen."),
                                     {secondsText(options_.timeLimit), states});
            break;
        case SolveStop::StateBudget:
            result.reason = fillText(KIEMURALA_TEXT("Rules", "Tilaraja (%1 tilaa) tuli vastaan."),
                                     {withSpaces(options_.stateBudget)});
            break;
        case SolveStop::MemoryBudget:
            // The budget is in bytes; the shift by 20 turns 536870912 into 512.
            result.reason = fillText(KIEMURALA_TEXT("Rules", "Muistiraja (%1 Mt) tuli vastaan %2 tilan jälkeen."),
                                     {std::to_string(options_.memoryBudget >> 20), states});
            break;
        case SolveStop::Cancelled:
            result.reason = fillText(KIEMURALA_TEXT("Rules", "Haku keskeytettiin %1 tilan jälkeen."), {states});
            break;
        case SolveStop::Unsure:
        case SolveStop::None:
            result.reason = KIEMURALA_TEXT(
                "Rules", "Haku ei löytänyt voittavaa reittiä, mutta ei voi myöskään todistaa, ettei sellaista ole.");
            break;
    }
    return finish(std::move(result));
}

SolveResult Search::run() {
    started_ = Clock::now();
    HeadlessGame& headless = stepper_->headless();
    pattern_.emplace(headless.interval());
    moves_.emplace(*stepper_, *pattern_);
    foodCount_ = stepper_->food().size();
    brickCount_ = stepper_->bricks().size();
    guide_.emplace(*stepper_, headless.winLength(), headless.interval());

    if (!stepper_->start(current_)) return undecided(SolveStop::Unsure);
    encode(current_, packed_);
    table_.insert(packed_, StateTable::NoParent, 0, 0);
    // The start state is the first in the table, so the low half of its entry, the state's index,
    // is left at 0.
    open_.push_back(guide_->priority(current_, 0) << 32);

    while (!open_.empty()) {
        // Looked at only every 64 expansions, as reading the clock costs time. The count starts at
        // 0, so the limits are also checked before the first expansion.
        if (explored_ % 64 == 0) {
            if (options_.stop.stop_requested()) return undecided(SolveStop::Cancelled);
            if (Clock::now() - started_ >= options_.timeLimit) return undecided(SolveStop::TimeLimit);
            if (memoryBytes() >= options_.memoryBudget) return undecided(SolveStop::MemoryBudget);
        }
        // Comparing whole entries puts the smaller priority first and, on a tie, the smaller
        // index: priority 7 with state 5 comes before priority 8 with state 0.
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const auto state = static_cast<std::uint32_t>(open_.back() & 0xFFFFFFFF);
        open_.pop_back();
        if (table_.expanded(state)) continue;
        table_.setExpanded(state);
        ++explored_;
        if (auto won = expand(state)) return finish(std::move(*won));
        // Tested after the win, so a route found in the same expansion that spent the budget is
        // still given.
        if (full_) return undecided(SolveStop::StateBudget);
    }
    // An empty list is a proof only if each step could be held and no winning route failed its
    // replay.
    if (unsure_) return undecided(SolveStop::Unsure);
    SolveResult result;
    result.verdict = SolveVerdict::CannotBeWon;
    result.proof = SolveProof::WholeSearch;
    result.reason = fillText(KIEMURALA_TEXT("Rules",
                                            "Haku kävi läpi kaikki %1 tilaa, joihin peli voi edetä, "
                                            "eikä mikään reitti voittanut."),
                             {withSpaces(table_.size())});
    return finish(std::move(result));
}

std::optional<SolveResult> Search::expand(std::uint32_t state) {
    decode(table_.bytes(state), foodCount_, brickCount_, current_);
    // The moves point at current_ from here on, so it must not be written again until the loop
    // below is done; results go to next_. The cap keeps the fires within what packMove() can hold.
    const std::size_t volley = moves_->set(current_, MostFires);
    const std::array<char, 2> turns = turnsFrom(current_.worm.heading);
    // A volley of 2 gives 3 * 3 = 9 moves. Fewer fires come first, and going straight on comes
    // before the turns.
    for (std::size_t fires = 0; fires <= volley; ++fires)
        for (const char turn : {char{0}, turns[0], turns[1]})
            if (auto won = tryMove(state, static_cast<int>(fires), turn)) return won;
    return std::nullopt;
}

std::optional<SolveResult> Search::tryMove(std::uint32_t state, int fires, char turn) {
    switch (moves_->step(fires, turn, next_)) {
        case GameMoves::Outcome::Died:
            return std::nullopt;
        case GameMoves::Outcome::Unheld:
            // The branch is dropped but the search goes on: it may still find a win elsewhere,
            // only no longer prove that there is none.
            unsure_ = true;
            return std::nullopt;
        case GameMoves::Outcome::Won:
            return reached(state, fires, turn);
        case GameMoves::Outcome::Alive:
            break;
    }
    encode(next_, packed_);
    // Tested before the insert, so the table does not grow past the budget.
    if (table_.size() >= options_.stateBudget) {
        full_ = true;
        return std::nullopt;
    }
    const std::uint32_t ticks = table_.ticks(state) + 1;
    const auto [index, isNew] = table_.insert(packed_, state, packMove(fires, turn), ticks);
    if (isNew) {
        open_.push_back((guide_->priority(next_, ticks) << 32) | index);
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    } else if (!table_.expanded(index) && ticks < table_.ticks(index)) {
        // Only a state not yet expanded may get a shorter way. An expanded one has children whose
        // ticks were counted from its old tick, and reached() would then type their keys at the
        // wrong time. Its entry in the open list keeps the old priority.
        table_.reroute(index, state, packMove(fires, turn), ticks);
    }
    return std::nullopt;
}

std::optional<SolveResult> Search::reached(std::uint32_t state, int fires, char turn) {
    // The keys of every move from the start, each typed after the ticks played before it.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> moves{{table_.ticks(state), packMove(fires, turn)}};
    // Collected from the win back to the start, then read in reverse below. A state's move was
    // typed at its parent's tick, not its own: a state at tick 7 reached from one at tick 6 has
    // its keys at 6.
    for (std::uint32_t at = state; table_.parent(at) != StateTable::NoParent; at = table_.parent(at))
        moves.emplace_back(table_.ticks(table_.parent(at)), table_.move(at));
    Route route;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        for (int i = 0; i < movesFires(it->second); ++i) route.add(it->first, '0');
        if (const char key = movesTurn(it->second)) route.add(it->first, key);
    }

    const EveryPhaseReplay replay = replayAtEveryPhase(bytes_, route);
    // The route won from the state as searched but not at every phase. It is dropped, and the
    // search goes on without being able to prove a loss.
    if (!replay.wins) {
        unsure_ = true;
        return std::nullopt;
    }
    SolveResult result;
    result.verdict = SolveVerdict::Won;
    result.ticks = replay.wonAtTick;
    result.route = std::move(route);
    // Keys are counted from result.route, as `route` has been moved from.
    result.reason = fillText(KIEMURALA_TEXT("Rules", "Voittava reitti: %1 tikkiä, %2 näppäintä."),
                             {std::to_string(result.ticks), std::to_string(result.route.keyCount())});
    return result;
}

}  // namespace

SolveResult solveFieldByGame(std::string fieldFileBytes, const SolveOptions& options) {
    const Clock::time_point started = Clock::now();
    LoadedField field(fieldFileBytes);
    SolveResult result = solveLoadedByGame(field, fieldFileBytes, options);
    // Replaces the search's own time, so that loading the field is counted too.
    result.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    return result;
}

SolveResult solveLoadedByGame(LoadedField& field, std::string_view fieldFileBytes, const SolveOptions& options) {
    // A field that can be answered straight away never starts a search, and its game is not
    // stepped by one.
    if (auto answer = field.answerWithoutSearch()) return std::move(*answer);
    return Search(field.game, fieldFileBytes, options).run();
}

}  // namespace kiemurala
