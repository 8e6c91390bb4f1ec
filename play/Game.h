#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Field.h"
#include "model/Geometry.h"
#include "play/GamePort.h"
#include "play/GameState.h"

namespace kiemurala {

// The game's rules: its state, the field, and the handlers that the window's
// events run. Every side effect outside the field goes through the port.
class Game {
public:
    explicit Game(GamePort& port);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Field& field() { return field_; }
    const Field& field() const { return field_; }
    GameState& state() { return state_; }
    const GameState& state() const { return state_; }
    // The field border `Reuna`, read at every border test.
    const Rect& reuna() const { return reuna_; }

    // The window's creation handler: the starting values of the game state.
    void FormCreate();

    // Start of play, from "&Valmis!".
    void AloitaPeli(std::int32_t winLength, std::uint32_t intervalMilliseconds);
    // A collision's death. Returns true when it counted and so ended the game.
    bool Kuolema(std::string_view message);
    // The new-game question and, on Retry, a fresh worm in editor mode.
    void UusiPeli();

    // Event handlers. Each reports its own failures in the error box.
    void Timer1Timer();
    void FormKeyPress(char key);
    void TuliPalloTimerTimer();

    // Reads a sprite through the port; a file that cannot be read fails the handler.
    PicturePtr loadSprite(Sprite sprite);

    // The length display's text for the current state, e.g. "3 / 19".
    std::string lengthText() const;

private:
    void movementTick();
    void keyPress(char key);
    void fireballTick();
    void win();

    // Growth: a new tail segment. On failure the half-made object is removed.
    void growSegment();
    // A collision of `count` objects with the head. True when the game ended.
    bool collide(std::size_t count, std::string_view message);
    void eatAt(Point head, std::int32_t kind, std::int32_t growth);
    void makeNewWormSegment(Sprite sprite, Point position, std::string name);
    void shoot();

    std::optional<ObjectId> segment(std::int32_t number) const;

    GamePort& port_;
    Field field_;
    GameState state_;
    Rect reuna_ = ReunaBounds;
};

}  // namespace kiemurala
