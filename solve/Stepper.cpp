/*
 * Sets a running game to a remembered state by changing only what differs, plays one movement
 * interval and reads the outcome back. layOut numbers the food and the bricks as it meets them,
 * and that number is the item's bit in liveFood_ and liveBricks_, which mirror what the game
 * holds. The tables by cell stay as layOut made them, so whether an item is still there is asked
 * of the bits. load first brings the bits up to date with the last step, then sync compares them
 * with the wanted ones.
 */
#include "solve/Stepper.h"

#include <bit>
#include <memory>

#include "model/Kind.h"

namespace kiemurala::search {

namespace {

bool isFood(std::int32_t kind) {
    return kind == Kind::Apple || kind == Kind::Candy || kind == Kind::Man;
}

// Cells count from 1, so x = 0 lies outside. cellIndex checks no bounds, so a point that may be
// off the field has to pass here first.
bool onFieldCell(Point p) {
    return p.x % CellSize == 0 && p.y % CellSize == 0 && p.x >= CellSize && p.x <= FieldColumns * CellSize &&
           p.y >= CellSize && p.y <= FieldRows * CellSize;
}

// Column 2, row 3 gives FieldRows + 2.
std::size_t cellIndex(Point p) {
    return static_cast<std::size_t>((p.x / CellSize - 1) * FieldRows + (p.y / CellSize - 1));
}

bool sideBySide(Point a, Point b) {
    const std::int64_t dx = std::int64_t{a.x} - b.x, dy = std::int64_t{a.y} - b.y;
    return (dx == 0 && (dy == CellSize || dy == -CellSize)) || (dy == 0 && (dx == CellSize || dx == -CellSize));
}

std::size_t countFood(const Field& field) {
    return field.countOfKind(Kind::Apple) + field.countOfKind(Kind::Candy) + field.countOfKind(Kind::Man);
}

}  // namespace

// own_ is declared before headless_, so it is built first and the reference has a game to bind to.
Stepper::Stepper(std::string_view fieldFileBytes)
    : own_(std::make_unique<HeadlessGame>(fieldFileBytes)), headless_(*own_) {
    layOut();
}

Stepper::Stepper(HeadlessGame& loaded) : headless_(loaded) {
    layOut();
}

void Stepper::layOut() {
    if (!headless_.loaded()) return;
    blockAt_.assign(FieldColumns * FieldRows, false);
    brickAt_.assign(FieldColumns * FieldRows, -1);
    foodAt_.assign(FieldColumns * FieldRows, -1);
    headless_.game().field().forEach([&](const ObjectView& object) {
        // A load lays every object on a cell of the field.
        const Item item{object.id, object.Tag, {object.Left, object.Top}};
        if (isFood(object.Tag)) {
            // Taken before the push_back, so the size is the index this item gets, and its bit in
            // liveFood_.
            foodAt_[cellIndex(item.at)] = static_cast<int>(food_.size());
            food_.push_back(item);
        }
        if (object.Tag == Kind::Brick) {
            brickAt_[cellIndex(item.at)] = static_cast<int>(bricks_.size());
            bricks_.push_back(item);
        }
        if (object.Tag == Kind::Block) blockAt_[cellIndex(item.at)] = true;
    });
    liveFood_ = Bits(food_.size());
    liveBricks_ = Bits(bricks_.size());
    for (std::size_t i = 0; i < food_.size(); ++i) liveFood_.set(i, true);
    for (std::size_t i = 0; i < bricks_.size(); ++i) liveBricks_.set(i, true);
}

bool Stepper::start(SearchState& state) {
    headless_.startPlay();
    state.shots.resize(1);
    return read(state.worm, state.shots[0]);
}

void Stepper::noteTaken() {
    // What the last step ate or shattered. The counts tell whether anything went;
    // then each item's own cell tells whether it is still there (nothing else of
    // its kind ever comes onto it). The cells to look at first are those where
    // things go: food under the head, bricks under a fireball spent on them; only
    // when the counts still differ is every item looked at.
    const Field& field = game().field();
    auto look = [&](const Item& item) { return field.countAt(item.at, item.kind) != 0; };
    const std::size_t food = countFood(field);
    if (food != liveFood_.count()) {
        if (field.chainLength() != 0)
            if (const int i = foodAt(field.chainPosition(1)); i >= 0)
                liveFood_.set(static_cast<std::size_t>(i), look(food_[static_cast<std::size_t>(i)]));
        if (food != liveFood_.count())
            for (std::size_t i = 0; i < food_.size(); ++i) liveFood_.set(i, look(food_[i]));
    }
    const std::size_t bricks = field.countOfKind(Kind::Brick);
    if (bricks != liveBricks_.count()) {
        for (const ObjectId spent : field.ofKindNewestFirst(Kind::SpentFireball)) {
            const Point at = field.position(spent);
            if (!onFieldCell(at)) continue;
            if (const int b = brickAt_[cellIndex(at)]; b >= 0)
                liveBricks_.set(static_cast<std::size_t>(b), look(bricks_[static_cast<std::size_t>(b)]));
        }
        if (bricks != liveBricks_.count())
            for (std::size_t i = 0; i < bricks_.size(); ++i) liveBricks_.set(i, look(bricks_[i]));
    }
}

int Stepper::foodAt(Point p) const {
    return onFieldCell(p) ? foodAt_[cellIndex(p)] : -1;
}

// Returns false at the first thing the search cannot hold, which may leave both outputs half
// filled. noteTaken runs before the copying because the food and brick bits come from liveFood_
// and liveBricks_.
bool Stepper::read(WormState& worm, ShotState& shots) {
    const Game& g = game();
    const Field& field = g.field();
    noteTaken();
    const std::size_t length = field.chainLength();
    if (length == 0 || static_cast<std::int64_t>(length) != g.state().Pituus) return false;
    worm.body.resize(length);
    for (std::size_t k = 0; k < length; ++k) {
        worm.body[k] = field.chainPosition(k + 1);
        if (!onFieldCell(worm.body[k]) || (k > 0 && !sideBySide(worm.body[k - 1], worm.body[k]))) return false;
    }
    worm.heading = directionNumber(g.state().Suunta);
    if (worm.heading == NoDirection) return false;
    worm.growth = g.state().Kasvu;
    worm.food = liveFood_;
    shots.bricks = liveBricks_;
    shots.fireballs.clear();
    if (field.countOfKind(Kind::Fireball) != 0) {
        const std::vector<ObjectId> balls = field.ofKindNewestFirst(Kind::Fireball);
        // The field lists the newest first; walking backwards stores the fireballs in firing
        // order, the order in which load creates them again.
        for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
            const ObjectView ball = field.view(*it);
            const Fireball kept{{ball.Left, ball.Top}, directionNumber(ball.HelpKeyword)};
            // A fireball may lie outside the field, but it must be on the grid, with its column
            // and row each within -128 to 127, the range of a signed byte.
            if (kept.at.x % CellSize != 0 || kept.at.y % CellSize != 0 || kept.at.x / CellSize < -128 ||
                kept.at.x / CellSize > 127 || kept.at.y / CellSize < -128 || kept.at.y / CellSize > 127)
                return false;
            shots.fireballs.push_back(kept);
        }
    }
    return true;
}

