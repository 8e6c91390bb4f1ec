#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "solve/Solver.h"

namespace kiemurala {

// What the solver answered of a field's shortest win: a row of the table `shortest`.
enum class ShortestKind {
    Unknown,      // nothing is kept for the field
    Shortest,     // a route of `ticks`, proven the shortest there is
    Found,        // a route of `ticks`, the shortest the search found within its budget; no proof
    CannotBeWon,  // proven
    Undecided,    // the budget ran out before any route was found
};

// The kind as the table keeps it: "shortest", "found", "cannot", "undecided"; empty for Unknown.
std::string_view shortestWord(ShortestKind kind);
std::optional<ShortestKind> shortestKindFromWord(std::string_view word);

// What the search that gave an answer was allowed: the parts of SolveOptions
// that bound it. An answer that is not final is searched for again only under
// a larger budget.
struct ShortestBudget {
    std::uint64_t states = 0;
    std::uint64_t memoryBytes = 0;
    std::int64_t timeLimitMs = 0;

    static ShortestBudget of(const SolveOptions& options);
    // Some part of this budget is larger than the same part of `other`.
    bool exceeds(const ShortestBudget& other) const;
    friend bool operator==(const ShortestBudget&, const ShortestBudget&) = default;
};

// The shortest win of one field, as far as it is known, keyed like the
// records by the SHA-256 of its field file.
struct FieldShortest {
    std::string field;
    ShortestKind kind = ShortestKind::Unknown;
    std::int64_t ticks = 0;  // Shortest and Found
    std::string route;       // Shortest and Found: the route's keys, as writeRoute writes them
    ShortestBudget budget;   // the largest budget it was searched with
    std::string solved;      // when, UTC, ISO 8601 with milliseconds

    bool known() const { return kind != ShortestKind::Unknown; }
    // Nothing more will ever be learned: the shortest is proven, or that there is none.
    bool final() const { return kind == ShortestKind::Shortest || kind == ShortestKind::CannotBeWon; }
    // A route is known, proven shortest or not.
    bool hasRoute() const { return kind == ShortestKind::Shortest || kind == ShortestKind::Found; }
    // Searching again under `budget` could tell more than this.
    bool worthSearching(const ShortestBudget& budget) const;

    friend bool operator==(const FieldShortest&, const FieldShortest&) = default;
};

// Nothing known of the field `field`.
FieldShortest unknownShortest(std::string field);

// The answer worth keeping of a solver's result for field `field` under `options`;
// nothing when the result tells nothing lasting (cancelled, not a field, no thread).
std::optional<FieldShortest> shortestFromResult(std::string field, const SolveResult& result,
                                                const SolveOptions& options, std::string solved);

// What is kept when `found` comes for a field that has `kept`: a final answer
// stays; otherwise the better answer (a proof, then a route, then the shorter
// route) with the larger budget of the two in each part.
FieldShortest mergeShortest(const FieldShortest& kept, const FieldShortest& found);

}  // namespace kiemurala
