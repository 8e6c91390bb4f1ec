#pragma once

#include <string>
#include <string_view>

#include "solve/Solver.h"

namespace kiemurala {

// The solver as it was before it had rules of its own: one real game, set by
// hand to each state the search remembers and stepped by its own handlers
// (solve/Stepper), the search led by solve/Guide to short routes, not always
// the shortest. The field generator grades its fields by the route this search
// finds, so that a seed gives the field it always gave; and it is the measure
// the fast rules are timed against (bench/SolveBench). It answers as solveField
// does, except that it never says `shortest`.
SolveResult solveFieldByGame(std::string fieldFileBytes, const SolveOptions& options = {});

struct LoadedField;
// The same search on a field its caller has loaded from `fieldFileBytes`
// and checked, and whose game has played no tick yet, for a caller that needs
// the loaded field itself too: the search steps the field's game through every
// state it tries, and the caller's use of that game is over.
SolveResult solveLoadedByGame(LoadedField& field, std::string_view fieldFileBytes, const SolveOptions& options);

}  // namespace kiemurala
