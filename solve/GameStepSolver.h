#pragma once

#include <string>

#include "solve/Solver.h"

namespace kiemurala {

// The solver as it was before it had rules of its own: one real game, set by
// hand to each state the search remembers and stepped by its own handlers
// (solve/Stepper), the search led by solve/Guide to short routes, not always
// the shortest. It is kept as the measure the fast rules are timed against
// (bench/SolveBench) and answers as solveField does, without `shortest`.
SolveResult solveFieldByGame(std::string fieldFileBytes, const SolveOptions& options = {});

}  // namespace kiemurala
