#include "model/Direction.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "play/HandlerError.h"
#include "play/Messages.h"

namespace kiemurala {

void Game::Timer1Timer() {
    reportingFailures(port_, [&] { movementTick(); });
}

void Game::growSegment() {
    const ObjectId id = field_.create();
    field_.setTag(id, Kind::Segment);
    SpriteResult sprite;
    try {
        sprite = port_.readSprite(Sprite::Segment);
    } catch (...) {
        field_.remove(id);  // out of memory: as for a sprite that cannot be read
        throw;
    }
    if (!sprite.picture) {
        // A nameless kind-1 object left behind would count as a segment.
        field_.remove(id);
        throw HandlerError(sprite.error);
    }
    field_.setPicture(id, std::move(sprite.picture));
    field_.setAutoSize(id);
    --state_.Kasvu;
    field_.setName(id, "Pala" + std::to_string(state_.Pituus + 1));
    ++state_.Pituus;
}

bool Game::collide(std::size_t count, std::string_view message) {
    // Kuolema runs once per colliding object; after the first that counts, the game is over.
    for (std::size_t i = 0; i < count; ++i)
        if (Kuolema(message)) return true;
    return false;
}

void Game::eatAt(Point head, std::int32_t kind, std::int32_t growth) {
    for (ObjectId id : field_.atNewestFirst(head, kind)) {
        state_.Kasvu = wrappingAdd(state_.Kasvu, growth);
        if (state_.Aanet) port_.playCue(Cue::Eat);
        field_.remove(id);
    }
}

void Game::movementTick() {
    state_.VoiKaantya = true;
    if (state_.Kasvu > 0) growSegment();

    const auto headId = field_.head();
    if (!headId) return;
    // The body shift and the head step: each segment takes its predecessor's cell.
    field_.advanceWorm(Direction::step(state_.Suunta));

    const ObjectView head = field_.view(*headId);
    const Point at{head.Left, head.Top};
    const std::int64_t top = head.Top, left = head.Left;
    const bool borderTests[] = {
        top<reuna_.top, top + head.Height> std::int64_t{reuna_.top} + reuna_.height,
        left<reuna_.left, left + head.Width> std::int64_t{reuna_.left} + reuna_.width,
    };
    for (bool out : borderTests)
        if (out && Kuolema(Text::DeathBorder)) return;

    // Every segment on the head's cell but the head itself.
    const std::size_t segmentsHere = field_.countAt(at, Kind::Segment);
    if (collide(segmentsHere > 0 ? segmentsHere - 1 : 0, Text::DeathOwnTail)) return;
    if (collide(field_.countAt(at, Kind::Block), Text::DeathBlock)) return;
    if (collide(field_.countAt(at, Kind::Man), Text::DeathMan)) return;
    if (collide(field_.countAt(at, Kind::Brick), Text::DeathBrick)) return;

    eatAt(at, Kind::Apple, 1);
    eatAt(at, Kind::Candy, 3);

    // At most one encircled man a tick, the newest. The tick still goes on to
    // the win test and the length display: otherwise a worm that reached the
    // win length by eating a man would grow past it next tick and could then
    // neither win nor die.
    if (const auto man = field_.newestEncircledMan()) {
        if (state_.Aanet) port_.playCue(Cue::Eat);
        state_.Kasvu = wrappingAdd(state_.Kasvu, 2);
        field_.remove(*man);
    }

    if (state_.Pituus == state_.VoittoPituus) win();
    port_.setLengthText(lengthText());
}

}  // namespace kiemurala
