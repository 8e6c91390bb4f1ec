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
    std::erase_if(fireballs, [](const Fireball& ball) { return ball.cell == NoCell; });
    return effect;
}

void BodyMarks::mark(const std::vector<Cell>& body) {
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

TickResult movementTick(const Board& board, const BodyMarks& marks, const Worm& worm, std::uint8_t heading,
                        const std::uint64_t* food, const std::uint64_t* bricks) {
    TickResult r;
    // Growth first: the new segment takes the old tail's cell, which so stays covered.
    r.grew = worm.growth > 0;
    r.growth = worm.growth - (r.grew ? 1 : 0);
    r.length = static_cast<std::int32_t>(worm.body.size()) + (r.grew ? 1 : 0);
    r.head = stepFrom(worm.body.front(), heading);
    if (r.head == NoCell) {
        r.end = TickResult::End::Unheld;
        return r;
    }
    const Cell tail = worm.body.back();
    // A collision kills only while the worm is shorter than the win length.
    const bool deathCounts = r.length < board.winLength();
    const int item = board.foodAt(r.head);
    const bool foodHere = item >= 0 && testBit(food, static_cast<std::size_t>(item));
    const int brick = board.brickAt(r.head);
    const Death collisions[] = {
        !onField(r.head) ? Death::Border : Death::None,
        marks.covered(r.head) && (r.grew || r.head != tail) ? Death::OwnTail : Death::None,
        board.block(r.head) ? Death::Block : Death::None,
        foodHere && board.food()[static_cast<std::size_t>(item)].kind == Kind::Man ? Death::Man : Death::None,
        brick >= 0 && testBit(bricks, static_cast<std::size_t>(brick)) ? Death::Brick : Death::None,
    };
    for (const Death death : collisions) {
        if (death == Death::None) continue;
        if (deathCounts) {
            r.end = TickResult::End::Died;
            r.death = death;
            return r;
        }
        r.passedThrough = true;
    }

    if (foodHere && board.food()[static_cast<std::size_t>(item)].kind != Kind::Man) {
        r.eaten = item;
        r.growth += board.food()[static_cast<std::size_t>(item)].growth;
    }
    // The newest man whose eight neighbours the worm covers now, the head and a new tail included.
    if (r.length >= 8) {
        auto coveredNow = [&](Cell cell) {
            return cell == r.head || (marks.covered(cell) && (r.grew || cell != tail));
        };
        for (const std::uint16_t man : board.menNewestFirst()) {
            if (!testBit(food, man)) continue;
            const auto& ring = board.ringOf(man);
            if (std::all_of(ring.begin(), ring.end(), coveredNow)) {
                r.man = man;
                r.growth += 2;
                break;
            }
        }
    }
    // A tick that eats a man goes on to the win test too (see play/MovementTick).
    r.end = r.length == board.winLength() ? TickResult::End::Won : TickResult::End::Alive;
    return r;
}

void applyTick(const TickResult& tick, Worm& worm, std::uint8_t heading, std::uint64_t* food) {
    worm.body.insert(worm.body.begin(), tick.head);
    if (!tick.grew) worm.body.pop_back();
    worm.growth = tick.growth;
    worm.heading = heading;
    if (tick.eaten >= 0) clearBit(food, static_cast<std::size_t>(tick.eaten));
    if (tick.man >= 0) clearBit(food, static_cast<std::size_t>(tick.man));
}

}  // namespace kiemurala::fast
