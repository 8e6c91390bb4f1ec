#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "editor/LibraryIndex.h"
#include "solve/GradeMeasure.h"
#include "solve/Route.h"

namespace kiemurala {

// New fields on demand: a seed and a grade give a field that the solver has
// won, at every phase of the fireball timer, and whose measure (GradeMeasure)
// is of that grade.
//
//   GenerateResult result = generateField(1234, Grade::Keskitaso);
//   if (result.ok()) save(result.field.bytes);
//
// The same seed and grade give the same bytes on every run and every machine:
// the generator draws from its own seeded sequence and the solver works
// within a budget of states, not of time. When an attempt gives no field of
// the grade, the next attempt draws anew from a sequence derived from the
// seed, the grade and the attempt's number; after GenerateAttempts, or when
// the attempts together have met GenerateTotalStates states, it gives up.

// The attempts for one seed, the states the solver may meet in each, and in
// all of them together: the bound that keeps a field within about a second.
inline constexpr int GenerateAttempts = 12;
inline constexpr std::uint64_t GenerateStateBudget = 10'000;
inline constexpr std::uint64_t GenerateTotalStates = 50'000;

struct GeneratedField {
    std::uint64_t seed = 0;
    Grade grade = Grade::Helppo;
    int attempt = 0;             // the attempt that gave it, from 0
    std::string bytes;           // the field file a save would write
    std::int32_t winLength = 0;  // as in the bytes
    std::int32_t interval = 0;
    Route route;             // the solver's winning route
    std::int64_t ticks = 0;  // the tick that route wins at
    GradeMeasure measure;
};

struct GenerateResult {
    GeneratedField field;
    int attemptsTried = 0;
    bool cancelled = false;
    // Empty when a field was made; else why not, in Finnish.
    std::string error;
    bool ok() const { return error.empty(); }
};

GenerateResult generateField(std::uint64_t seed, Grade grade, std::stop_token stop = {});

// The field of one attempt, before it is solved: its bytes only. The same
// (seed, grade, attempt) give the same bytes.
std::string drawField(std::uint64_t seed, Grade grade, int attempt);

}  // namespace kiemurala
