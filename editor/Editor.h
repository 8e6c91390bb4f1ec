#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorPort.h"
#include "editor/History.h"
#include "model/Field.h"
#include "model/RuleText.h"
#include "play/Game.h"
#include "play/GamePort.h"

namespace kiemurala {

class FieldFileReader;

// The palette button that is down; placing gives its kind.
enum class PaletteKind { None, Apple, Block, Brick, Man, Candy };

inline constexpr std::string_view ClearQuestion =
    KIEMURALA_TEXT("Rules", "Oletko varma, että haluat poistaa KAIKKI objektit?");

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
    // Loads the bytes of a field file made elsewhere (a new field of the
    // generator) as the load command loads a file: one step; a failure is shown.
    void loadFieldBytes(std::string_view bytes);

    // --- Strokes, undo and redo (EditorHistory.cpp) ---
    // A press that reached FormMouseDown inside the field starts a stroke: while the
    // button stays down, every cell the pointer enters is pressed too, and the whole
    // stroke is one step.
    void strokeTo(std::int32_t x, std::int32_t y, PaletteKind down);
    void endStroke();
    bool strokeActive() const { return stroke_.active; }
    // Ctrl+Z and Ctrl+Y: one step back or forward, in editor mode only.
    void undo();
    void redo();
    bool canUndo() const { return !playing_ && history_.canUndo(); }
    bool canRedo() const { return !playing_ && history_.canRedo(); }
    const History& history() const { return history_; }
    // "&Valmis!" is starting play: what the game may change is noted.
    void playStarting();
    // The load command that ends a new game: the game just over becomes one step,
    // then the load runs (and is a step of its own).
    void loadAfterGame();

private:
    // The load command after its dialog: the chosen file into the spin boxes and the field.
    void loadChosen(const std::string& path);
    void loadRead(const FieldFileReader& file);
    void place(std::int32_t x, std::int32_t y, PaletteKind down);
    // A placed or loaded object: in its cell, sized to its sprite, then given its kind.
    void makeObject(Point cell, std::int32_t tag);
    // The second half of making an object, shared by placing, loading, undo and redo.
    void dressObject(ObjectId id, Point cell, std::int32_t tag, bool autoSize = true);
    void save();
    void removeAllButSegments();
    std::int32_t setting(Setting setting);
    template <class Command>
    void reporting(Command&& command);

    // The history's side of the commands above.
    bool recorded(StepKind kind, const std::function<void()>& command);
    bool finishStep(EditStep step);
    void noteAdded(ObjectId id);
    void noteRemoved(ObjectId id);
    void changeSetting(Setting setting, std::int32_t value);
    SettingTexts settingTexts();
    void beginStroke(std::int32_t x, std::int32_t y, bool pressRecorded);
    void playEnded();
    void apply(const EditStep& step, bool undoing);
    void restoreObject(const ObjectRecord& record);

    Game& game_;
    GamePort& port_;
    EditorPort& editorPort_;

    History history_;
    EditStep* recording_ = nullptr;
    struct Stroke {
        bool active = false;
        Point last;
        bool ownsLastStep = false;  // the last step recorded is this stroke's
    } stroke_;
    bool playing_ = false;
    std::vector<ObjectRecord> playSnapshot_;
    SettingTexts playSettings_;
};

}  // namespace kiemurala
