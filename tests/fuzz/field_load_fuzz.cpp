// Loads any bytes as a field file through the editor's port, from a port that
// holds them in memory and hands them over in chunks of varying size.
// The oracle: the load does what a plain reading of the whole file says, a
// failing load's message is the game's own, the save writes the field back in
// the game's own form, and loading that gives back the same field and
// settings, whose save is the same bytes again.
//
// An input costs little more than the game's own loads and saves: the ports
// keep no transcript, the plain reading points into the input instead of
// copying its lines, and the save is loaded again by the same editor (which
// first removes what the first load made) instead of by a game built anew.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorPort.h"
#include "editor/IntegerText.h"
#include "editor/ShownText.h"
#include "play/Game.h"
#include "play/QuietGamePort.h"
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
    objects.reserve(field.size());
    field.forEach([&](const ObjectView& v) {
        objects.push_back({v.Tag, v.Left, v.Top, v.Width, v.Height, v.picture != nullptr && *v.picture != nullptr});
    });
    return objects;
}

// The window's side of the game: it keeps the messages it shows, and every sprite reads.
class MessagePort final : public QuietGamePort {
public:
    std::vector<std::string> errors;

    void showError(const std::string& message) override { errors.push_back(message); }
    SpriteResult readSprite(Sprite sprite) override { return {testing::FakePort::pictureFor(sprite), {}}; }

    std::string firstError() const { return errors.empty() ? "none" : errors.front(); }
};

// The editor's side: the open dialog gives the one file it holds, handed over in
// chunks; the save dialog gives a file whose bytes it keeps; two spin boxes' texts.
class MemoryFilePort final : public EditorPort {
public:
    std::string_view file;
    std::size_t chunkSize = 1;
    std::string saved;
    std::string winLengthText = "19";
    std::string tickIntervalText = "200";

    bool askClear() override { return false; }
    std::optional<std::string> chooseSaveFile() override { return "saved.kmu"; }
    std::optional<std::string> chooseOpenFile() override { return "field.kmu"; }

    std::string writeFile(const std::string&, const std::string& bytes) override {
        saved = bytes;
        return {};
    }

    std::string readFile(const std::string&, const ChunkReader& take) override {
        for (std::size_t at = 0; at < file.size() && take(file.substr(at, chunkSize)); at += chunkSize) {
        }
        return {};
    }

    std::string settingText(Setting setting) override { return text(setting); }
    void setSettingValue(Setting setting, std::int32_t value) override { text(setting) = std::to_string(value); }

    std::string& text(Setting setting) { return setting == Setting::WinLength ? winLengthText : tickIntervalText; }
};

// A fresh game on an empty field, and its editor.
struct Session {
    MessagePort port;
    Game game{port};
    MemoryFilePort files;
    Editor editor{game, port, files};

    Session() { game.FormCreate(); }

    void load(std::string_view bytes, std::size_t chunkSize) {
        files.file = bytes;
        files.chunkSize = chunkSize;
        port.errors.clear();
        editor.Button4Click();
    }

    std::string save() {
        files.saved.clear();
        editor.Button3Click();
        check(port.errors.empty(), "a save failed: " + port.firstError());
        return files.saved;
    }
};

// The lines that mean something, read whole: the cells', then the two settings.
struct PlainReading {
    std::array<CellLine, FieldFile::CellLines> cells;
    std::string_view winLine;
    std::string_view tickLine;
};

PlainReading readPlainly(std::string_view bytes) {
    PlainReading file;
    std::size_t at = 0;
    for (CellLine& cell : file.cells) cell = testing::cellOfLine(testing::takeLine(bytes, at));
    file.winLine = testing::takeLine(bytes, at);
    file.tickLine = testing::takeLine(bytes, at);
    return file;
}

std::string invalidMessage(std::string_view line) {
    return "'" + quotedLine(line.substr(0, QuotedLineLimit), line.size() > QuotedLineLimit) +
           "' is not a valid integer value";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The chunks a disk might hand over: from one byte to the whole file.
    const std::size_t chunkSize = 1 + (size == 0 ? 0 : data[size / 2] % 64) * (1 + size % 97);

    Session session;
    session.load(bytes, chunkSize);

    // What the file says, read whole.
    const PlainReading file = readPlainly(bytes);
    const auto winLength = parseInteger(file.winLine);
    const auto tickInterval = parseInteger(file.tickLine);

    if (!winLength || !tickInterval) {
        const std::string expected = invalidMessage(winLength ? file.tickLine : file.winLine);
        check(session.port.errors == std::vector<std::string>{expected},
              "the message is not the game's: " + session.port.firstError() + " instead of " + expected);
        check(session.game.field().size() == 0, "a failing load changed the field");
        check(session.files.winLengthText == (winLength ? std::to_string(*winLength) : "19"),
              "the win length after a failing load");
        check(session.files.tickIntervalText == "200", "the tick interval after a failing load");
        return 0;
    }
    check(session.port.errors.empty(), "a good file failed: " + session.port.firstError());
    check(session.files.winLengthText == std::to_string(*winLength), "the win length read");
    check(session.files.tickIntervalText == std::to_string(*tickInterval), "the tick interval read");

    // One object per cell whose line asks for one, column by column; a kind with
    // its sprite, else none. The save writes each such cell's kind, and nothing
    // for the other cells.
    const std::vector<LoadedObject> loaded = objectsOf(session.game.field());
    std::string expectedSave;
    expectedSave.reserve(FieldFile::CellLines * 3 + 32);
    std::size_t next = 0;
    for (int column = 1; column <= 66; ++column)
        for (int row = 1; row <= 40; ++row) {
            const CellLine& cell = file.cells[FieldFile::lineOf(column, row)];
            if (cell.makesObject) {
                check(next < loaded.size(), "too few objects were loaded");
                const LoadedObject& object = loaded[next++];
                check(
                    object.tag == cell.tag && object.left == column * 10 && object.top == row * 10 &&
                        object.hasPicture == (cell.tag != 0) && (object.width == 0) == (cell.tag == 0),
                    "column " + std::to_string(column) + ", row " + std::to_string(row) + " is not what the file says");
                expectedSave += std::to_string(cell.tag);
            }
            expectedSave += "\r\n";
        }
    check(next == loaded.size(), "more objects were loaded than the file asks for");
    expectedSave += std::to_string(*winLength) + "\r\n" + std::to_string(*tickInterval) + "\r\n";

    // Saved and loaded again, in another chunk size and over spin boxes that say
    // something else, it comes back the same.
    const std::string saved = session.save();
    check(saved == expectedSave, "the save is not the loaded field in the game's own form");
    const std::string winLengthText = session.files.winLengthText;
    const std::string tickIntervalText = session.files.tickIntervalText;
    session.files.winLengthText = session.files.tickIntervalText = "?";
    session.load(saved, 1 + (chunkSize + size) % 256);
    check(session.port.errors.empty(), "the saved field does not load: " + session.port.firstError());
    check(objectsOf(session.game.field()) == loaded, "the field changed in a save and a load");
    check(session.files.winLengthText == winLengthText, "the win length changed in a save and a load");
    check(session.files.tickIntervalText == tickIntervalText, "the tick interval changed in a save and a load");
    check(session.save() == saved, "a second save wrote other bytes");
    return 0;
}
