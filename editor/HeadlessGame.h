#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/EditorPort.h"
#include "play/Game.h"
#include "play/QuietGamePort.h"

namespace kiemurala {

// A game that nobody watches, as a new game leaves it: the window's creation,
// then Retry after a game, which lays the fresh worm (head at column 4, row 2,
// heading right) and runs the load command on one field file. The spin boxes are
// two texts; sprites are blank 10 x 10 pictures, so every object has the size
// the real sprites give it, unless the game is to be shown (a demonstration)
// and is given the real ones. After the load every new-game question is answered
// Cancel, so a game played on it ends at its death or win, and the port notes
// which. The shell's --check and --solve, the solver and its replays use it.
class HeadlessGame : public QuietGamePort, private EditorPort {
public:
    // Reads the chosen file: hands its bytes to `take` in chunks and returns an
    // empty string, or the failure's message ("Cannot open file ...").
    using FileRead = std::function<std::string(const ChunkReader& take)>;

    // Where sprites come from; without one, every sprite is a blank 10 x 10 picture.
    using SpriteReader = std::function<SpriteResult(Sprite sprite)>;

    explicit HeadlessGame(const FileRead& read, SpriteReader sprites = {});
    // The bytes of a field file, as a save writes them.
    explicit HeadlessGame(std::string_view fieldFileBytes, SpriteReader sprites = {});
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Empty when the file loaded; else the load command's message, as its error box shows it.
    const std::string& loadError() const { return loadError_; }
    bool loaded() const { return loadError_.empty(); }

    Game& game() { return game_; }
    const Game& game() const { return game_; }
    // The spin boxes after the load, and their values as "&Valmis!" reads them.
    const std::string& winLengthText() const { return winLengthText_; }
    const std::string& intervalText() const { return intervalText_; }
    std::int32_t winLength() const;
    std::uint32_t interval() const;

    // "&Valmis!": play starts with the loaded settings, and nothing has ended yet.
    void startPlay();
    bool won() const { return won_; }
    // The death's message, once a collision has ended the game.
    const std::optional<std::string>& death() const { return death_; }
    bool ended() const { return won_ || death_.has_value(); }
    // Forgets how the last game ended, for a game state set up again by hand.
    void clearEnd();

    // GamePort
    NewGameAnswer askNewGame() override;
    void showWin() override { won_ = true; }
    void setColour(WindowColour colour) override;
    void setCaption(const std::string& caption) override;
    SpriteResult readSprite(Sprite sprite) override;
    void runLoadCommand() override;

private:
    // EditorPort: the open dialog chooses the one file; nothing else is asked.
    bool askClear() override { return false; }
    std::optional<std::string> chooseSaveFile() override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile() override { return std::string("kentta.kmu"); }
    std::string writeFile(const std::string&, const std::string&) override { return "Cannot create file"; }
    std::string readFile(const std::string& path, const ChunkReader& take) override;
    std::string settingText(Setting setting) override { return text(setting); }
    void setSettingValue(Setting setting, std::int32_t value) override { text(setting) = std::to_string(value); }
    std::string& text(Setting setting) { return setting == Setting::WinLength ? winLengthText_ : intervalText_; }

    FileRead read_;
    SpriteReader sprites_;
    std::string winLengthText_ = "19";
    std::string intervalText_ = "200";
    bool layingWorm_ = true;
    bool dying_ = false;
    bool won_ = false;
    std::optional<std::string> death_;
    std::string loadError_;
    Game game_{*this};
};

}  // namespace kiemurala
