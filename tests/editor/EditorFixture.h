#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "model/Field.h"
#include "play/Game.h"
#include "support/FakeEditorPort.h"
#include "support/FakePort.h"
#include "support/FieldBuilders.h"

namespace kiemurala::testing {

// The game's port, with a look at the field at the moment a sprite is read.
class SpriteWatchingPort : public FakePort {
public:
    std::function<void(Sprite)> onReadSprite;

    SpriteResult readSprite(Sprite sprite) override {
        SpriteResult result = FakePort::readSprite(sprite);
        if (onReadSprite) onReadSprite(sprite);
        return result;
    }
};

// Everything about one field object that the editor can change.
struct ObjectState {
    ObjectId id = 0;
    std::int32_t tag = 0;
    Point at;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool visible = true;
    std::string name;
    bool hasPicture = false;
    friend bool operator==(const ObjectState&, const ObjectState&) = default;
};

inline void PrintTo(const ObjectState& s, std::ostream* os) {
    *os << "#" << s.id << " tag " << s.tag << " at (" << s.at.x << ", " << s.at.y << ") " << s.width << "x" << s.height
        << (s.visible ? "" : " hidden") << (s.name.empty() ? "" : " " + s.name)
        << (s.hasPicture ? " picture" : " no picture");
}

inline ObjectState stateOf(const ObjectView& v) {
    return {v.id,     v.Tag,     {v.Left, v.Top},     v.Width,
            v.Height, v.Visible, std::string(v.Name), v.picture != nullptr && *v.picture != nullptr};
}

// Every object, oldest first.
inline std::vector<ObjectState> snapshot(const Field& field) {
    std::vector<ObjectState> all;
    field.forEach([&](const ObjectView& v) { all.push_back(stateOf(v)); });
    return all;
}

// Column c, row r (both from 1) to the line that holds that cell in a field file.
constexpr std::size_t cellLine(int column, int row) {
    return static_cast<std::size_t>((column - 1) * 40 + (row - 1));
}

// The text of a field file: the given cell lines, every other cell empty, then
// the two settings lines, each line ended by `eol` (the last one only when `finalEol`).
inline std::string fieldFileText(const std::map<std::pair<int, int>, std::string>& cells, const std::string& winLength,
                                 const std::string& tickInterval, const std::string& eol = "\r\n",
                                 bool finalEol = true) {
    std::vector<std::string> lines(2640);
    for (const auto& [cell, text] : cells) lines[cellLine(cell.first, cell.second)] = text;
    lines.push_back(winLength);
    lines.push_back(tickInterval);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalEol) text += eol;
    }
    return text;
}

// Splits text written with CR LF after every line. Fails the test when a
// line break is anything else or the text does not end with one.
inline std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cr = text.find("\r\n", start);
        if (cr == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: \"" << text.substr(start) << "\"";
            break;
        }
        std::string line = text.substr(start, cr - start);
        if (line.find_first_of("\r\n") != std::string::npos)
            ADD_FAILURE() << "a lone CR or LF in line " << lines.size();
        lines.push_back(std::move(line));
        start = cr + 2;
    }
    return lines;
}

// A game on an empty field with its editor; both ports write one transcript.
class EditorFixture : public ::testing::Test {
protected:
    SpriteWatchingPort port;
    Game game{port};
    FakeEditorPort files;
    Editor editor{game, port, files};

    void SetUp() override {
        game.FormCreate();
        files.log = &port.calls;
    }

    Field& field() { return game.field(); }

    std::vector<ObjectState> objects() const { return snapshot(game.field()); }

    // The objects lying exactly at a position, oldest first.
    std::vector<ObjectState> objectsAt(Point at) const {
        std::vector<ObjectState> found;
        for (const ObjectState& s : objects())
            if (s.at == at) found.push_back(s);
        return found;
    }

    // Saves through the dialog to `path` and returns the written lines.
    std::vector<std::string> saveLines(const std::string& path = "saved.kmu") {
        files.saveAnswers.push_back(path);
        editor.Button3Click();
        const auto file = files.files.find(path);
        if (file == files.files.end()) {
            ADD_FAILURE() << "nothing written to " << path;
            return {};
        }
        return crLfLines(file->second);
    }

    // Loads `text` through the dialog with the load button.
    void loadText(const std::string& text, const std::string& path = "field.kmu") {
        files.files[path] = text;
        files.openAnswers.push_back(path);
        editor.Button4Click();
    }
};

}  // namespace kiemurala::testing
