#include "editor/Editor.h"

#include <utility>

#include "editor/FieldFile.h"
#include "editor/FieldFileReader.h"
#include "editor/IntegerText.h"
#include "editor/ShownText.h"
#include "editor/StrokeWalk.h"
#include "model/Kind.h"
#include "play/HandlerError.h"

namespace kiemurala {

namespace {

// The kind code each palette button places.
std::int32_t tagOf(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::Apple:
            return Kind::Apple;
        case PaletteKind::Block:
            return Kind::Block;
        case PaletteKind::Brick:
            return Kind::Brick;
        case PaletteKind::Man:
            return Kind::Man;
        case PaletteKind::Candy:
            return Kind::Candy;
        case PaletteKind::None:
            break;
    }
    return Kind::None;
}

std::int32_t readSettingLine(const SettingLine& line) {
    if (!line.value)
        throw HandlerError("'" + quotedLine(line.firstBytes, line.goesOn) + "' is not a valid integer value");
    return *line.value;
}

}  // namespace

Editor::Editor(Game& game, GamePort& port, EditorPort& editorPort)
    : game_(game), port_(port), editorPort_(editorPort) {}

template <class Command>
void Editor::reporting(Command&& command) {
    reportingFailures(port_, std::forward<Command>(command));
}

void Editor::FormMouseDown(std::int32_t x, std::int32_t y, PaletteKind down) {
    endStroke();
    reporting([&] {
        const bool stepRecorded = recorded(StepKind::Press, [&] { place(x, y, down); });
        beginStroke(x, y, stepRecorded);
    });
}

void Editor::Button2Click() {
    reporting([&] {
        if (editorPort_.askClear()) recorded(StepKind::Clear, [&] { removeAllButSegments(); });
    });
}

void Editor::Button3Click() {
    reporting([&] { save(); });
}

void Editor::Button4Click() {
    reporting([&] { load(); });
}

void Editor::place(std::int32_t x, std::int32_t y, PaletteKind down) {
    if (!pressInsideField(x, y)) return;
    const Point cell{x - x % CellSize, y - y % CellSize};
    // Any object on the cell, shown or hidden, with or without a picture, keeps it taken.
    if (game_.field().anyAt(cell)) return;
    makeObject(cell, tagOf(down));
}

void Editor::makeObject(Point cell, std::int32_t tag) {
    const ObjectId id = game_.field().create();
    try {
        dressObject(id, cell, tag);
    } catch (...) {
        noteAdded(id);
        throw;
    }
    noteAdded(id);
}

void Editor::dressObject(ObjectId id, Point cell, std::int32_t tag, bool autoSize) {
    Field& field = game_.field();
    if (autoSize) field.setAutoSize(id);
    field.setPosition(id, cell);
    // Without a kind it stays without a picture, 0 x 0, and so it stays if its sprite cannot be read.
    if (tag == Kind::None) return;
    if (const auto sprite = spriteOfKind(tag)) field.setPicture(id, game_.loadSprite(*sprite));
    field.setTag(id, tag);
}

void Editor::removeAllButSegments() {
    Field& field = game_.field();
    for (ObjectId id : field.idsNewestFirst())
        if (field.tag(id) != Kind::Segment) {
            noteRemoved(id);
            field.remove(id);
        }
}

std::int32_t Editor::setting(Setting which) {
    return spinValue(editorPort_.settingText(which));
}

void Editor::save() {
    // The field and the settings as they are when the command starts, not when the dialog closes.
    const std::string text =
        FieldFile::write(game_.field(), setting(Setting::WinLength), setting(Setting::TickInterval));
    const auto path = editorPort_.chooseSaveFile();
    if (!path) return;
    if (std::string error = editorPort_.writeFile(*path, text); !error.empty()) throw HandlerError(error);
}

void Editor::load() {
    const auto path = editorPort_.chooseOpenFile();
    if (!path) return;
    loadChosen(*path);
}

void Editor::loadFieldFile(const std::string& path) {
    reporting([&] { loadChosen(path); });
}

void Editor::loadFieldBytes(std::string_view bytes) {
    reporting([&] {
        FieldFileReader file;
        file.feed(bytes);
        file.finish();
        loadRead(file);
    });
}

void Editor::loadChosen(const std::string& path) {
    // Read as it streams in; the reader keeps only what the field and the settings need.
    FieldFileReader file;
    if (std::string error = editorPort_.readFile(path, [&](std::string_view chunk) { return file.feed(chunk); });
        !error.empty())
        throw HandlerError(error);
    file.finish();
    loadRead(file);
}

void Editor::loadRead(const FieldFileReader& file) {
    // One step, also when it fails part-way: what it changed can be undone.
    recorded(StepKind::Load, [&] {
        changeSetting(Setting::WinLength, readSettingLine(file.winLength()));
        changeSetting(Setting::TickInterval, readSettingLine(file.tickInterval()));

        removeAllButSegments();
        for (int column = 1; column <= FieldColumns; ++column) {
            for (int row = 1; row <= FieldRows; ++row) {
                const CellLine& cell = file.cell(column, row);
                if (cell.makesObject) makeObject({column * CellSize, row * CellSize}, cell.tag);
            }
        }
    });
}

}  // namespace kiemurala
