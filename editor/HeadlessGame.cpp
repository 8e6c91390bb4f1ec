#include "editor/HeadlessGame.h"

#include <memory>
#include <utility>

#include "editor/Editor.h"
#include "play/HandlerError.h"

namespace kiemurala {

namespace {

// Every sprite of the game is 10 x 10; what it shows does not matter here.
PicturePtr blankSprite() {
    static const PicturePtr picture = [] {
        auto blank = std::make_shared<Picture>();
        blank->width = 10;
        blank->height = 10;
        blank->pixels.assign(100, Rgb{255, 255, 255});
        return PicturePtr(std::move(blank));
    }();
    return picture;
}

HeadlessGame::FileRead bytesReader(std::string_view bytes) {
    return [bytes](const ChunkReader& take) {
        take(bytes);
        return std::string();
    };
}

}  // namespace

HeadlessGame::HeadlessGame(std::string_view fieldFileBytes, SpriteReader sprites)
    : HeadlessGame(bytesReader(fieldFileBytes), std::move(sprites)) {}

HeadlessGame::HeadlessGame(const FileRead& read, SpriteReader sprites) : read_(read), sprites_(std::move(sprites)) {
    game_.FormCreate();
    try {
        game_.UusiPeli();
    } catch (const HandlerError& error) {
        loadError_ = errorBoxText(error.what());
    }
    layingWorm_ = false;
    read_ = nullptr;  // the bytes it reads need not outlive the load
}

std::int32_t HeadlessGame::winLength() const {
    return spinValue(winLengthText_);
}

std::uint32_t HeadlessGame::interval() const {
    // A negative setting reaches the timer as the unsigned number with the same bits.
    return static_cast<std::uint32_t>(spinValue(intervalText_));
}

void HeadlessGame::startPlay() {
    clearEnd();
    game_.AloitaPeli(winLength(), interval());
}

void HeadlessGame::clearEnd() {
    won_ = false;
    dying_ = false;
    death_.reset();
}

NewGameAnswer HeadlessGame::askNewGame() {
    return layingWorm_ ? NewGameAnswer::Retry : NewGameAnswer::Cancel;
}

void HeadlessGame::setColour(WindowColour colour) {
    // A death turns the window black just before its message becomes the caption.
    dying_ = colour == WindowColour::Black;
}

void HeadlessGame::setCaption(const std::string& caption) {
    if (dying_ && !death_) death_ = caption;
}

SpriteResult HeadlessGame::readSprite(Sprite sprite) {
    if (sprites_) return sprites_(sprite);
    return {blankSprite(), {}};
}

void HeadlessGame::runLoadCommand() {
    Editor editor(game_, *this, *this);
    editor.load();  // a failure ends the new game, and is noted by the constructor
}

std::string HeadlessGame::readFile(const std::string&, const ChunkReader& take) {
    return read_ ? read_(take) : std::string("Cannot open file");
}

}  // namespace kiemurala
