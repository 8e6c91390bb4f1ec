#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/EditorPort.h"
#include "model/Field.h"
#include "play/Game.h"
#include "play/GamePort.h"

namespace kiemurala {

// The palette button that is down; placing gives its kind.
enum class PaletteKind { None, Apple, Block, Brick, Man, Candy };

inline constexpr std::string_view ClearQuestion = "Oletko varma, että haluat poistaa KAIKKI objektit?";

// The field editor's commands: placing with the mouse, clearing, saving and loading.
class Editor {
public:
    Editor(Game& game, GamePort& port, EditorPort& editorPort);

    void FormMouseDown(std::int32_t x, std::int32_t y, PaletteKind down);
    void Button2Click();
    void Button3Click();
    void Button4Click();

    // The load command; a failure is thrown to the caller, so that a new game
    // that runs it ends with it.
    void load();
    // Loads a field file named elsewhere (the command line, a drop) as the load
    // command does once its dialog has given the file; a failure is shown.
    void loadFieldFile(const std::string& path);

private:
    // The load command after its dialog: the chosen file into the spin boxes and the field.
    void loadChosen(const std::string& path);
    void place(std::int32_t x, std::int32_t y, PaletteKind down);
    // A placed or loaded object: in its cell, sized to its sprite, then given its kind.
    void makeObject(Point cell, std::int32_t tag);
    void save();
    void removeAllButSegments();
    std::int32_t setting(Setting setting);
    template <class Command>
    void reporting(Command&& command);

    Game& game_;
    GamePort& port_;
    EditorPort& editorPort_;
};

}  // namespace kiemurala
