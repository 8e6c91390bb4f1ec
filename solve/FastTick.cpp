/*
 * Steps the keys, the fireballs and the worm around the inline movementTick. readKeys gives the
 * shots and the heading, launchedFrom the start of a shot, and fireballTick moves the fireballs
 * and clears shattered bricks in the caller's flags. applyTick writes a movementTick result into
 * the worm and the food flags, after which BodyMarks must be marked anew before the next
 * movementTick.
 */
#include "solve/FastTick.h"

#include <algorithm>

#include "model/Kind.h"
#include "play/Messages.h"

namespace kiemurala::fast {

KeyEffect readKeys(std::string_view keys, std::uint8_t heading) {
    KeyEffect effect{0, heading};
    for (const char key : keys) {
        switch (key) {
            case '0':
                ++effect.fires;
                break;
            case '6':
                return {effect.fires, heading == Left ? heading : std::uint8_t{Right}};
            case '4':
                // A refused reversal ends the reading too: with the heading right, the keys 046
                // give one fire and the heading stays right, the 6 unread.
                return {effect.fires, heading == Right ? heading : std::uint8_t{Left}};
            case '2':
                return {effect.fires, heading == Up ? heading : std::uint8_t{Down}};
            case '8':
                return {effect.fires, heading == Down ? heading : std::uint8_t{Up}};
            default:
                break;
        }
    }
    return effect;
}

Fireball launchedFrom(const std::vector<Cell>& body) {
    // Needs a body of at least two segments.
    const Cell tail = body.back(), before = body[body.size() - 2];
    std::uint8_t away = Right;
    for (std::uint8_t d = 0; d < 4; ++d)
        if (stepFrom(before, d) == tail) away = d;
    // The tail lies on the field, so the cell past it is on the board.
    return {stepFrom(tail, away), away};
}

FireballTickEffect fireballTick(const Board& board, std::vector<Fireball>& fireballs, std::uint64_t* bricks) {
    FireballTickEffect effect;
    if (fireballs.empty()) return effect;
    for (Fireball& ball : fireballs) {
        const Cell next = stepFrom(ball.cell, ball.direction);
        ball.cell = next != NoCell && onField(next) ? next : NoCell;
        if (ball.cell == NoCell) ++effect.flewOut;
    }
    // The newest fireball on a brick's cell is the one it spends.
    for (std::size_t i = fireballs.size(); i-- > 0;) {
        // Of two fireballs on one brick's cell, the later in the list clears the flag, so the
        // earlier finds no brick and flies on.
        Fireball& ball = fireballs[i];
        if (ball.cell == NoCell) continue;
        const int brick = board.brickAt(ball.cell);
        if (brick >= 0 && testBit(bricks, static_cast<std::size_t>(brick))) {
            clearBit(bricks, static_cast<std::size_t>(brick));
            ball.cell = NoCell;
            ++effect.shattered;
        }
    }
    for (Fireball& ball : fireballs)
        if (ball.cell != NoCell && board.block(ball.cell)) {
            ball.cell = NoCell;
            ++effect.burst;
        }
    // Erasing keeps the remaining fireballs in firing order, on which the next tick's pass from
    // the newest relies.
    std::erase_if(fireballs, [](const Fireball& ball) { return ball.cell == NoCell; });
    return effect;
}

void BodyMarks::mark(const std::vector<Cell>& body) {
    // When the stamp wraps to 0, stamps of old worms could match again, so all are wiped and
    // counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    for (const Cell cell : body) stamps_[cell] = stamp_;
}

std::string_view deathMessage(Death death) {
    switch (death) {
        case Death::Border:
            return Text::DeathBorder;
        case Death::OwnTail:
            return Text::DeathOwnTail;
        case Death::Block:
            return Text::DeathBlock;
        case Death::Man:
            return Text::DeathMan;
        case Death::Brick:
            return Text::DeathBrick;
        case Death::None:
            break;
    }
    return {};
}

void applyTick(const TickResult& tick, Worm& worm, std::uint8_t heading, std::uint64_t* food) {
    // The new head makes 5 cells into 6; they stay 6 if the worm grew, else the old tail comes
    // off.
    worm.body.insert(worm.body.begin(), tick.head);
    if (!tick.grew) worm.body.pop_back();
    worm.growth = tick.growth;
    worm.heading = heading;
    if (tick.eaten >= 0) clearBit(food, static_cast<std::size_t>(tick.eaten));
    if (tick.man >= 0) clearBit(food, static_cast<std::size_t>(tick.man));
}

}  // namespace kiemurala::fast
