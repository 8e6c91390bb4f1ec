#pragma once

#include <cstdint>
#include <string>

#include "play/GamePort.h"

namespace kiemurala {

// A window that shows nothing and answers Cancel after a game: for running the
// rules where nobody watches (a check from the command line, benchmarks). A
// user overrides what it needs to see, and says where sprites come from.
class QuietGamePort : public GamePort {
public:
    NewGameAnswer askNewGame() override { return NewGameAnswer::Cancel; }
    void showWin() override {}
    void showError(const std::string&) override {}
    void playCue(Cue) override {}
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

}  // namespace kiemurala
