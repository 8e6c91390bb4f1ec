#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/IntegerText.h"

namespace kiemurala {

// The two settings that live in the editor's spin boxes.
enum class Setting { WinLength, TickInterval };

// Takes the next chunk of a file being read; false when it needs no more of it.
using ChunkReader = std::function<bool(std::string_view chunk)>;

// What the field editor asks of the window beyond the game's port.
class EditorPort {
public:
    virtual ~EditorPort() = default;

    // "Oletko varma, että haluat poistaa KAIKKI objektit?": true for "&Yes".
    virtual bool askClear() = 0;
    // The save and open dialogs: the chosen file, or nothing when cancelled.
    virtual std::optional<std::string> chooseSaveFile() = 0;
    virtual std::optional<std::string> chooseOpenFile() = 0;
    // Writes the whole file, replacing it; an empty string on success, else the failure's message.
    virtual std::string writeFile(const std::string& path, const std::string& bytes) = 0;
    // Opens a file and hands its bytes to `take` in chunks of a bounded size,
    // from its start, until the file ends or `take` wants no more; the bytes
    // never need to fit in memory at once. An empty string when the file was
    // read, else the failure's message ("Cannot open file ...").
    virtual std::string readFile(const std::string& path, const ChunkReader& take) = 0;

    // A spin box's text, and setting it to a value.
    virtual std::string settingText(Setting setting) = 0;
    virtual void setSettingValue(Setting setting, std::int32_t value) = 0;

    // Undo's side of the spin boxes: a look at a text that asks nothing of the
    // window, and a text put back exactly as it was.
    virtual std::string peekSettingText(Setting setting) { return settingText(setting); }
    virtual void restoreSettingText(Setting setting, const std::string& text) {
        setSettingValue(setting, spinValue(text));
    }
};

}  // namespace kiemurala
