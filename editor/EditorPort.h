#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/IntegerText.h"

namespace kiemurala {

// The two settings that live in the editor's spin boxes.
enum class Setting { WinLength, TickInterval };

// What reading a file gives: its bytes, or the message for the failure.
struct FileRead {
    std::optional<std::string> bytes;
    std::string error;
};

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
    virtual FileRead readFile(const std::string& path) = 0;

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