// Takes live fireballs away too; load makes the wanted ones afresh.
void Stepper::clearDebris() {
    Field& field = headless_.game().field();
    for (const std::int32_t kind : {Kind::Fireball, Kind::Explosion, Kind::SpentFireball})
        if (field.countOfKind(kind) != 0)
            for (const ObjectId id : field.ofKindNewestFirst(kind)) field.remove(id);
}

void Stepper::makeSegment(std::size_t number, Point at) {
    // As a new game makes one; named last, so that it joins the chain.
    Field& field = headless_.game().field();
    const ObjectId id = field.create();
    field.setTag(id, Kind::Segment);
    field.setPicture(id, headless_.readSprite(number == 1 ? Sprite::Head : Sprite::Segment).picture);
    field.setAutoSize(id);
    field.setPosition(id, at);
    field.setName(id, "Pala" + std::to_string(number));
}

void Stepper::placeWorm(const std::vector<Point>& body) {
    Field& field = headless_.game().field();
    const std::size_t wanted = body.size();
    std::size_t length = field.chainLength();
    // Most often the game has just stepped on from this very worm (and perhaps grown): take the step back.
    bool stepped = wanted >= 1 && (length == wanted || length == wanted + 1);
    // With body A, B, C the game after a step holds N, A, B, so segment k + 1 must lie on body[k -
    // 1]. After growth it holds N, A, B, C, and the line after this loop checks that the extra
    // tail is on C.
    for (std::size_t k = 1; stepped && k < wanted; ++k) stepped = field.chainPosition(k + 1) == body[k - 1];
    if (stepped && length == wanted + 1) stepped = field.chainPosition(length) == body[wanted - 1];
    if (stepped) {
        // The extra tail goes first, so that the chain has the body's length when retreatWorm gets
        // the old tail cell.
        if (length == wanted + 1) field.remove(field.chainId(length));
        field.retreatWorm(body[wanted - 1]);
        return;
    }
    // Trims and extends at the tail, so the segment numbers run on from 1 without a gap; the last
    // loop then moves just the segments that are out of place.
    for (; length > wanted; --length) field.remove(field.chainId(length));
    for (; length < wanted; ++length) makeSegment(length + 1, body[length]);
    for (std::size_t k = 1; k <= wanted; ++k)
        if (field.chainPosition(k) != body[k - 1]) field.setPosition(field.chainId(k), body[k - 1]);
}

void Stepper::putBack(const Item& item) {
    // Under its own id, so in its own place among the objects; dressed as a load makes it.
    Field& field = headless_.game().field();
    field.restore(item.id);
    field.setAutoSize(item.id);
    field.setPosition(item.id, item.at);
    if (const auto sprite = spriteOfKind(item.kind)) field.setPicture(item.id, headless_.readSprite(*sprite).picture);
    field.setTag(item.id, item.kind);
}

