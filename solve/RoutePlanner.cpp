#include "solve/RoutePlanner.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/Kind.h"
#include "solve/GoalSearch.h"
#include "solve/PhaseStepper.h"
#include "solve/PlanGoals.h"
#include "solve/SituationBook.h"

namespace kiemurala::fast {
namespace {

// Situation numbers take this many bits in a packed moment, all a number has:
// the planner's searches are small, and never need to widen them.
constexpr int SituationBits = 32;
// Bricks an errand may shoot before its food: on the way, or round a man.
constexpr int MostShotsAtOnce = 4;
// Ticks a brick in the way is guessed to cost, on top of the worm's length:
// the tail must come round to a line with it.
constexpr std::uint32_t BrickDetour = 10;
// A room behind bricks counts as a pocket while it has fewer cells than twice
// the win length and this many.
constexpr std::size_t PocketSlack = 10;

Route routeOf(const std::vector<PlanMove>& moves, std::uint8_t heading) {
    Route route;
    for (std::size_t tick = 0; tick < moves.size(); ++tick) {
        for (int i = 0; i < moves[tick].fires; ++i) route.add(static_cast<std::int64_t>(tick), '0');
        if (moves[tick].heading != heading) route.add(static_cast<std::int64_t>(tick), HeadingKey[moves[tick].heading]);
        heading = moves[tick].heading;
    }
    return route;
}

// What is still ahead of a moment: the food and men worth going for next,
// and what the food in pockets behind bricks that the win needs will cost.
struct Outlook {
    bool hopeless = false;
    std::uint32_t owed = 0;  // ticks, at a guess, for the pockets still to be entered
    std::uint32_t rest = 0;  // ticks, at a guess, to eat enough to win, the nearest food next each time
    std::vector<std::size_t> choices;
};

struct Plan {
    Moment moment;
    std::vector<PlanMove> moves;  // from the start
    Outlook outlook;
};

// What an errand came to.
struct Errand {
    enum class End { Failed, Done, Won };
    End end = End::Failed;
    Moment moment;
    std::vector<PlanMove> moves;
};

class Planner {
public:
    Planner(const Board& board, std::uint32_t interval, const PlannerBudget& budget,
            const std::function<Moment(ShotBook&)>& start)
        : board_(board),
          budget_(budget),
          book_(board.brickCount()),
          stepper_(board, interval, book_),
          walker_(board, interval, book_),
          context_(board, book_, interval),
          meter_(budget.work, budget.stop, budget.deadline),
          start_(start ? start(book_) : momentAtStart(board)),
          situations_(board.winLength(), board.food().size()),
          layout_(std::max<std::size_t>(start_.worm.body.size(), static_cast<std::size_t>(board.winLength())),
                  SituationBits),
          search_(stepper_, layout_, situations_, meter_) {}

    PlannedRoute run();

private:
    std::int64_t eventual(const Moment& moment) const {
        return static_cast<std::int64_t>(moment.worm.body.size()) + moment.worm.growth;
    }
    bool done() const { return meter_.spent() || meter_.interrupted(); }

    Outlook outlook(const Moment& moment);
    std::uint32_t restOfWay(const Moment& moment, const std::vector<std::pair<std::uint32_t, std::size_t>>& first);
    void measureBetween();
    Errand eat(const Moment& from, std::size_t food);
    Errand shoot(const Moment& from, int brick, const std::vector<std::uint16_t>* purpose);
    Errand search(const Moment& from, Goal& goal);
    void consider(const std::vector<PlanMove>& moves);

