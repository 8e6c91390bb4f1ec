/*
 * Turns a solver's result into an answer worth keeping for a field, and decides how two answers
 * for the same field combine. shortestFromResult drops results that tell nothing lasting,
 * mergeShortest sets a fresh answer against the kept one, and worthSearching tells whether another
 * search could add to it. Proofs end the matter; other answers carry the budget they were searched
 * with, and only a budget larger in some part reopens them.
 */
#include "records/FieldShortest.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kiemurala {

namespace {

// Unknown has no word here, so shortestWord gives an empty view for it and shortestKindFromWord
// can never return it. Stored rows hold these words, so changing one makes rows already written
// unreadable as that kind.
constexpr std::array<std::pair<ShortestKind, std::string_view>, 4> Words{{
    {ShortestKind::Shortest, "shortest"},
    {ShortestKind::Found, "found"},
    {ShortestKind::CannotBeWon, "cannot"},
    {ShortestKind::Undecided, "undecided"},
}};

// How much an answer tells: a proof, then a route, then nothing.
int rank(ShortestKind kind) {
    switch (kind) {
        case ShortestKind::Shortest:
        case ShortestKind::CannotBeWon:
            return 3;
        case ShortestKind::Found:
            return 2;
        case ShortestKind::Undecided:
            return 1;
        case ShortestKind::Unknown:
            break;
    }
    return 0;
}

}  // namespace

std::string_view shortestWord(ShortestKind kind) {
    for (const auto& [k, word] : Words)
        if (k == kind) return word;
    return {};
}

std::optional<ShortestKind> shortestKindFromWord(std::string_view word) {
    for (const auto& [kind, w] : Words)
        if (w == word) return kind;
    return std::nullopt;
}

ShortestBudget ShortestBudget::of(const SolveOptions& options) {
    return {options.stateBudget, options.memoryBudget, static_cast<std::int64_t>(options.timeLimit.count())};
}

// This is no ordering: of {10, 5, 0} and {5, 10, 0} each exceeds the other. Equal budgets do not
// exceed each other, so the same search is not repeated.
bool ShortestBudget::exceeds(const ShortestBudget& other) const {
    return states > other.states || memoryBytes > other.memoryBytes || timeLimitMs > other.timeLimitMs;
}

bool FieldShortest::worthSearching(const ShortestBudget& offered) const {
    if (!known()) return true;
    return !final() && offered.exceeds(budget);
}

FieldShortest unknownShortest(std::string field) {
    FieldShortest shortest;
    shortest.field = std::move(field);
    return shortest;
}

std::optional<FieldShortest> shortestFromResult(std::string field, const SolveResult& result,
                                                const SolveOptions& options, std::string solved) {
    // A search cut short by its owner, or one that could not be sure of itself, may answer otherwise next time.
    if (result.stopped == SolveStop::Cancelled || result.stopped == SolveStop::Unsure) return std::nullopt;
    FieldShortest answer;
    answer.field = std::move(field);
    answer.budget = ShortestBudget::of(options);
    answer.solved = std::move(solved);
    // Only a win sets ticks and route; the other kinds leave them at 0 and empty.
    switch (result.verdict) {
        case SolveVerdict::Won:
            answer.kind = result.shortest ? ShortestKind::Shortest : ShortestKind::Found;
            answer.ticks = result.ticks;
            answer.route = writeRoute(result.route);
            return answer;
        case SolveVerdict::CannotBeWon:
            answer.kind = ShortestKind::CannotBeWon;
            return answer;
        case SolveVerdict::Undecided:
            answer.kind = ShortestKind::Undecided;
            return answer;
        case SolveVerdict::NotLoaded:
            break;
    }
    return std::nullopt;
}

// A final answer already kept wins even over another final one, so its row never changes again.
FieldShortest mergeShortest(const FieldShortest& kept, const FieldShortest& found) {
    if (!kept.known()) return found;
    if (kept.final() || !found.known()) return kept;
    if (found.final()) return found;
    const bool foundBetter =
        rank(found.kind) > rank(kept.kind) ||
        (found.kind == ShortestKind::Found && kept.kind == ShortestKind::Found && found.ticks < kept.ticks);
    FieldShortest merged = foundBetter ? found : kept;
    // The parts are maximised separately: states 100 with 50 ms and states 80 with 90 ms give 100
    // and 90 ms. Keeping only the winner's budget would let a search already done look worthwhile
    // again.
    merged.budget = {std::max(kept.budget.states, found.budget.states),
                     std::max(kept.budget.memoryBytes, found.budget.memoryBytes),
                     std::max(kept.budget.timeLimitMs, found.budget.timeLimitMs)};
    // Comparing the strings compares the times, since UTC stamps of one fixed format sort in time
    // order, and an empty one sorts first.
    merged.solved = std::max(kept.solved, found.solved);
    return merged;
}

}  // namespace kiemurala
