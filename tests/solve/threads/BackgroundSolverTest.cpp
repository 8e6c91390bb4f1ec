// The solver on threads of its own: a field goes over as a value, the answer
// comes back by polling, a newer start or a cancel stops the run under way
// without waiting for it, and an answer for a forgotten run never arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "solve/BackgroundSolver.h"
#include "solve/Replay.h"
#include "solve/threads/RunnerMachinery.h"
#include "support/SmallFields.h"

namespace kiemurala::testing {

// The shared cases of RunnerMachinery.h: a job is the bytes of a field, here
// just its number, which the gate's answer gives back as its reason.
struct SolverRunner {
    using Runner = BackgroundSolver;
    static std::unique_ptr<BackgroundSolver> make(Gate& gate) {
        return std::make_unique<BackgroundSolver>(
            SolveOptions{}, [&gate](std::string bytes, const SolveOptions& options) {
                SolveResult result;
                const bool passed = gate.pass(options.stop);
                result.verdict = passed ? SolveVerdict::Won : SolveVerdict::Undecided;
                result.stopped = passed ? SolveStop::None : SolveStop::Cancelled;
                result.reason = std::move(bytes);
                return result;
            });
    }
    static std::uint64_t start(BackgroundSolver& solver, int label) { return solver.start(std::to_string(label)); }
    static int label(const BackgroundSolver::Answer& answer) { return std::stoi(answer.result.reason); }
    static bool passed(const BackgroundSolver::Answer& answer) {
        return answer.result.verdict == SolveVerdict::Won && answer.result.stopped == SolveStop::None;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(BackgroundSolver, RunnerMachinery, SolverRunner);

TEST(BackgroundSolver, AFieldGoesOverAsBytesAndItsRouteComesBack) {
    const std::string bytes = fieldBytes({"", ".SSH..O..O", "", "......O"}, 6, 200);
    BackgroundSolver solver;
    const std::uint64_t ticket = solver.start(bytes);
    EXPECT_TRUE(solver.waiting());
    const auto answer = awaitRunnersAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, ticket);
    ASSERT_EQ(answer->result.verdict, SolveVerdict::Won) << answer->result.reason;
    // The route found on the other thread wins the field through the rules here.
    const EveryPhaseReplay replay = replayAtEveryPhase(bytes, answer->result.route);
    EXPECT_TRUE(replay.wins) << replay.failure.message;
    // Taken once: nothing is waited for any more.
    EXPECT_FALSE(solver.waiting());
    EXPECT_FALSE(solver.takeAnswer());
    EXPECT_TRUE(solver.waitForRuns(10s));
    EXPECT_EQ(solver.runsAlive(), 0u);
}

TEST(BackgroundSolver, ManyQuickStartsOfRealSearchesEndInTheLastOnesAnswer) {
    // A closed room whose whole search takes a while, cut short again and again;
    // the last run ends at its state budget.
    const std::vector<std::string> room{".SSH...OPP", ".O....O..P", "....O...OP",
                                        ".O.....O.P", "PKPKPKPKPP", "PPPPPPPPPP"};
    SolveOptions options;
    options.stateBudget = 20'000;
    BackgroundSolver solver(options);
    std::uint64_t last = 0;
    std::optional<BackgroundSolver::Answer> answer;
    for (int i = 0; i < 12; ++i) {
        last = solver.start(fieldBytes(room, 13, 200 + 10 * i));
        answer.reset();
        std::this_thread::sleep_for(3ms);
        // Answers of runs already forgotten never surface.
        answer = solver.takeAnswer();
        if (answer) {
            EXPECT_EQ(answer->ticket, last);
        }
    }
    if (!answer) answer = awaitRunnersAnswer(solver);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ticket, last);
    EXPECT_EQ(answer->result.verdict, SolveVerdict::Undecided);
    EXPECT_EQ(answer->result.stopped, SolveStop::StateBudget);
    EXPECT_TRUE(solver.waitForRuns(30s));
}

}  // namespace kiemurala::testing