    const Board& board_;
    PlannerBudget budget_;
    ShotBook book_;
    PhaseStepper stepper_;
    // Steps a walk round a man while the search's own stepper is set to the moment it came from.
    PhaseStepper walker_;
    PlanContext context_;
    WorkMeter meter_;
    Moment start_;
    SituationBook situations_;
    PackedLayout layout_;
    GoalSearch search_;
    std::optional<std::vector<PlanMove>> best_;
    // Walks from food to food (for a man: to and round him), by food and food.
    std::vector<std::uint32_t> between_;
    // Scratch for the pockets.
    std::vector<std::uint32_t> stamps_ = std::vector<std::uint32_t>(BoardCells, 0);
    std::uint32_t stamp_ = 0;
};

void Planner::consider(const std::vector<PlanMove>& moves) {
    if (!best_ || moves.size() < best_->size()) best_ = moves;
}

Errand Planner::search(const Moment& from, Goal& goal) {
    Errand errand;
    GoalSearch::Found found = search_.run(from, goal, budget_.errandWork);
    if (found.end == GoalSearch::End::Met || found.end == GoalSearch::End::Won) {
        errand.end = found.end == GoalSearch::End::Won ? Errand::End::Won : Errand::End::Done;
        errand.moment = std::move(found.moment);
        errand.moves = std::move(found.moves);
    }
    return errand;
}

Errand Planner::shoot(const Moment& from, int brick, const std::vector<std::uint16_t>* purpose) {
    Errand errand;
    const Walls walls = context_.wallsOf(from);
    const FiringLines lines = firingLinesTo(context_, walls, brick);
    if (lines.cells.empty()) return errand;
    // The head through a firing cell, away from the brick.
    FiringGoal firing(context_, lines, context_.walks().to(lines.cells, walls));
    Errand lined = search(from, firing);
    if (lined.end != Errand::End::Done) return lined;
    const Cell cell = lined.moment.worm.body[1];
    const std::uint8_t shot = lines.direction[cell];
    // Then on until the tail lies there.
    Errand waited;
    TailGoal tail(context_, cell, shot, purpose);
    if (tail.estimate(lined.moment, 0) == 0) {
        waited.end = Errand::End::Done;
        waited.moment = lined.moment;
    } else {
        waited = search(lined.moment, tail);
    }
    if (waited.end == Errand::End::Won) {
        lined.moves.insert(lined.moves.end(), waited.moves.begin(), waited.moves.end());
        waited.moves = std::move(lined.moves);
        return waited;
    }
    if (waited.end != Errand::End::Done) return errand;
    // One fire key for each brick that stands before it on the line, at some class, and one for it.
    const std::vector<std::uint64_t>& standing = context_.fate().standing(waited.moment.shots);
    int fires = 1;
    const Cell target = board_.brickCell(static_cast<std::size_t>(brick));
    for (Cell at = stepFrom(stepFrom(cell, shot), shot); at != NoCell && at != target; at = stepFrom(at, shot)) {
        const int other = board_.brickAt(at);
        if (other >= 0 && testBit(standing.data(), static_cast<std::size_t>(other))) ++fires;
    }
    if (fires > PhaseStepper::MostFires) return errand;
    stepper_.set(waited.moment);
    std::array<std::uint8_t, 3> headings = GoalSearch::headingsFrom(waited.moment.worm.heading);
    if (purpose != nullptr) {
        // Towards what the shot is for, first.
        std::stable_sort(headings.begin(), headings.end(), [&](std::uint8_t a, std::uint8_t b) {
            const Cell at = stepFrom(waited.moment.worm.body.front(), a);
            const Cell bt = stepFrom(waited.moment.worm.body.front(), b);
            return (at == NoCell ? FieldWalks::Far : (*purpose)[at]) < (bt == NoCell ? FieldWalks::Far : (*purpose)[bt]);
        });
    }
    Moment next;
    for (const std::uint8_t heading : headings) {
        if (!meter_.take()) return errand;
        const PhaseStepper::Result result = stepper_.step(fires, heading, next);
        if (result == PhaseStepper::Result::Died || result == PhaseStepper::Result::Unheld) continue;
        if (result == PhaseStepper::Result::Alive &&
            (testBit(context_.fate().lasting(next.shots).data(), static_cast<std::size_t>(brick)) ||
             !context_.roomy(next)))
            continue;
        errand.end = result == PhaseStepper::Result::Won ? Errand::End::Won : Errand::End::Done;
        errand.moves = std::move(lined.moves);
        errand.moves.insert(errand.moves.end(), waited.moves.begin(), waited.moves.end());
        errand.moves.push_back({static_cast<std::uint8_t>(fires), heading});
        errand.moment = std::move(next);
        return errand;
    }
    return errand;
}

Errand Planner::eat(const Moment& from, std::size_t food) {
    Errand sofar;
    sofar.end = Errand::End::Done;
    sofar.moment = from;
    const bool man = board_.food()[food].kind == Kind::Man;
    std::vector<Cell> goals;
    if (man)
        goals.assign(board_.ringOf(food).begin(), board_.ringOf(food).end());
    else
        goals.push_back(board_.food()[food].cell);
    auto failed = [] { return Errand{}; };
    for (int shots = 0;; ++shots) {
        const Moment& moment = sofar.moment;
        const Walls walls = context_.wallsOf(moment);
        // A brick on a man's neighbour cell must go first, the nearest first.
        int brick = -1;
        if (man) {
            const std::vector<std::uint16_t>& near = context_.walks().to({moment.worm.body.front()}, walls);
            std::uint32_t nearest = FieldWalks::NoWay;
            for (const Cell cell : goals) {
                const int at = board_.brickAt(cell);
                if (at < 0 || !testBit(walls.bricks, static_cast<std::size_t>(at))) continue;
                std::uint32_t walk = FieldWalks::NoWay;
                for (std::uint8_t d = 0; d < 4; ++d) {
                    const Cell beside = stepFrom(cell, d);
                    if (beside != NoCell && near[beside] != FieldWalks::Far)
                        walk = std::min<std::uint32_t>(walk, near[beside]);
                }
                if (brick < 0 || walk < nearest) {
                    brick = at;
                    nearest = walk;
                }
            }
        }
        if (brick < 0) {
            const WayThere way(context_, moment, goals);
            if (way.open()[moment.worm.body.front()] != FieldWalks::Far) {
                Errand last;
                if (man) {
                    ManGoal goal(context_, walker_, meter_, food, moment, way);
                    last = search(moment, goal);
                } else {
                    FoodGoal goal(context_, food, way);
                    last = search(moment, goal);
                }
                if (last.end == Errand::End::Failed) return failed();
                sofar.moves.insert(sofar.moves.end(), last.moves.begin(), last.moves.end());
                sofar.moment = std::move(last.moment);
                sofar.end = last.end;
                return sofar;
            }
        }
        if (shots == MostShotsAtOnce) return failed();
        if (brick < 0) {
            // Walled off: the first brick on the cheapest way through bricks.
            context_.walks().costsFrom(moment.worm.body.front(), walls,
                                       static_cast<std::uint32_t>(moment.worm.body.size()) + BrickDetour);
            const std::optional<int> first = context_.walks().firstBrickOnWay(goals, walls);
            if (!first || *first < 0) return failed();
            brick = *first;
        }
        // Where the shot leads: the food's walk once the brick is gone.
        std::vector<std::uint64_t> without(walls.bricks, walls.bricks + wordsFor(board_.brickCount()));
        clearBit(without.data(), static_cast<std::size_t>(brick));
        const std::vector<std::uint16_t> purpose = context_.walks().to(goals, {without.data(), walls.food});
        Errand shot = shoot(moment, brick, &purpose);
        if (shot.end == Errand::End::Failed) return failed();
        sofar.moves.insert(sofar.moves.end(), shot.moves.begin(), shot.moves.end());
        sofar.moment = std::move(shot.moment);
        if (shot.end == Errand::End::Won) {
            sofar.end = Errand::End::Won;
            return sofar;
        }
    }
}

Outlook Planner::outlook(const Moment& moment) {
    Outlook ahead;
    const Walls walls = context_.wallsOf(moment);
    const auto length = static_cast<std::uint32_t>(moment.worm.body.size());
    const Cell head = moment.worm.body.front();
    const std::vector<std::uint32_t>& cost = context_.walks().costsFrom(head, walls, length + BrickDetour);
    std::vector<std::pair<std::uint32_t, std::size_t>> ranked;
    std::int64_t growthLeft = 0;
    for (std::size_t i = 0; i < board_.food().size(); ++i) {
        if (!testBit(moment.food.data(), i)) continue;
        const Food& food = board_.food()[i];
        std::uint32_t estimate = FieldWalks::NoWay;
        if (food.kind == Kind::Man) {
            bool eatable = true;
            std::uint32_t nearest = FieldWalks::NoWay;
            for (const Cell cell : board_.ringOf(i)) {
                const int item = board_.foodAt(cell);
                // A block or the border beside him, or another man: never, or not yet.
                if (!onField(cell) || board_.block(cell) ||
                    (item >= 0 && board_.food()[static_cast<std::size_t>(item)].kind == Kind::Man &&
                     testBit(moment.food.data(), static_cast<std::size_t>(item))))
                    eatable = false;
                else
                    nearest = std::min(nearest, cost[cell]);
            }
            if (!eatable) continue;
            growthLeft += food.growth;
            // Eight segments round him: the worm must be able to grow so long.
            if (eventual(moment) < 8 || nearest == FieldWalks::NoWay) continue;
            estimate = nearest + 7;
        } else {
            growthLeft += food.growth;
            estimate = cost[food.cell];
        }
        if (estimate != FieldWalks::NoWay) ranked.emplace_back(estimate, i);
    }
    // Too little food left to win: this plan is over.
    const std::int64_t spare = eventual(moment) + growthLeft - board_.winLength();
    if (spare < 0) {
        ahead.hopeless = true;
        return ahead;
    }
    std::sort(ranked.begin(), ranked.end());
    // Pockets: food walled off from the head, in a room too small for a worm
    // much longer than the win needs. One whose food the win cannot do
    // without must be entered while the worm still fits in it.
    const std::size_t most = 2 * static_cast<std::size_t>(board_.winLength()) + PocketSlack;
    std::uint32_t stamp = ++stamp_;
    context_.walks().region(head, walls, most, stamps_, stamp);
    for (const auto& [estimate, first] : ranked) {
        const Food& food = board_.food()[first];
        if (food.kind == Kind::Man || stamps_[food.cell] == stamp || stamps_[food.cell] > stamp) continue;
        const std::uint32_t pocket = ++stamp_;
        const std::size_t size = context_.walks().region(food.cell, walls, most, stamps_, pocket);
        if (size >= most) continue;
        std::int64_t growth = 0;
        for (std::size_t i = 0; i < board_.food().size(); ++i)
            if (testBit(moment.food.data(), i) && stamps_[board_.food()[i].cell] == pocket)
                growth += board_.food()[i].growth;
        if (growth <= spare) continue;
        if (static_cast<std::int64_t>(size) <= eventual(moment)) {
            ahead.hopeless = true;
            return ahead;
        }
        // The ranking is nearest first: this is the pocket's nearest food.
        ahead.owed += estimate;
        ahead.choices.push_back(first);
    }
    ahead.rest = restOfWay(moment, ranked);
    for (std::size_t i = 0; i < ranked.size() && ahead.choices.size() < budget_.choices; ++i)
        if (std::find(ahead.choices.begin(), ahead.choices.end(), ranked[i].second) == ahead.choices.end())
            ahead.choices.push_back(ranked[i].second);
    return ahead;
}

void Planner::measureBetween() {
    // Walks between food as the field lies at the start, for guesses only.
    const std::size_t count = board_.food().size();
    between_.assign(count * count, FieldWalks::NoWay);
    const Walls walls = context_.wallsOf(start_);
    auto placesOf = [&](std::size_t food) {
        return board_.food()[food].kind == Kind::Man
                   ? std::vector<Cell>(board_.ringOf(food).begin(), board_.ringOf(food).end())
                   : std::vector<Cell>{board_.food()[food].cell};
    };
    for (std::size_t to = 0; to < count; ++to) {
        if (!testBit(start_.food.data(), to)) continue;
        const std::vector<std::uint16_t>& walk = context_.walks().to(placesOf(to), walls);
        const std::uint32_t round = board_.food()[to].kind == Kind::Man ? 7 : 0;
        for (std::size_t from = 0; from < count; ++from) {
            std::uint32_t there = FieldWalks::NoWay;
            for (const Cell cell : placesOf(from))
                if (walk[cell] != FieldWalks::Far) there = std::min<std::uint32_t>(there, walk[cell] + round);
            between_[from * count + to] = there;
        }
    }
}

std::uint32_t Planner::restOfWay(const Moment& moment,
                                 const std::vector<std::pair<std::uint32_t, std::size_t>>& first) {
    // The nearest food each time, until the growth is enough: from the head by
    // `first`, then between food by the walks measured at the start.
    std::int64_t need = board_.winLength() - eventual(moment);
    if (need <= 0 || first.empty()) return 0;
    const std::size_t count = board_.food().size();
    std::vector<std::size_t> left;
    for (const auto& [estimate, food] : first) left.push_back(food);
    std::uint32_t total = first.front().first;
    std::size_t at = first.front().second;
    std::int64_t grown = eventual(moment);
    for (;;) {
        need -= board_.food()[at].growth;
        grown += board_.food()[at].growth;
        left.erase(std::find(left.begin(), left.end(), at));
        if (need <= 0 || left.empty()) break;
        std::uint32_t nearest = FieldWalks::NoWay;
        std::size_t next = at;
        for (const std::size_t food : left) {
            if (board_.food()[food].kind == Kind::Man && grown < 8) continue;
            if (between_[at * count + food] < nearest) {
                nearest = between_[at * count + food];
                next = food;
            }
        }
        if (next == at) break;
        total += nearest;
        at = next;
    }
    return total;
}

PlannedRoute Planner::run() {
    PlannedRoute answer;
    const std::int64_t win = board_.winLength();
    measureBetween();
    std::vector<std::vector<Plan>> layers(static_cast<std::size_t>(win) + 1);
    auto layerOf = [&](const Moment& moment) {
        return static_cast<std::size_t>(std::clamp<std::int64_t>(eventual(moment), 0, win));
    };
    if (layerOf(start_) < static_cast<std::size_t>(win)) {
        Outlook ahead = outlook(start_);
        if (!ahead.hopeless) layers[layerOf(start_)].push_back({start_, {}, std::move(ahead)});
    } else {
        layers[layerOf(start_)].push_back({start_, {}, {}});
    }
    std::vector<std::uint8_t> packed(layout_.paddedBytes());
    // The fewest ticks first; of two plans at the same moment, the first.
    auto keepBest = [&](std::vector<Plan>& layer, auto ticksOf) {
        std::stable_sort(layer.begin(), layer.end(),
                         [&](const Plan& a, const Plan& b) { return ticksOf(a) < ticksOf(b); });
        std::vector<Plan> kept;
        std::vector<std::vector<std::uint8_t>> keys;
        for (Plan& plan : layer) {
            if (kept.size() >= budget_.beam) break;
            const std::uint32_t situation = situations_.number(plan.moment.worm.body.size(), plan.moment.worm.growth,
                                                               plan.moment.shots, plan.moment.food.data());
            layout_.pack(plan.moment, situation, packed.data());
            std::vector<std::uint8_t> key(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(layout_.bytes()));
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
            keys.push_back(std::move(key));
            kept.push_back(std::move(plan));
        }
        layer = std::move(kept);
    };
    auto ticksToWin = [&](const Plan& plan) {
        return plan.moves.size() + static_cast<std::size_t>(
                                       std::max<std::int64_t>(win - static_cast<std::int64_t>(plan.moment.worm.body.size()), 0));
    };

    for (std::size_t grown = layerOf(start_); grown < layers.size() && !done(); ++grown) {
        std::vector<Plan>& layer = layers[grown];
        if (grown == layers.size() - 1) {
            // Growth enough: live until the win.
            keepBest(layer, ticksToWin);
            for (const Plan& plan : layer) {
                if (done() || (best_ && ticksToWin(plan) >= best_->size())) break;
                WinGoal goal(static_cast<std::int32_t>(win));
                const Errand last = search(plan.moment, goal);
                if (last.end != Errand::End::Won) continue;
                std::vector<PlanMove> moves = plan.moves;
                moves.insert(moves.end(), last.moves.begin(), last.moves.end());
                consider(moves);
            }
            break;
        }
        // Ticks played and owed, and half the guess at the rest: going to the
        // nearest food each time overstates what a plan still needs.
        keepBest(layer, [](const Plan& plan) {
            return 2 * (plan.moves.size() + plan.outlook.owed) + plan.outlook.rest;
        });
        for (const Plan& plan : layer) {
            if (done()) break;
            if (best_ && ticksToWin(plan) >= best_->size()) continue;
            context_.walks().forgetIfMany();
            for (const std::size_t food : plan.outlook.choices) {
                if (done()) break;
                Errand errand = eat(plan.moment, food);
                if (errand.end == Errand::End::Failed) continue;
                std::vector<PlanMove> moves = plan.moves;
                moves.insert(moves.end(), errand.moves.begin(), errand.moves.end());
                if (errand.end == Errand::End::Won) {
                    consider(moves);
                    continue;
                }
                const std::size_t to = std::max(layerOf(errand.moment), grown + 1);
                Outlook ahead;
                if (to < static_cast<std::size_t>(win)) {
                    ahead = outlook(errand.moment);
                    if (ahead.hopeless) continue;
                }
                layers[to].push_back({std::move(errand.moment), std::move(moves), std::move(ahead)});
            }
        }
        layer.clear();
        layer.shrink_to_fit();
    }
    answer.work = meter_.used();
    answer.interrupted = meter_.interrupted();
    if (best_) {
        answer.found = true;
        answer.route = routeOf(*best_, start_.worm.heading);
        answer.ticks = static_cast<std::int64_t>(best_->size());
    }
    return answer;
}

}  // namespace

PlannedRoute planRoute(const Board& board, std::uint32_t intervalMilliseconds, const PlannerBudget& budget,
                       const std::function<Moment(ShotBook& book)>& start) {
    return Planner(board, intervalMilliseconds, budget, start).run();
}

}  // namespace kiemurala::fast
