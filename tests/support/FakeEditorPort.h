#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorPort.h"

namespace kiemurala::testing {

// A scripted editor side of the window: it answers the clear question and the
// two file dialogs from queues, keeps files in memory and fails the ones it is
// told to, holds the two spin boxes' texts, and records every call in order.
// Point `log` at a FakePort's calls to get one transcript of both ports.
class FakeEditorPort : public EditorPort {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;

    std::deque<bool> clearAnswers;                       // "&No" when empty
    std::deque<std::optional<std::string>> saveAnswers;  // cancelled when empty
    std::deque<std::optional<std::string>> openAnswers;  // cancelled when empty
    std::function<void()> whileBoxOpen;                  // runs inside the clear box and both dialogs

    // The file system: a path's bytes. Reading a path that is not here fails.
    std::map<std::string, std::string> files;
    // Paths whose writing fails, with the failure's message; the file keeps its old bytes.
    std::map<std::string, std::string> writeErrors;
    // Paths whose reading fails even though they exist, with the failure's message.
    std::map<std::string, std::string> readErrors;
    // A file is handed to the reader in chunks of this many bytes; the last read handed over this many in all.
    std::size_t chunkSize = 4096;
    std::size_t bytesHandedOver = 0;

    // The spin boxes' texts, as the window starts.
    std::string winLengthText = "19";
    std::string tickIntervalText = "200";

    bool askClear() override {
        record("askClear");
        boxOpen();
        const bool yes = !clearAnswers.empty() && clearAnswers.front();
        if (!clearAnswers.empty()) clearAnswers.pop_front();
        record(yes ? "Yes" : "No");
        return yes;
    }

    std::optional<std::string> chooseSaveFile() override { return choose("chooseSaveFile", saveAnswers); }
    std::optional<std::string> chooseOpenFile() override { return choose("chooseOpenFile", openAnswers); }

    std::string writeFile(const std::string& path, const std::string& bytes) override {
        record("writeFile " + path);
        if (const auto failure = writeErrors.find(path); failure != writeErrors.end()) return failure->second;
        files[path] = bytes;
        return {};
    }

    std::string readFile(const std::string& path, const ChunkReader& take) override {
        record("readFile " + path);
        if (const auto failure = readErrors.find(path); failure != readErrors.end()) return failure->second;
        const auto file = files.find(path);
        if (file == files.end()) return "Cannot open file " + path;
        const std::string_view bytes = file->second;
        bytesHandedOver = 0;
        while (bytesHandedOver < bytes.size()) {
            const std::string_view chunk = bytes.substr(bytesHandedOver, chunkSize);
            bytesHandedOver += chunk.size();
            if (!take(chunk)) break;
        }
        return {};
    }

    std::string settingText(Setting setting) override {
        record(std::string("settingText ") + settingName(setting));
        return text(setting);
    }

    void setSettingValue(Setting setting, std::int32_t value) override {
        record(std::string("setSetting ") + settingName(setting) + " " + std::to_string(value));
        text(setting) = std::to_string(value);
    }

    // A look that asks nothing of the window: not part of the transcript.
    std::string peekSettingText(Setting setting) override { return text(setting); }

    void restoreSettingText(Setting setting, const std::string& value) override {
        record(std::string("restoreSetting ") + settingName(setting) + " " + value);
        text(setting) = value;
    }

    std::string& text(Setting setting) { return setting == Setting::WinLength ? winLengthText : tickIntervalText; }

    static const char* settingName(Setting setting) {
        return setting == Setting::WinLength ? "WinLength" : "TickInterval";
    }

private:
    void record(std::string call) { log->push_back(std::move(call)); }

    void boxOpen() {
        if (whileBoxOpen) whileBoxOpen();
    }

    std::optional<std::string> choose(const char* call, std::deque<std::optional<std::string>>& answers) {
        record(call);
        boxOpen();
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace kiemurala::testing