// Works on the bits that differ, 64 at a time. With live 0110 and wanted 0011 the XOR is 0101:
// item 0 is put back, item 2 removed and item 1 left alone. `live` has to match the game
// beforehand, or an item could be restored while present or removed when already gone. Both sets
// need the same number of words.
void Stepper::sync(const std::vector<Item>& items, Bits& live, const Bits& wanted) {
    Field& field = headless_.game().field();
    for (std::size_t w = 0; w < live.words().size(); ++w) {
        std::uint64_t differ = live.words()[w] ^ wanted.words()[w];
        while (differ != 0) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(differ));
            // Clears the lowest set bit, the one just taken: 0101 becomes 0100.
            differ &= differ - 1;
            if (wanted.test(i))
                putBack(items[i]);
            else
                field.remove(items[i].id);
        }
        live.words()[w] = wanted.words()[w];
    }
}

void Stepper::load(const WormState& worm, const ShotState& shots) {
    // step skips read when the game is won or lost, so the bits may lag behind the game until
    // here. This has to run before clearDebris and placeWorm, which change the spent fireballs and
    // the head position it looks under first, and before sync, which relies on the bits.
    noteTaken();
    clearDebris();
    placeWorm(worm.body);
    GameState& state = headless_.game().state();
    state.Suunta = directionWord(worm.heading);
    state.Pituus = static_cast<std::int32_t>(worm.body.size());
    state.Kasvu = worm.growth;
    // Every movement tick starts by allowing a turn.
    state.VoiKaantya = true;
    sync(food_, liveFood_, worm.food);
    sync(bricks_, liveBricks_, shots.bricks);
    Field& field = headless_.game().field();
    for (const Fireball& ball : shots.fireballs) {
        // As the fire key makes one.
        const ObjectId id = field.create();
        field.setPicture(id, headless_.readSprite(Sprite::Fireball).picture);
        field.setAutoSize(id);
        field.setTag(id, Kind::Fireball);
        field.setHelpKeyword(id, std::string(directionWord(ball.direction)));
        field.setPosition(id, ball.at);
    }
    // step asks won() and death() after its movement tick, so an end reached by an earlier step
    // must not linger.
    headless_.clearEnd();
}

// Counts the fireballs before and after the key: no rise means that nothing was launched. A new
// one is the newest, so it is at the front of the list.
std::optional<Fireball> Stepper::probeShot() {
    Game& g = headless_.game();
    Field& field = g.field();
    const std::size_t before = field.countOfKind(Kind::Fireball);
    g.FormKeyPress('0');
    if (field.countOfKind(Kind::Fireball) == before) return std::nullopt;
    const ObjectId id = field.ofKindNewestFirst(Kind::Fireball).front();
    const ObjectView ball = field.view(id);
    const Fireball launched{{ball.Left, ball.Top}, directionNumber(ball.HelpKeyword)};
    field.remove(id);
    return launched;
}

std::size_t Stepper::bricksAhead(const Fireball& ball, const Bits& bricks) const {
    if (ball.direction == NoDirection) return 0;
    const Point step = directionStep(ball.direction);
    std::size_t count = 0;
    // With brick, empty, brick, block, brick ahead the count is 2, as the walk ends at the block.
    // A brick already shattered in `bricks` is passed over like an empty cell.
    for (Point p = ball.at + step; onFieldCell(p); p = p + step) {
        const std::size_t cell = cellIndex(p);
        // Bricks before blocks, as the fireball tick tests them.
        if (brickAt_[cell] >= 0 && bricks.test(static_cast<std::size_t>(brickAt_[cell])))
            ++count;
        else if (blockAt_[cell])
            break;
    }
    return count;
}

void Stepper::dropSpentFireballs(ShotState& shots) const {
    std::erase_if(shots.fireballs, [&](const Fireball& ball) { return bricksAhead(ball, shots.bricks) == 0; });
}

// On Won and Died `worm` and `shots` keep what they held; on Unheld they may be half filled.
Stepper::Result Stepper::step(int fires, char steer, std::int64_t fireballTicks, WormState& worm, ShotState& shots) {
    Game& g = headless_.game();
    const Field& field = g.field();
    for (int i = 0; i < fires; ++i) g.FormKeyPress('0');
    if (steer != 0) g.FormKeyPress(steer);
    // Explosions left at the end need no tick: they only ever go away.
    for (std::int64_t t = 0; t < fireballTicks && field.countOfKind(Kind::Fireball) != 0; ++t) g.TuliPalloTimerTimer();
    g.Timer1Timer();
    if (headless_.won()) return Result::Won;
    if (headless_.death()) return Result::Died;
    return read(worm, shots) ? Result::Alive : Result::Unheld;
}

}  // namespace kiemurala::search
