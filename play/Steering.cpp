#include "model/Direction.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "play/HandlerError.h"

namespace kiemurala {

void Game::FormKeyPress(char key) {
    reportingFailures(port_, [&] { keyPress(key); });
}

void Game::keyPress(char key) {
    if (!state_.VoiKaantya) return;

    // Never straight back; the turn is used up even when refused.
    std::string& heading = state_.Suunta;
    if (key == '6' && heading != Direction::Left) heading = Direction::Right;
    if (key == '4' && heading != Direction::Right) heading = Direction::Left;
    if (key == '2' && heading != Direction::Up) heading = Direction::Down;
    if (key == '8' && heading != Direction::Down) heading = Direction::Up;
    if (key == '8' || key == '6' || key == '2' || key == '4') state_.VoiKaantya = false;

    if (key == '0') shoot();
}

void Game::shoot() {
    // Out of the tail, away from the segment before it; later tests win.
    const auto tail = segment(state_.Pituus);
    const auto previous = segment(wrappingAdd(state_.Pituus, -1));
    if (tail && previous) {
        const Point t = field_.position(*tail);
        const Point p = field_.position(*previous);
        if (wrappingAdd(t.x, 10) == p.x) state_.AmpumisSuunta = Direction::Left;
        if (wrappingAdd(t.x, -10) == p.x) state_.AmpumisSuunta = Direction::Right;
        if (wrappingAdd(t.y, 10) == p.y) state_.AmpumisSuunta = Direction::Up;
        if (wrappingAdd(t.y, -10) == p.y) state_.AmpumisSuunta = Direction::Down;
    }
    if (state_.Aanet) port_.playCue(Cue::Shot);

    const ObjectId fireball = field_.create();
    field_.setPicture(fireball, loadSprite(Sprite::Fireball));
    field_.setAutoSize(fireball);
    field_.setTag(fireball, Kind::Fireball);
    field_.setHelpKeyword(fireball, state_.AmpumisSuunta);

    // Without a direction or a tail it stays at (0, 0), outside the field.
    const auto tailNow = segment(state_.Pituus);
    if (tailNow && Direction::isWord(state_.AmpumisSuunta))
        field_.setPosition(fireball, field_.position(*tailNow) + Direction::step(state_.AmpumisSuunta));
}

}  // namespace kiemurala
