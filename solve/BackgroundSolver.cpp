/*
 * Adapts a solve function to the background runner. Each run copies the options and puts its own
 * stop token in them, so cancelling one run leaves the others alone.
 */
#include "solve/BackgroundSolver.h"

#include <utility>

#include "model/RuleText.h"

namespace kiemurala {

namespace {

// No thread to be had: the answer says so rather than never coming.
BackgroundSolver::Answer noThread() {
    BackgroundSolver::Answer answer;
    answer.result.verdict = SolveVerdict::Undecided;
    answer.result.stopped = SolveStop::Unsure;
    answer.result.reason = KIEMURALA_TEXT("Rules", "Haku ei päässyt alkuun.");
    return answer;
}

}  // namespace

// The lambda copies options_, which is declared before runner_ and so is already set here.
BackgroundSolver::BackgroundSolver(SolveOptions options, SolveFunction solve)
    : options_(std::move(options)),
      runner_(
          [options = options_, solve = solve ? std::move(solve) : SolveFunction(solveField)](std::string& bytes,
                                                                                             std::stop_token stop) {
              SolveOptions own = options;
              own.stop = std::move(stop);
              // The 0 only holds the place: the runner writes the run's ticket over it.
              return Answer{0, solve(std::move(bytes), own)};
          },
          noThread()) {}

}  // namespace kiemurala
