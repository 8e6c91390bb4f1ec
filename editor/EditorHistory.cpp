// The editor's history: strokes, the steps that commands record, undo and redo,
// and a game as one step.
#include <utility>

#include "editor/Editor.h"
#include "editor/StrokeWalk.h"
#include "model/Kind.h"
#include "play/HandlerError.h"

namespace kiemurala {

namespace {

// A failure in a handler goes to the error box, as every handler's does.
template <class Command>
void reportingTo(GamePort& port, Command&& command) {
    try {
        command();
    } catch (const HandlerError& error) {
        port.showError(error.what());
    }
}

}  // namespace

bool Editor::recorded(StepKind kind, const std::function<void()>& command) {
    // A command run inside another one is part of its step.
    if (recording_ != nullptr) {
        command();
        return false;
    }
    EditStep step;
    step.kind = kind;
    recording_ = &step;
    try {
        command();
    } catch (...) {
        // What a failing command changed stays changed, and so it is a step; an error ends a stroke.
        recording_ = nullptr;
        finishStep(std::move(step));
        stroke_ = {};
        throw;
    }
    recording_ = nullptr;
    return finishStep(std::move(step));
}

bool Editor::finishStep(EditStep step) {
    const StepKind kind = step.kind;
    const bool strokeGrows = kind == StepKind::Stroke && stroke_.active && stroke_.ownsLastStep;
    // Any other change ends a stroke.
    if (kind != StepKind::Stroke) stroke_ = {};
    if (step.empty()) return false;
    if (strokeGrows)
        history_.extendLast(std::move(step));
    else
        history_.record(std::move(step));
    if (kind == StepKind::Stroke) stroke_.ownsLastStep = true;
    return true;
}

void Editor::noteAdded(ObjectId id) {
    if (recording_ != nullptr) recording_->added.push_back(recordOf(game_.field().view(id)));
}

void Editor::noteRemoved(ObjectId id) {
    if (recording_ != nullptr) recording_->removed.push_back(recordOf(game_.field().view(id)));
}

SettingTexts Editor::settingTexts() {
    return {editorPort_.peekSettingText(Setting::WinLength), editorPort_.peekSettingText(Setting::TickInterval)};
}

void Editor::changeSetting(Setting setting, std::int32_t value) {
    if (recording_ != nullptr && !recording_->settingsBefore) recording_->settingsBefore = settingTexts();
    editorPort_.setSettingValue(setting, value);
    if (recording_ != nullptr) recording_->settingsAfter = settingTexts();
}

// --- Strokes -------------------------------------------------------------------

void Editor::beginStroke(std::int32_t x, std::int32_t y, bool pressRecorded) {
    if (playing_ || !pressInsideField(x, y)) return;
    stroke_ = {true, {x, y}, pressRecorded};
}

void Editor::strokeTo(std::int32_t x, std::int32_t y, PaletteKind down) {
    if (!stroke_.active || playing_) return;
    const Point from = stroke_.last;
    stroke_.last = {x, y};
    // Without a palette button down a stroke places nothing; a single press still places its kind-0 object.
    if (down == PaletteKind::None) return;
    reportingTo(port_, [&] {
        recorded(StepKind::Stroke, [&] {
            for (const Point press : strokePresses(from, {x, y})) place(press.x, press.y, down);
        });
    });
}

void Editor::endStroke() {
    stroke_ = {};
}

// --- Undo and redo -------------------------------------------------------------

void Editor::undo() {
    if (playing_) return;
    endStroke();
    const std::optional<EditStep> step = history_.takeUndo();
    if (step) reportingTo(port_, [&] { apply(*step, true); });
}

void Editor::redo() {
    if (playing_) return;
    endStroke();
    const std::optional<EditStep> step = history_.takeRedo();
    if (step) reportingTo(port_, [&] { apply(*step, false); });
}

void Editor::apply(const EditStep& step, bool undoing) {
    const std::vector<ObjectRecord>& gone = undoing ? step.added : step.removed;
    const std::vector<ObjectRecord>& back = undoing ? step.removed : step.added;
    const std::optional<SettingTexts>& settings = undoing ? step.settingsBefore : step.settingsAfter;
    if (settings) {
        editorPort_.restoreSettingText(Setting::WinLength, settings->winLength);
        editorPort_.restoreSettingText(Setting::TickInterval, settings->tickInterval);
    }
    // Objects the fireball tick has taken meanwhile are gone already.
    Field& field = game_.field();
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        if (field.contains(it->id)) field.remove(it->id);
    for (const ObjectRecord& record : back) restoreObject(record);
}

void Editor::restoreObject(const ObjectRecord& record) {
    Field& field = game_.field();
    if (field.contains(record.id)) field.remove(record.id);
    // Under its old id it takes its old place in creation order, and so in drawing and in every scan.
    field.restore(record.id);
    field.setVisible(record.id, record.visible);
    field.setHelpKeyword(record.id, record.helpKeyword);
    dressObject(record.id, record.position, record.tag, record.autoSize);
}

// --- A game as one step ----------------------------------------------------------

void Editor::playStarting() {
    endStroke();
    playing_ = true;
    playSnapshot_ = nonSegmentRecords(game_.field());
    playSettings_ = settingTexts();
}

void Editor::playEnded() {
    if (!playing_) return;
    playing_ = false;
    EditStep step = changesSince(playSnapshot_, game_.field(), StepKind::Game);
    playSnapshot_ = {};
    if (SettingTexts now = settingTexts(); !(now == playSettings_)) {
        step.settingsBefore = std::move(playSettings_);
        step.settingsAfter = std::move(now);
    }
    finishStep(std::move(step));
}

void Editor::loadAfterGame() {
    playEnded();
    load();
}

}  // namespace kiemurala
