#pragma once

#include <cstdint>
#include <string>

#include "BenchFields.h"
#include "play/GamePort.h"

namespace kiemurala::bench {

// A window that does nothing, quickly. A benchmark whose game met a box or an
// error is not measuring the tick it claims to, so those are counted.
class BenchPort : public GamePort {
public:
    int boxes = 0;

    NewGameAnswer askNewGame() override {
        ++boxes;
        return NewGameAnswer::Cancel;
    }
    void showWin() override { ++boxes; }
    void showError(const std::string&) override { ++boxes; }
    void playCue(Cue) override {}
    SpriteResult readSprite(Sprite sprite) override { return {pictureOf(sprite), {}}; }
    void setEditorControlsVisible(bool) override {}
    void setBorderVisible(bool) override {}
    void setColour(WindowColour) override {}
    void setCaption(const std::string&) override {}
    void setLengthText(const std::string&) override {}
    void setMovementTimerInterval(std::uint32_t) override {}
    void startMovementTimer() override {}
    void stopMovementTimer() override {}
    void closeWindow() override {}
    void runLoadCommand() override {}
};

}  // namespace kiemurala::bench
