#pragma once

#include <cstdint>
#include <string>

#include "BenchFields.h"
#include "play/QuietGamePort.h"

namespace kiemurala::bench {

// A window that does nothing, quickly. A benchmark whose game met a box or an
// error is not measuring the tick it claims to, so those are counted.
class BenchPort : public QuietGamePort {
public:
    int boxes = 0;

    NewGameAnswer askNewGame() override {
        ++boxes;
        return NewGameAnswer::Cancel;
    }
    void showWin() override { ++boxes; }
    void showError(const std::string&) override { ++boxes; }
    SpriteResult readSprite(Sprite sprite) override { return {pictureOf(sprite), {}}; }
};

}  // namespace kiemurala::bench
