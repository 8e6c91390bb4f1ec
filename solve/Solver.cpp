#include "solve/Solver.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "editor/HeadlessGame.h"
#include "model/RuleText.h"
#include "solve/Board.h"
#include "solve/GameStepSolver.h"
#include "solve/LoadedField.h"
#include "solve/Replay.h"
#include "solve/RoutePlanner.h"
#include "solve/ShortestSearch.h"

namespace kiemurala {

namespace {

using Clock = std::chrono::steady_clock;
using fast::SearchAnswer;

std::string withSpaces(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string spaced;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) spaced += ' ';
        spaced += digits[i];
    }
    return spaced;
}

std::string secondsText(std::chrono::milliseconds time) {
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "," + std::to_string(tenths % 10) : "") + " s";
}

SolveStop stopOf(SearchAnswer::Stop stop) {
    switch (stop) {
        case SearchAnswer::Stop::Time:
            return SolveStop::TimeLimit;
        case SearchAnswer::Stop::States:
            return SolveStop::StateBudget;
        case SearchAnswer::Stop::Memory:
            return SolveStop::MemoryBudget;
        case SearchAnswer::Stop::Cancelled:
            return SolveStop::Cancelled;
        case SearchAnswer::Stop::Unsure:
            return SolveStop::Unsure;
        case SearchAnswer::Stop::None:
            break;
    }
    return SolveStop::None;
}

// Why a search stopped, as the end of a sentence.
std::string stopText(SolveStop why, const SolveOptions& options, std::uint64_t states) {
    const std::string after = withSpaces(states);
    switch (why) {
        case SolveStop::TimeLimit:
            return fillText(KIEMURALA_TEXT("Rules", "Aikaraja (%1) tuli vastaan %2 tilan jälkeen."),
                            {secondsText(options.timeLimit), after});
        case SolveStop::StateBudget:
            return fillText(KIEMURALA_TEXT("Rules", "Tilaraja (%1 tilaa) tuli vastaan."),
                            {withSpaces(options.stateBudget)});
        case SolveStop::MemoryBudget:
            return fillText(KIEMURALA_TEXT("Rules", "Muistiraja (%1 Mt) tuli vastaan %2 tilan jälkeen."),
                            {std::to_string(options.memoryBudget >> 20), after});
        case SolveStop::Cancelled:
            return fillText(KIEMURALA_TEXT("Rules", "Haku keskeytettiin %1 tilan jälkeen."), {after});
        case SolveStop::Unsure:
        case SolveStop::None:
            break;
    }
    return KIEMURALA_TEXT("Rules",
                          "Haku ei löytänyt voittavaa reittiä, mutta ei voi myöskään todistaa, ettei sellaista ole.");
}

// What the guided search may take: a share of the state budget, states
// enough for nearly every field of the library many times over, and counted
// exactly, so that its answer does not depend on the machine.
constexpr std::uint64_t GuidedStateBudget = 50'000;
// What the route planner may take, in moments looked at, counted as states:
// three times what the starting field needs at any win length, and little
// beside the shortest search's budget.
constexpr std::uint64_t PlannerStateBudget = 1'000'000;

