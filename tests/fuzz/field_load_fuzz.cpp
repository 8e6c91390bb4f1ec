// Loads any bytes as a field file through the editor's port, from a fake port
// that holds them in memory and hands them over in chunks of varying size.
// The oracle: the load does what a plain reading of the whole file says, a
// failing load's message is the game's own, and a load then a save then a load
// gives back the same field and settings, the second save the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "editor/IntegerText.h"
#include "editor/ShownText.h"
#include "play/Game.h"
#include "support/FakeEditorPort.h"
#include "support/FakePort.h"
#include "support/WholeFileReading.h"

namespace {

using namespace kiemurala;

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "field_load oracle: " << what << "\n";
    std::abort();
}

void check(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

struct LoadedObject {
    std::int32_t tag;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    bool hasPicture;
    friend bool operator==(const LoadedObject&, const LoadedObject&) = default;
};

std::vector<LoadedObject> objectsOf(const Field& field) {
    std::vector<LoadedObject> objects;
    field.forEach([&](const ObjectView& v) {
        objects.push_back({v.Tag, v.Left, v.Top, v.Width, v.Height, v.picture != nullptr && *v.picture != nullptr});
    });
    return objects;
}

std::string firstError(const testing::FakePort& port) {
    return port.errors.empty() ? "none" : port.errors.front();
}

// A fresh game on an empty field, its editor, and the two fake ports.
struct Session {
    testing::FakePort port;
    Game game{port};
    testing::FakeEditorPort files;
    Editor editor{game, port, files};

    Session() { game.FormCreate(); }

    void load(const std::string& bytes, std::size_t chunkSize) {
        files.files["field.kmu"] = bytes;
        files.chunkSize = chunkSize;
        files.openAnswers = {"field.kmu"};
        port.errors.clear();
        editor.Button4Click();
    }

    std::string save() {
        files.saveAnswers = {"saved.kmu"};
        editor.Button3Click();
        check(port.errors.empty(), "a save failed: " + firstError(port));
        return files.files.at("saved.kmu");
    }
};

std::string invalidMessage(const std::string& line) {
    return "'" + quotedLine(std::string_view(line).substr(0, QuotedLineLimit), line.size() > QuotedLineLimit) +
           "' is not a valid integer value";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The chunks a disk might hand over: from one byte to the whole file.
    const std::size_t chunkSize = 1 + (size == 0 ? 0 : data[size / 2] % 64) * (1 + size % 97);

    Session first;
    first.load(bytes, chunkSize);

    // What the file says, read whole.
    const std::vector<std::string> lines = testing::allLines(bytes);
    const std::string winLine = testing::lineAt(lines, FieldFile::WinLengthLine);
    const std::string tickLine = testing::lineAt(lines, FieldFile::TickIntervalLine);
    const auto winLength = parseInteger(winLine);
    const auto tickInterval = parseInteger(tickLine);

    if (!winLength || !tickInterval) {
        const std::string expected = invalidMessage(winLength ? tickLine : winLine);
        check(first.port.errors == std::vector<std::string>{expected},
              "the message is not the game's: " + firstError(first.port) + " instead of " + expected);
        check(first.game.field().size() == 0, "a failing load changed the field");
        check(first.files.winLengthText == (winLength ? std::to_string(*winLength) : "19"),
              "the win length after a failing load");
        check(first.files.tickIntervalText == "200", "the tick interval after a failing load");
        return 0;
    }
    check(first.port.errors.empty(), "a good file failed: " + firstError(first.port));
    check(first.files.winLengthText == std::to_string(*winLength), "the win length read");
    check(first.files.tickIntervalText == std::to_string(*tickInterval), "the tick interval read");

    // One object per cell whose line asks for one, column by column; a kind with its sprite, else none.
    const std::vector<LoadedObject> loaded = objectsOf(first.game.field());
    std::size_t next = 0;
    for (int column = 1; column <= 66; ++column)
        for (int row = 1; row <= 40; ++row) {
            const CellLine cell = testing::cellOfLine(testing::lineAt(lines, FieldFile::lineOf(column, row)));
            if (!cell.makesObject) continue;
            check(next < loaded.size(), "too few objects were loaded");
            const LoadedObject& object = loaded[next++];
            check(object.tag == cell.tag && object.left == column * 10 && object.top == row * 10 &&
                      object.hasPicture == (cell.tag != 0) && (object.width == 0) == (cell.tag == 0),
                  "column " + std::to_string(column) + ", row " + std::to_string(row) + " is not what the file says");
        }
    check(next == loaded.size(), "more objects were loaded than the file asks for");

    // Saved and loaded again, in another chunk size, it comes back the same.
    const std::string saved = first.save();
    Session second;
    second.load(saved, 1 + chunkSize % 13);
    check(second.port.errors.empty(), "the saved field does not load: " + firstError(second.port));
    check(objectsOf(second.game.field()) == loaded, "the field changed in a save and a load");
    check(second.files.winLengthText == first.files.winLengthText, "the win length changed in a save and a load");
    check(second.files.tickIntervalText == first.files.tickIntervalText,
          "the tick interval changed in a save and a load");
    check(second.save() == saved, "a second save wrote other bytes");
    return 0;
}
