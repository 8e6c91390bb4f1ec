/*
 * Takes a game from the start of play to its end and back to editing. AloitaPeli hides the editor
 * controls and starts the movement timer; a death that counts, or a win, stops the timer and goes
 * on to UusiPeli, which closes the window or lays a new worm and runs the load command. Segments
 * are looked up by "Pala" and their number, so a new segment's name must keep that form.
 */
#include "play/Game.h"

#include "model/Direction.h"
#include "model/Kind.h"
#include "play/HandlerError.h"
#include "play/Messages.h"

namespace kiemurala {

Game::Game(GamePort& port) : port_(port) {}

// VoittoPituus is not set here: while it is 0, a Pituus of 3 is not below it and Kuolema returns
// false.
void Game::FormCreate() {
    state_.Aanet = true;
    state_.Suunta = Direction::Right;
    state_.Pituus = 3;
    state_.Kasvu = 0;
    state_.VoiKaantya = true;
}

std::string Game::lengthText() const {
    return std::to_string(state_.Pituus) + " / " + std::to_string(state_.VoittoPituus);
}

void Game::AloitaPeli(std::int32_t winLength, std::uint32_t intervalMilliseconds) {
    state_.VoittoPituus = winLength;
    port_.setEditorControlsVisible(false);
    port_.setMovementTimerInterval(intervalMilliseconds);
    port_.setBorderVisible(true);
    port_.startMovementTimer();
}

bool Game::Kuolema(std::string_view message) {
    // Once the worm is as long as the win length, collisions no longer kill.
    if (!(state_.Pituus < state_.VoittoPituus)) return false;
    port_.setColour(WindowColour::Black);
    if (state_.Aanet) port_.playCue(Cue::Death);
    port_.setCaption(std::string(message));
    // Stopped before UusiPeli asks its question, since an open box runs a nested event loop in
    // which movement ticks could otherwise arrive.
    port_.stopMovementTimer();
    UusiPeli();
    return true;
}

void Game::win() {
    port_.setColour(WindowColour::Purple);
    port_.stopMovementTimer();
    port_.showWin();
    UusiPeli();
}

void Game::UusiPeli() {
    if (port_.askNewGame() == NewGameAnswer::Cancel) {
        port_.closeWindow();
        return;
    }
    port_.setColour(WindowColour::ButtonFace);
    port_.setCaption(std::string(Text::Caption));
    for (ObjectId id : field_.ofKindNewestFirst(Kind::Segment)) field_.remove(id);
    makeNewWormSegment(Sprite::Head, {40, 20}, "Pala1");
    makeNewWormSegment(Sprite::Segment, {30, 20}, "Pala2");
    makeNewWormSegment(Sprite::Segment, {20, 20}, "Pala3");
    port_.setEditorControlsVisible(true);
    port_.setBorderVisible(false);
    state_.Suunta = Direction::Right;
    state_.Pituus = 3;
    port_.runLoadCommand();
}

void Game::makeNewWormSegment(Sprite sprite, Point position, std::string name) {
    const ObjectId id = field_.create();
    field_.setTag(id, Kind::Segment);
    field_.setPicture(id, loadSprite(sprite));
    field_.setAutoSize(id);
    field_.setPosition(id, position);
    field_.setName(id, std::move(name));
}

PicturePtr Game::loadSprite(Sprite sprite) {
    SpriteResult result = port_.readSprite(sprite);
    // Throwing here keeps a null picture from reaching the field; reportingFailures catches the
    // error at the event's entry point.
    if (!result.picture) throw HandlerError(result.error);
    return std::move(result.picture);
}

std::optional<ObjectId> Game::segment(std::int32_t number) const {
    return field_.findByName("Pala" + std::to_string(number));
}

}  // namespace kiemurala
