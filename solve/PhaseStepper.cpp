/*
 * Plays one movement tick from a moment, with its shots followed for every class of the tick
 * pattern at once. set comes first and readies the body marks, the bricks that stand in at least
 * one class and the ball a shot would launch. step then lets fire work out the shots and bricks
 * after the tick, move judges the worm's step, and fill writes the new moment. set keeps only a
 * pointer, so its moment must live and stay unchanged while steps are taken from it.
 */
#include "solve/PhaseStepper.h"

#include <algorithm>

namespace kiemurala::fast {

PhaseStepper::PhaseStepper(const Board& board, std::uint32_t intervalMilliseconds, ShotBook& book)
    : board_(board), book_(book), pattern_(intervalMilliseconds), lines_(board) {}

std::size_t PhaseStepper::standingAhead(const Fireball& ball, const std::vector<std::uint64_t>& bricks) const {
    std::size_t count = 0;
    for (const std::uint16_t brick : lines_.ahead(ball.cell, ball.direction)) count += testBit(bricks.data(), brick) ? 1 : 0;
    return count;
}

void PhaseStepper::set(const Moment& moment) {
    moment_ = &moment;
    marks_.mark(moment.worm.body);
    // Without bricks the shot fields keep what an earlier moment left there, which is why volley
    // and fire make the same test before they use them.
    if (board_.brickCount() == 0) return;
    const std::span<const std::uint32_t> entries = book_.entries(moment.shots);
    // Copied, so that fire reads a list of its own while it adds entries to the book.
    entries_.assign(entries.begin(), entries.end());
    standing_.assign(wordsFor(board_.brickCount()), 0);
    flying_ = false;
    for (const std::uint32_t entry : entries_) {
        const ShotsView shots = book_.entry(entry);
        for (std::size_t w = 0; w < standing_.size(); ++w) standing_[w] |= shots.bricks[w];
        flying_ = flying_ || !shots.fireballs.empty();
    }
    launch_ = launchedFrom(moment.worm.body);
}

int PhaseStepper::volley(bool& capped) const {
    capped = false;
    if (board_.brickCount() == 0) return 0;
    // A brick counts if it stands in any class, so this is the largest number that some class
    // could need, not the number for each.
    const std::size_t count = standingAhead(launch_, standing_);
    if (count > MostFires) {
        capped = true;
        return MostFires;
    }
    return static_cast<int>(count);
}

std::uint32_t PhaseStepper::stepShots(std::uint32_t entry, int fires, std::int64_t ticks) {
    book_.copyEntry(entry, flown_);
    for (int i = 0; i < fires; ++i) flown_.fireballs.push_back(launch_);
    for (std::int64_t t = 0; t < ticks && !flown_.fireballs.empty(); ++t)
        fireballTick(board_, flown_.fireballs, flown_.bricks.data());
    // A fireball with no standing brick ahead can never change anything again.
    std::erase_if(flown_.fireballs, [&](const Fireball& ball) { return standingAhead(ball, flown_.bricks) == 0; });
    return book_.numberOfEntry(flown_);
}

void PhaseStepper::fire(int fires) {
    const Moment& moment = *moment_;
    shots_ = 0;
    bricks_ = nullptr;
    if (board_.brickCount() == 0) return;
    const std::size_t classes = pattern_.classes();
    const bool uniform = entries_.size() == 1;
    nextEntries_.resize(classes);
    if (fires == 0 && !flying_) {
        // Nothing flies: at each class the bricks stand as they do, a class further on.
        bricks_ = standing_.data();
        if (uniform) {
            shots_ = moment.shots;
        } else {
            // A movement tick takes class r to pattern_.next(r), so its entry moves there even
            // though no brick or ball has changed.
            for (std::size_t r = 0; r < classes; ++r) nextEntries_[pattern_.next(r)] = entries_[r];
            shots_ = book_.number(nextEntries_);
        }
        return;
    }
    stepped_.clear();
    after_.assign(standing_.size(), 0);
    for (std::size_t r = 0; r < classes; ++r) {
        const std::uint32_t entry = uniform ? entries_[0] : entries_[r];
        const std::int64_t ticks = pattern_.fireballTicksInWindow(r);
        // The outcome depends only on the entry and the tick count, as `fires` is the same for all
        // classes. Two classes with the same entry and 3 ticks are thus flown once, and their
        // bricks need adding to after_ only once.
        auto found = std::find_if(stepped_.begin(), stepped_.end(),
                                  [&](const Stepped& s) { return s.entry == entry && s.ticks == ticks; });
        if (found == stepped_.end()) {
            stepped_.push_back({entry, ticks, stepShots(entry, fires, ticks)});
            found = stepped_.end() - 1;
            const ShotsView after = book_.entry(found->result);
            for (std::size_t w = 0; w < after_.size(); ++w) after_[w] |= after.bricks[w];
        }
        nextEntries_[pattern_.next(r)] = found->result;
    }
    bricks_ = after_.data();
    // One entry stands for all classes when they agree. This is the form that `uniform` tests for,
    // and it keeps the same shots from being numbered both as a short and as a full list.
    if (std::all_of(nextEntries_.begin(), nextEntries_.end(),
                    [&](std::uint32_t e) { return e == nextEntries_.front(); }))
        nextEntries_.resize(1);
    shots_ = book_.number(nextEntries_);
}

// `next` must not be the moment given to set, because its body is overwritten while the old one is
// still being read. From 4 segments, the new head is followed by the old first 3, or by all 4 if
// the worm grew.
void PhaseStepper::fill(const TickResult& tick, std::uint8_t heading, std::uint32_t shots, Moment& next) const {
    const Moment& moment = *moment_;
    next.worm.body.resize(moment.worm.body.size() + (tick.grew ? 1 : 0));
    next.worm.body[0] = tick.head;
    std::copy(moment.worm.body.begin(),
              moment.worm.body.begin() + static_cast<std::ptrdiff_t>(next.worm.body.size() - 1),
              next.worm.body.begin() + 1);
    next.worm.growth = tick.growth;
    next.worm.heading = heading;
    // The links move one on: the head's step is the first, and the tail's last goes unless it grew.
    const std::size_t linkBits = 2 * (next.worm.body.size() - 1);
    next.links.resize(wordsFor(linkBits + 2));
    std::uint64_t carry = heading;
    for (std::size_t w = 0; w < next.links.size(); ++w) {
        const std::uint64_t word = w < moment.links.size() ? moment.links[w] : 0;
        next.links[w] = (word << 2) | carry;
        carry = word >> 62;
    }
    // The shift may leave the old tail link beyond the new length. With 33 segments and no growth
    // it lands in the second word, where the loop below clears it; otherwise this mask does.
    if (linkBits % 64 != 0) next.links[linkBits / 64] &= (std::uint64_t{1} << (linkBits % 64)) - 1;
    for (std::size_t w = linkBits / 64 + (linkBits % 64 != 0 ? 1 : 0); w < next.links.size(); ++w) next.links[w] = 0;
    next.food = moment.food;
    if (tick.eaten >= 0) clearBit(next.food.data(), static_cast<std::size_t>(tick.eaten));
    if (tick.man >= 0) clearBit(next.food.data(), static_cast<std::size_t>(tick.man));
    next.shots = shots;
}

PhaseStepper::Result PhaseStepper::step(int fires, std::uint8_t heading, Moment& next) {
    fire(fires);
    TickResult tick;
    const Result result = move(heading, tick);
    // On any other result `next` is left as it was, though fire may already have added entries to
    // the book.
    if (result == Result::Alive || result == Result::Won) fill(tick, heading, shots_, next);
    return result;
}

}  // namespace kiemurala::fast