SolveResult solved(std::string bytes, const SolveOptions& options, Clock::time_point started) {
    // Loaded and checked once, for every search below.
    LoadedField field(bytes);
    if (auto answer = field.answerWithoutSearch()) return std::move(*answer);
    SolveResult result;
    const std::uint32_t interval = field.game.interval();
    field.game.startPlay();
    const std::optional<fast::Board> board = fast::Board::of(field.game.game());
    if (!board) {
        result.stopped = SolveStop::Unsure;
        result.reason = stopText(SolveStop::Unsure, options, 0);
        return result;
    }

    // First a route by the guided search over the real game, which finds one
    // quickly where the shortest search would first wander among many short
    // ways; then one by the route planner, which finds one on open fields with
    // much food and many men, where the guided search does not. The proof
    // starts from the shorter, and a field that either wins is never left
    // undecided. The guided search steps the field's game itself: the board and
    // the interval are taken from it first.
    std::optional<fast::KnownRoute> known;
    std::uint64_t firstExplored = 0, firstSeen = 0;
    {
        SolveOptions guided = options;
        guided.stateBudget = std::min<std::uint64_t>(options.stateBudget, GuidedStateBudget);
        guided.memoryBudget = options.memoryBudget / 2;
        const SolveResult first = solveLoadedByGame(field, bytes, guided);
        firstExplored = first.statesExplored;
        firstSeen = first.statesSeen;
        // The guided search claims a route only once the real game has won it at
        // every phase, and gives the tick it won at there: no second replay.
        if (first.verdict == SolveVerdict::Won) known = fast::KnownRoute{first.route, first.ticks};
    }
    if (firstSeen < options.stateBudget) {
        fast::PlannerBudget planner;
        planner.work = std::min(PlannerStateBudget, options.stateBudget - firstSeen);
        planner.stop = options.stop;
        planner.deadline = started + options.timeLimit;
        const fast::PlannedRoute planned = fast::planRoute(*board, interval, planner);
        firstExplored += planned.work;
        firstSeen += planned.work;
        if (planned.found && (!known || planned.ticks < known->ticks)) {
            const EveryPhaseReplay replay = replayAtEveryPhase(bytes, planned.route);
            if (replay.wins && (!known || replay.wonAtTick < known->ticks))
                known = fast::KnownRoute{planned.route, replay.wonAtTick};
        }
    }

    // The state budget is one for every search, so that it stays exact.
    fast::SearchBudget budget;
    budget.states = options.stateBudget - std::min(options.stateBudget, firstSeen);
    budget.memoryBytes = options.memoryBudget;
    budget.deadline = started + options.timeLimit;
    budget.stop = options.stop;
    budget.mostWholeRecordBytes = options.mostWholeRecordBytes;
    SearchAnswer answer;
    if (budget.states > 0) {
        answer = fast::searchShortest(bytes, *board, interval, budget, known);
    } else if (known) {
        answer.end = SearchAnswer::End::Won;
        answer.route = known->route;
        answer.ticks = known->ticks;
        answer.stopped = SearchAnswer::Stop::States;
    } else {
        answer.stopped = SearchAnswer::Stop::States;
    }
    // The states of every search count.
    result.statesExplored = firstExplored + answer.statesExplored;
    result.statesSeen = firstSeen + answer.statesSeen;
    result.searchBytes = answer.peakBytes;
    result.stateBytes = answer.peakStateBytes;
    result.boundBytes = answer.peakBoundBytes;
    result.storedStates = answer.statesSeen;
    result.statesAtPeak = answer.statesAtPeak;
    result.bookBytes = answer.bookBytesAtPeak;
    switch (answer.end) {
        case SearchAnswer::End::Won: {
            result.verdict = SolveVerdict::Won;
            result.route = answer.route;
            result.ticks = answer.ticks;
            result.shortest = answer.shortest;
            result.stopped = stopOf(answer.stopped);
            const std::string ticks = std::to_string(result.ticks);
            const std::string keys = std::to_string(result.route.keyCount());
            result.reason =
                result.shortest
                    ? fillText(KIEMURALA_TEXT("Rules", "Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin mahdollinen."),
                               {ticks, keys})
                    : fillText(KIEMURALA_TEXT("Rules",
                                              "Voittava reitti: %1 tikkiä, %2 näppäintä, lyhin löydetty; "
                                              "lyhyemmän puuttumista ei todistettu. %3"),
                               {ticks, keys, stopText(result.stopped, options, answer.statesSeen)});
            break;
        }
        case SearchAnswer::End::CannotBeWon:
            // The proof is the shortest search's alone: it met every state the game can reach.
            result.statesExplored = answer.statesExplored;
            result.statesSeen = answer.statesSeen;
            result.verdict = SolveVerdict::CannotBeWon;
            result.proof = SolveProof::WholeSearch;
            result.reason = fillText(KIEMURALA_TEXT("Rules",
                                                    "Haku kävi läpi kaikki %1 tilaa, joihin peli voi edetä, "
                                                    "eikä mikään reitti voittanut."),
                                     {withSpaces(answer.statesSeen)});
            break;
        case SearchAnswer::End::Stopped:
            result.verdict = SolveVerdict::Undecided;
            result.stopped = stopOf(answer.stopped);
            result.reason = stopText(result.stopped, options, answer.statesSeen);
            break;
    }
    return result;
}

}  // namespace

SolveResult solveField(std::string fieldFileBytes, const SolveOptions& options) {
    const Clock::time_point started = Clock::now();
    SolveResult result = solved(std::move(fieldFileBytes), options, started);
    result.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    return result;
}

std::string solveVerdictText(const SolveResult& result) {
    switch (result.verdict) {
        case SolveVerdict::Won:
            return fillText(result.shortest
                                ? KIEMURALA_TEXT("Rules", "Kentän voi voittaa %1 tikissä (lyhin mahdollinen).")
                                : KIEMURALA_TEXT("Rules", "Kentän voi voittaa %1 tikissä (lyhin löydetty)."),
                            {std::to_string(result.ticks)});
        case SolveVerdict::CannotBeWon:
            return result.proof == SolveProof::FieldCheck
                       ? KIEMURALA_TEXT("Rules", "Kenttää ei voi voittaa (kenttätarkistus).")
                       : KIEMURALA_TEXT("Rules", "Kenttää ei voi voittaa (koko haku).");
        case SolveVerdict::Undecided:
            return KIEMURALA_TEXT("Rules", "Ratkaisematta.");
        case SolveVerdict::NotLoaded:
            return KIEMURALA_TEXT("Rules", "Kenttää ei voi lukea.");
    }
    return {};
}

}  // namespace kiemurala
