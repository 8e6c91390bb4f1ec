/*
 * Gives the search two answers about a moment for each goal: an estimate of the movement ticks
 * still needed, Never where it sees no way, and whether the goal is met. PlanContext supplies
 * walls, walks and the room check; WayThere turns them into a distance that allows for bricks
 * about to be shattered. Before a goal counts as met the room check has to pass, except where the
 * walk round a man wins outright. ManGoal carries that walk from met over to finish, so finish has
 * to follow the met that succeeded.
 */
#include "solve/PlanGoals.h"

#include <algorithm>

namespace kiemurala::fast {

namespace {

// Steps of a walk round a man after the head has reached one of his neighbour cells.
constexpr std::uint32_t StepsRound = 7;

}  // namespace

// room_ is built from walks_, so walks_ has to stay declared before it in the class.
PlanContext::PlanContext(const Board& board, const ShotBook& book, std::uint32_t intervalMilliseconds)
    : board_(board), fate_(board, book, intervalMilliseconds), walks_(board), room_(walks_) {}

// With length 20, growth 10 and win length 25 the worm needs 5 cells, the segments it still lacks;
// with win length 40 it needs all 30. A worm already at the win length comes to zero or less,
// clamped to 0, which atLeast accepts at once.
bool PlanContext::roomy(const Moment& moment) {
    const auto length = static_cast<std::int64_t>(moment.worm.body.size());
    const std::int64_t eventual = length + moment.worm.growth;
    const std::int64_t win = board_.winLength();
    const std::int64_t enough = eventual >= win ? win - length : eventual;
    return room_.atLeast(moment, wallsOf(moment), static_cast<std::size_t>(std::max<std::int64_t>(enough, 0)));
}

// Holds pointers to the fields the walks return, so those must stay valid as long as this object
// is used. When both sets of walls give the same field there is no brick to wait for, and doomed_
// stays empty.
WayThere::WayThere(PlanContext& context, const Moment& from, const std::vector<Cell>& goals) {
    const Walls walls = context.wallsOf(from);
    const std::vector<std::uint64_t>& standing = context.fate().standing(from.shots);
    open_ = &context.walks().to(goals, walls);
    closed_ = &context.walks().to(goals, {standing.data(), walls.food});
    if (open_ == closed_) return;
    const std::vector<std::uint16_t>& gone = context.fate().goneAfter(from.shots);
    for (std::size_t brick = 0; brick < gone.size(); ++brick) {
        const Cell cell = context.board().brickCell(brick);
        // A brick is worth waiting for only if it has a tick at which it goes and its cell has a
        // way on to a goal.
        if (gone[brick] == 0 || gone[brick] == BrickFate::Lasting || (*open_)[cell] == FieldWalks::Far) continue;
        doomed_.push_back({cell, gone[brick], &context.walks().to({cell}, walls)});
    }
}

// The head enters a doomed brick's cell at the later of its arrival and the brick's end. At tick
// 3, with a brick gone at 10, 4 steps away and 5 from the goal, that makes max(4, 7) + 5 = 12,
// which beats a closed way of 20.
std::uint32_t WayThere::from(Cell head, std::uint32_t ticks) const {
    const std::uint32_t open = (*open_)[head], closed = (*closed_)[head];
    if (open == closed || open == FieldWalks::Far) return open;
    // Past a brick only once it is gone; or round every such brick.
    std::uint32_t best = closed;
    for (const Doomed& brick : doomed_) {
        const std::uint32_t there = (*brick.walk)[head];
        if (there == FieldWalks::Far) continue;
        const std::uint32_t wait = brick.gone > ticks ? brick.gone - ticks : 0;
        best = std::min(best, std::max(there, wait) + (*open_)[brick.cell]);
    }
    return best;
}

std::uint32_t FoodGoal::estimate(const Moment& moment, std::uint32_t ticks) {
    // Eaten, but not met: the worm had no room there.
    if (!testBit(moment.food.data(), food_)) return Never;
    const std::uint32_t walk = way_.from(moment.worm.body.front(), ticks);
    return walk == FieldWalks::Far ? Never : walk;
}

bool FoodGoal::met(const Moment& moment) {
    return !testBit(moment.food.data(), food_) && context_.roomy(moment);
}

ManGoal::ManGoal(PlanContext& context, PhaseStepper& walker, WorkMeter& meter, std::size_t man, const Moment& from,
                 const WayThere& way)
    : context_(context), walker_(walker), meter_(meter), man_(man), way_(way) {
    const Board& board = context.board();
    const Cell centre = board.food()[man].cell;
    const int column = columnOf(centre), row = rowOf(centre);
    // Clockwise from the top left.
    const int columns[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, rows[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    // Consecutive entries are side by side on the field, the last next to the first, so met can
    // walk the ring by index alone.
    for (std::size_t k = 0; k < 8; ++k) round_[k] = cellAt(column + columns[k], row + rows[k]);
    // The slowest brick decides, since the body has to cover the whole ring.
    const std::vector<std::uint16_t>& gone = context.fate().goneAfter(from.shots);
    for (const Cell cell : round_)
        if (const int brick = board.brickAt(cell); brick >= 0)
            bricksGone_ = std::max<std::uint32_t>(bricksGone_, gone[static_cast<std::size_t>(brick)]);
}

// With the last brick gone at tick 20 and now tick 5, the walk round can end no sooner than the
// brick does, so reaching the ring before 20 - 5 - 7 = 8 more ticks gains nothing. Comparing
// before subtracting keeps the unsigned wait from wrapping.
std::uint32_t ManGoal::estimate(const Moment& moment, std::uint32_t ticks) {
    if (!testBit(moment.food.data(), man_)) return Never;
    const std::uint32_t walk = way_.from(moment.worm.body.front(), ticks);
    if (walk == FieldWalks::Far) return Never;
    // His cells are walked round at most seven steps after the first is reached.
    const std::uint32_t wait = bricksGone_ > ticks + StepsRound ? bricksGone_ - ticks - StepsRound : 0;
    return std::max(walk, wait);
}

// Tries the walk with real steps, clockwise and then the other way, and leaves the successful one
// in walked_, end_ and won_. Another call overwrites them.
bool ManGoal::met(const Moment& moment) {
    const std::vector<Cell>& body = moment.worm.body;
    const auto at = static_cast<std::size_t>(std::find(round_.begin(), round_.end(), body.front()) - round_.begin());
    if (at == round_.size()) return false;
    for (const std::size_t turn : {std::size_t{1}, std::size_t{7}}) {
        // Round him this way, until he is eaten: seven steps at most.
        walked_.clear();
        won_ = false;
        const Moment* from = &moment;
        std::size_t k = at;
        bool eaten = false;
        for (std::uint32_t steps = 0; steps < StepsRound && !eaten; ++steps) {
            const Cell head = from->worm.body.front();
            // Adding 7 modulo 8 is one step back: from index 0 to 7, then 6.
            k = (k + turn) % 8;
            std::uint8_t heading = 0;
            while (heading < 4 && stepFrom(head, heading) != round_[k]) ++heading;
            // This way round ends if the next cell is no neighbour, lies straight behind the head,
            // or the meter grants no more work.
            if (heading == 4 || heading == opposite(from->worm.heading) || !meter_.take()) break;
            walker_.set(*from);
            const PhaseStepper::Result result = walker_.step(0, heading, step_);
            if (result == PhaseStepper::Result::Died || result == PhaseStepper::Result::Unheld) break;
            walked_.push_back({0, heading});
            // The stepper writes to step_ because from may already point at end_, the moment it is
            // stepping from.
            end_ = step_;
            from = &end_;
            won_ = result == PhaseStepper::Result::Won;
            eaten = won_ || !testBit(end_.food.data(), man_);
        }
        if (eaten && (won_ || context_.roomy(end_))) return true;
    }
    return false;
}

// Appends the walk that met found and moves the moment to its end; the result tells whether the
// walk already won.
bool ManGoal::finish(std::vector<PlanMove>& moves, Moment& moment) {
    moves.insert(moves.end(), walked_.begin(), walked_.end());
    moment = end_;
    return won_;
}

// Since the target lies in one direction from a cell in line with it, a firing cell gets just one
// shot direction.
FiringLines firingLinesTo(PlanContext& context, const Walls& walls, int brick) {
    FiringLines lines;
    const Board& board = context.board();
    const Cell target = board.brickCell(static_cast<std::size_t>(brick));
    const FieldWalks& walks = context.walks();
    for (std::uint8_t shot = 0; shot < 4; ++shot) {
        // The cells back from the brick, against the shot: the fireball starts on
        // the cell past the tail and is tested only from the one after it on.
        std::vector<Cell> back;
        for (Cell at = stepFrom(target, opposite(shot)); at != NoCell && onField(at);
             at = stepFrom(at, opposite(shot)))
            back.push_back(at);
        // For a brick at column 10 shot at from the left, back holds columns 9, 8, 7 and so on.
        // The nearest firing cell is 8, with the head leaving through 7; from 9 the fireball would
        // start on the brick itself, where it is not tested.
        for (std::size_t k = 2; k < back.size(); ++k) {
            // back[k - 3] is the last cell the fireball is tested on before the brick's.
            if (k >= 3 && board.block(back[k - 3])) break;
            const Cell firing = back[k - 1], before = back[k];
            // A wall here rules out this cell alone, while a block in the fireball's path ends the
            // whole line.
            if (walks.wall(firing, walls) || walks.wall(before, walls)) continue;
            lines.direction[firing] = shot;
            lines.cells.push_back(firing);
        }
    }
    return lines;
}

// The extra tick is the step off the firing cell that met asks for.
std::uint32_t FiringGoal::estimate(const Moment& moment, std::uint32_t) {
    const std::uint16_t walk = walk_[moment.worm.body.front()];
    return walk == FieldWalks::Far ? Never : walk + 1u;
}

// Needs a body of two segments or more. None is tested first, as it is no direction to take the
// opposite of.
bool FiringGoal::met(const Moment& moment) {
    const std::vector<Cell>& body = moment.worm.body;
    const std::uint8_t shot = lines_.direction[body[1]];
    return shot != FiringLines::None && body[0] == stepFrom(body[1], opposite(shot)) && context_.roomy(moment);
}

// The tail reaches segment j's cell after one tick for each segment behind it, plus one for each
// growth tick it waits: length 10, j = 4 and growth 2 give 5 + 2 = 7. Without the two cells in
// this order in the body, waiting cannot bring the tail into place.
std::uint32_t TailGoal::estimate(const Moment& moment, std::uint32_t) {
    const std::vector<Cell>& body = moment.worm.body;
    for (std::size_t j = 1; j < body.size(); ++j)
        if (body[j] == firing_ && body[j - 1] == before_)
            return static_cast<std::uint32_t>(body.size() - 1 - j) + static_cast<std::uint32_t>(moment.worm.growth);
    return Never;
}

bool TailGoal::met(const Moment& moment) {
    const std::vector<Cell>& body = moment.worm.body;
    return body.back() == firing_ && body[body.size() - 2] == before_ && context_.roomy(moment);
}

std::uint32_t TailGoal::leaning(const Moment& moment) {
    return lean_ != nullptr ? (*lean_)[moment.worm.body.front()] : 0;
}

// Counts one tick for each segment lacking, and at least 1 because this goal is not met by any
// moment.
std::uint32_t WinGoal::estimate(const Moment& moment, std::uint32_t) {
    return static_cast<std::uint32_t>(
        std::max<std::int64_t>(winLength_ - static_cast<std::int64_t>(moment.worm.body.size()), 1));
}

}  // namespace kiemurala::fast
