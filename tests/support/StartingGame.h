#pragma once

#include <cstdint>
#include <memory>

#include "model/StartingField.h"
#include "play/Game.h"
#include "play/QuietGamePort.h"
#include "solve/LiveGame.h"

namespace kiemurala::testing {

// The field a new program shows, in play, with its own objects in their own
// order: the game that the coach searches from in the window when nobody
// has loaded a field. Nobody watches it; its sprites are blank.
class StartingGame : public QuietGamePort {
public:
    StartingGame(std::int32_t winLength, std::uint32_t intervalMs) : intervalMs_(intervalMs) {
        game_.FormCreate();
        createStartingField(game_.field());
        game_.AloitaPeli(winLength, intervalMs);
    }
    Game& game() { return game_; }
    // Right after "&Valmis!", the first fireball tick `untilFireball` away.
    LiveSnapshot snapshot(Microseconds untilFireball) const {
        return captureLive(game_, intervalMs_, static_cast<Microseconds>(intervalMs_) * 1000, untilFireball);
    }
    SpriteResult readSprite(Sprite) override {
        auto picture = std::make_shared<Picture>();
        picture->width = picture->height = 10;
        picture->pixels.assign(100, Rgb{255, 255, 255});
        return {picture, {}};
    }

private:
    Game game_{*this};
    std::uint32_t intervalMs_;
};

}  // namespace kiemurala::testing
