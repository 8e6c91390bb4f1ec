#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <queue>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "solve/PackedState.h"
#include "solve/PhaseStepper.h"
#include "solve/SituationBook.h"

// A short search over the fast rules (solve/PhaseStepper, every class of phase
// at once) from one moment to the first moment that meets a goal: food eaten,
// a man encircled, the tail lined up with a brick. It looks at moments by
// ticks played plus the goal's estimate of the ticks still needed, lowest
// first, and a moment whose head, neck, length, growth, food and shots it has
// met before is not looked at again, whatever the rest of the body: it wants
// a way, soon, not every way.
namespace kiemurala::fast {

// The keys of one movement interval: some fire keys, then the heading.
struct PlanMove {
    std::uint8_t fires = 0;
    std::uint8_t heading = Right;
    friend bool operator==(const PlanMove&, const PlanMove&) = default;
};

// The work a planner may do, counted in moments looked at, and when it must stop regardless.
class WorkMeter {
public:
    WorkMeter(std::uint64_t limit, std::stop_token stop,
              std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    // One more moment looked at; false once the work is spent or the search is told to stop.
    bool take();
    std::uint64_t used() const { return used_; }
    bool spent() const { return used_ >= limit_; }
    // Stopped by the token or the clock: the answer then depends on more than the work.
    bool interrupted() const { return interrupted_; }

private:
    std::uint64_t limit_ = 0;
    std::uint64_t used_ = 0;
    std::stop_token stop_;
    std::chrono::steady_clock::time_point deadline_;
    bool interrupted_ = false;
};

class Goal {
public:
    static constexpr std::uint32_t Never = 0xFFFFFFFF;
    virtual ~Goal() = default;
    // Ticks still needed from the moment, `ticks` after the search began, at
    // least as a rule; Never when it cannot lead to the goal.
    virtual std::uint32_t estimate(const Moment& moment, std::uint32_t ticks) = 0;
    virtual bool met(const Moment& moment) = 0;
    // Once met: the moves that finish the goal from there, added to `moves`,
    // and the moment after them; true when they win the game.
    virtual bool finish(std::vector<PlanMove>&, Moment&) { return false; }
    // Among moments of equal ticks and estimate, smaller first.
    virtual std::uint32_t leaning(const Moment&) { return 0; }
};

class GoalSearch {
public:
    // The moments it keeps are packed by `layout`, their situations numbered in `situations`.
    GoalSearch(PhaseStepper& stepper, const PackedLayout& layout, SituationBook& situations, WorkMeter& meter);

    enum class End { Met, Won, Failed, Stopped };
    struct Found {
        End end = End::Failed;
        std::vector<PlanMove> moves;  // from the moment searched from
        Moment moment;                // after the last move
    };
    // At most `mostMoments` moments looked at.
    Found run(const Moment& from, Goal& goal, std::uint32_t mostMoments);

    // The moves that lead on from a moment: no turn, then the two turns.
    static std::array<std::uint8_t, 3> headingsFrom(std::uint8_t heading);

private:
    struct Node {
        std::uint32_t parent;
        PlanMove move;
        std::uint32_t ticks;
    };
    struct Waiting {
        std::uint32_t total, estimate, leaning, order, node;
        bool operator>(const Waiting& other) const;
    };
    std::uint64_t keyOf(const Moment& moment) const;
    std::vector<PlanMove> movesTo(std::uint32_t node, PlanMove last) const;
    // Packs the moment as the search's newest node.
    void keep(const Moment& moment);

    PhaseStepper& stepper_;
    const PackedLayout& layout_;
    SituationBook& situations_;
    WorkMeter& meter_;
    std::vector<std::uint8_t> packed_;
    std::vector<Node> nodes_;
    std::unordered_map<std::uint64_t, std::uint32_t> seen_;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> open_;
    Moment current_;
    Moment next_;
};

}  // namespace kiemurala::fast
