/*
 * Stands in for the window by adding a line to `calls` at the start of each port method and then
 * working on plain public members. Tests set the queues, the missing sprites and the hooks
 * beforehand, and read the transcript and the last values set afterwards. A box runs its hook
 * after its line is recorded and before it returns, so what the hook makes the game do appears in
 * the transcript between the box and its answer. No time passes here: starting the timer sets a
 * flag, and ticks must come from the test or a hook.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/BuiltinPictures.h"
#include "play/GamePort.h"

namespace kiemurala::testing {

// A scripted window for the rules: it answers boxes from a queue, fails the
// sprites it is told to, records every call in order, and can run code (such as
// fireball ticks) while a box is "open".
class FakePort : public GamePort {
public:
    // A FakeEditorPort may write into this vector too, and clearing it then drops the lines of
    // both ports. `errors` and `cues` are separate and survive such a clear.
    std::vector<std::string> calls;

    std::deque<NewGameAnswer> newGameAnswers;  // Retry when empty
    std::set<Sprite> missingSprites;
    std::function<void()> whileBoxOpen;   // runs inside every box and the load dialog
    std::function<void()> onLoadCommand;  // what the load command does
    std::function<void(Cue)> onCue;       // runs as a cue starts, to look at the game at that moment

    bool editorControlsVisible = true;
    bool borderVisible = false;
    WindowColour colour = WindowColour::ButtonFace;
    std::string caption = "Kiemurala";
    std::string lengthText = "3 / 19";
    std::uint32_t interval = 200;
    bool timerRunning = false;
    bool closed = false;
    std::vector<std::string> errors;
    std::vector<Cue> cues;

    NewGameAnswer askNewGame() override {
        calls.push_back("askNewGame");
        boxOpen();
        // The queue is looked at after the hook has run, so the hook may still add the answer. The
        // default Retry leaves no "Retry" line; a queued one does.
        if (newGameAnswers.empty()) return NewGameAnswer::Retry;
        const NewGameAnswer answer = newGameAnswers.front();
        newGameAnswers.pop_front();
        calls.push_back(answer == NewGameAnswer::Retry ? "Retry" : "Cancel");
        return answer;
    }
    void showWin() override {
        calls.push_back("showWin");
        boxOpen();
    }
    void showError(const std::string& message) override {
        calls.push_back("showError " + message);
        errors.push_back(message);
        boxOpen();
    }
    void playCue(Cue cue) override {
        calls.push_back(std::string("playCue ") + cueName(cue));
        cues.push_back(cue);
        // The cue is already in `calls` and `cues` when the hook looks.
        if (onCue) onCue(cue);
    }
    SpriteResult readSprite(Sprite sprite) override {
        const std::string name(spriteFileName(sprite));
        calls.push_back("readSprite " + name);
        // A failed read gives a null picture and a message; a good one gives a picture and an
        // empty message.
        if (missingSprites.count(sprite) != 0) return {nullptr, "Cannot open file " + name};
        return {pictureFor(sprite), {}};
    }
    void setEditorControlsVisible(bool visible) override {
        calls.push_back(visible ? "showEditorControls" : "hideEditorControls");
        editorControlsVisible = visible;
    }
    void setBorderVisible(bool visible) override {
        calls.push_back(visible ? "showBorder" : "hideBorder");
        borderVisible = visible;
    }
    void setColour(WindowColour c) override {
        calls.push_back(std::string("setColour ") + colourName(c));
        colour = c;
    }
    void setCaption(const std::string& text) override {
        calls.push_back("setCaption " + text);
        caption = text;
    }
    void setLengthText(const std::string& text) override {
        calls.push_back("setLengthText " + text);
        lengthText = text;
    }
    void setMovementTimerInterval(std::uint32_t ms) override {
        calls.push_back("setInterval " + std::to_string(ms));
        // Changing the interval leaves `timerRunning` as it was.
        interval = ms;
    }
    void startMovementTimer() override {
        calls.push_back("startTimer");
        timerRunning = true;
    }
    void stopMovementTimer() override {
        calls.push_back("stopTimer");
        timerRunning = false;
    }
    void closeWindow() override {
        calls.push_back("closeWindow");
        closed = true;
    }
    void runLoadCommand() override {
        calls.push_back("runLoadCommand");
        // The dialog's hook comes first, while the load command has not yet changed anything.
        boxOpen();
        if (onLoadCommand) onLoadCommand();
    }

    // Every sprite a picture of its own, shared between reads so tests can compare.
    static PicturePtr pictureFor(Sprite sprite) {
        if (hasBuiltinPicture(sprite)) return builtinPicture(sprite);
        // Static, so repeated reads return the same pointer and tests can compare identity, not
        // just pixels.
        static const PicturePtr fireball = solid({255, 128, 0});
        static const PicturePtr explosion = solid({255, 255, 0});
        return sprite == Sprite::Fireball ? fireball : explosion;
    }

    static const char* cueName(Cue cue) {
        switch (cue) {
            case Cue::Eat:
                return "Eat";
            case Cue::Death:
                return "Death";
            case Cue::Shot:
                return "Shot";
        }
        // Reached only by a value outside the cases above.
        return "?";
    }
    static const char* colourName(WindowColour c) {
        switch (c) {
            case WindowColour::ButtonFace:
                return "ButtonFace";
            case WindowColour::Black:
                return "Black";
            case WindowColour::Purple:
                return "Purple";
        }
        return "?";
    }

private:
    void boxOpen() {
        if (whileBoxOpen) whileBoxOpen();
    }
    static PicturePtr solid(Rgb colour) {
        auto picture = std::make_shared<Picture>();
        picture->width = 10;
        picture->height = 10;
        // The count must stay width times height: 10 x 10 = 100.
        picture->pixels.assign(100, colour);
        return picture;
    }
};

}  // namespace kiemurala::testing
