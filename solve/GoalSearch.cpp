/*
 * A best-first search that spreads moments from a start until one meets the goal or wins. Each
 * node lives in two parallel stores, its parent and move in nodes_ and its packed moment in
 * packed_, under one index that the open queue and seen_ also use. A popped node is unpacked,
 * stepped along three headings, and its new children are stored and queued. WorkMeter counts the
 * pops and may be shared by several runs, since run clears its own stores but not the meter.
 */
#include "solve/GoalSearch.h"

#include <algorithm>
#include <tuple>

#include "solve/HashMix.h"

namespace kiemurala::fast {

namespace {

// How often the token and the clock are asked.
constexpr std::uint64_t AskEvery = 256;

}  // namespace

WorkMeter::WorkMeter(std::uint64_t limit, std::stop_token stop, std::chrono::steady_clock::time_point deadline)
    : limit_(limit), stop_(std::move(stop)), deadline_(deadline) {}

bool WorkMeter::take() {
    if (interrupted_ || used_ >= limit_) return false;
    // Asked when used_ is 0, 256, 512 and so on, so a stop may be noticed late; the flag then
    // keeps every later call false.
    if (used_ % AskEvery == 0 &&
        (stop_.stop_requested() || std::chrono::steady_clock::now() >= deadline_)) {
        interrupted_ = true;
        return false;
    }
    ++used_;
    return true;
}

bool GoalSearch::Waiting::operator>(const Waiting& other) const {
    // Reversed for a queue that pops the smallest. At equal totals the smaller estimate, so the
    // deeper moment, goes first; order is unique within a run and settles the last ties.
    return std::tie(total, estimate, leaning, order) > std::tie(other.total, other.estimate, other.leaning, other.order);
}

GoalSearch::GoalSearch(PhaseStepper& stepper, const PackedLayout& layout, SituationBook& situations,
                       WorkMeter& meter)
    : stepper_(stepper), layout_(layout), situations_(situations), meter_(meter) {}

std::array<std::uint8_t, 3> GoalSearch::headingsFrom(std::uint8_t heading) {
    return heading == Right || heading == Left ? std::array<std::uint8_t, 3>{heading, Down, Up}
                                               : std::array<std::uint8_t, 3>{heading, Left, Right};
}

std::uint64_t GoalSearch::keyOf(const Moment& moment) const {
    const std::vector<Cell>& body = moment.worm.body;
    std::uint64_t h = mixInto(body.front(), body.size() > 1 ? body[1] : NoCell);
    h = mixInto(h, body.size());
    h = mixInto(h, static_cast<std::uint64_t>(moment.worm.growth));
    h = mixInto(h, moment.shots);
    for (const std::uint64_t word : moment.food) h = mixInto(h, word);
    return h;
}

// Node n is read back at n * width, so this must run once for each node, in the order of nodes_.
void GoalSearch::keep(const Moment& moment) {
    // Each node takes the padded width: a pack writes it, and an unpack may read it.
    const std::size_t width = layout_.paddedBytes();
    packed_.resize(packed_.size() + width);
    const std::uint32_t situation =
        situations_.number(moment.worm.body.size(), moment.worm.growth, moment.shots, moment.food.data());
    layout_.pack(moment, situation, packed_.data() + packed_.size() - width);
}

std::vector<PlanMove> GoalSearch::movesTo(std::uint32_t node, PlanMove last) const {
    std::vector<PlanMove> moves{last};
    // The root is its own parent, which ends the walk before its empty move is added.
    for (std::uint32_t at = node; nodes_[at].parent != at; at = nodes_[at].parent) moves.push_back(nodes_[at].move);
    std::reverse(moves.begin(), moves.end());
    return moves;
}

GoalSearch::Found GoalSearch::run(const Moment& from, Goal& goal, std::uint32_t mostMoments) {
    Found found;
    const std::size_t width = layout_.paddedBytes();
    packed_.clear();
    nodes_.clear();
    seen_.clear();
    open_ = {};
    const std::uint32_t first = goal.estimate(from, 0);
    if (first == Goal::Never) return found;
    keep(from);
    nodes_.push_back({0, {}, 0});
    seen_.emplace(keyOf(from), 0);
    std::uint32_t order = 0;
    open_.push({first, first, goal.leaning(from), order++, 0});
    std::uint32_t looked = 0;
    while (!open_.empty()) {
        const Waiting entry = open_.top();
        open_.pop();
        // Tested before the meter, so a run that reaches its own cap takes no further work from
        // it.
        if (looked++ >= mostMoments) return found;
        if (!meter_.take()) {
            found.end = meter_.interrupted() ? End::Stopped : End::Failed;
            return found;
        }
        // A copy, because the push_back below may move the nodes.
        const Node node = nodes_[entry.node];
        layout_.unpack(packed_.data() + static_cast<std::size_t>(entry.node) * width, situations_, current_);
        stepper_.set(current_);
        for (const std::uint8_t heading : headingsFrom(current_.worm.heading)) {
            const PhaseStepper::Result result = stepper_.step(0, heading, next_);
            if (result == PhaseStepper::Result::Died || result == PhaseStepper::Result::Unheld) continue;
            // Tested on children as they are made, never on the start, so a success holds at least
            // one move.
            if (result == PhaseStepper::Result::Won || goal.met(next_)) {
                found.end = result == PhaseStepper::Result::Won ? End::Won : End::Met;
                found.moves = movesTo(entry.node, {0, heading});
                found.moment = next_;
                if (found.end == End::Met && goal.finish(found.moves, found.moment)) found.end = End::Won;
                return found;
            }
            const std::uint32_t estimate = goal.estimate(next_, node.ticks + 1);
            if (estimate == Goal::Never) continue;
            // The size is the index the child is about to get, so this must come before push_back.
            // The first arrival keeps the key, even if a later one took fewer ticks.
            const auto [at, isNew] = seen_.try_emplace(keyOf(next_), static_cast<std::uint32_t>(nodes_.size()));
            if (!isNew) continue;
            nodes_.push_back({entry.node, {0, heading}, node.ticks + 1});
            keep(next_);
            // From a node at 4 ticks, a child with estimate 3 waits at total 4 + 1 + 3 = 8.
            open_.push({node.ticks + 1 + estimate, estimate, goal.leaning(next_), order++, at->second});
        }
    }
    return found;
}

}  // namespace kiemurala::fast
