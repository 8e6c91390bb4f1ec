#pragma once

#include <cstdint>
#include <string>

#include "model/Sprite.h"

namespace kiemurala {

enum class Cue { Eat, Death, Shot };
enum class WindowColour { ButtonFace, Black, Purple };
enum class NewGameAnswer { Retry, Cancel };

// Everything the rules ask of the window. The Qt window implements it; tests
// implement it with a scripted fake. Calls that open a box run a nested event
// loop in the window, so the fireball tick may run before they return.
class GamePort {
public:
    virtual ~GamePort() = default;

    // The new-game question; Cancel also stands for Escape and the close button.
    virtual NewGameAnswer askNewGame() = 0;
    // The "Hienoa! Voitit!" box; returns when it is closed.
    virtual void showWin() = 0;
    // The toolkit's error box for a failure inside a handler.
    virtual void showError(const std::string& message) = 0;
    // Starts a sound cue without waiting for it.
    virtual void playCue(Cue cue) = 0;
    // Reads a sprite file from the asset folder, afresh every time.
    virtual SpriteResult readSprite(Sprite sprite) = 0;

    virtual void setEditorControlsVisible(bool visible) = 0;
    virtual void setBorderVisible(bool visible) = 0;
    virtual void setColour(WindowColour colour) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setLengthText(const std::string& text) = 0;

    virtual void setMovementTimerInterval(std::uint32_t milliseconds) = 0;
    virtual void startMovementTimer() = 0;
    virtual void stopMovementTimer() = 0;

    // Closes the main window; the program ends once the running handler returns.
    virtual void closeWindow() = 0;
    // The load command, as "&Lataa..." runs it.
    virtual void runLoadCommand() = 0;
};

}  // namespace kiemurala
