// What the editor's history costs: the memory one step holds (the counter
// "step_bytes"), on an empty field and on a full one, the time to record a
// step and to undo it, and what a full history holds ("history_bytes").

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include "BenchFields.h"
#include "editor/Editor.h"
#include "editor/EditorPort.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "play/QuietGamePort.h"

namespace kiemurala::bench {
namespace {

// A window that answers every box at once: Yes to the clear question, Retry
// after a game, and the file it is given in the open dialog.
class HistoryBenchPort : public QuietGamePort, public EditorPort {
public:
    Editor* editor = nullptr;
    std::optional<std::string> openAnswer;
    std::map<std::string, std::string> files;
    std::string winLength = "19";
    std::string tickInterval = "200";
    int errors = 0;

    NewGameAnswer askNewGame() override { return NewGameAnswer::Retry; }
    void showError(const std::string&) override { ++errors; }
    SpriteResult readSprite(Sprite sprite) override { return {pictureOf(sprite), {}}; }
    void runLoadCommand() override { editor->loadAfterGame(); }

    bool askClear() override { return true; }
    std::optional<std::string> chooseSaveFile() override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile() override { return openAnswer; }
    std::string writeFile(const std::string&, const std::string&) override { return {}; }
    std::string readFile(const std::string& path, const ChunkReader& take) override {
        take(files.at(path));
        return {};
    }
    std::string settingText(Setting setting) override {
        return setting == Setting::WinLength ? winLength : tickInterval;
    }
    void setSettingValue(Setting setting, std::int32_t value) override {
        (setting == Setting::WinLength ? winLength : tickInterval) = std::to_string(value);
    }
};

struct Bench {
    HistoryBenchPort port;
    Game game{port};
    Editor editor{game, port, port};

    Bench() {
        port.editor = &editor;
        game.FormCreate();
        // The worm as a new game lays it, so every game here starts the same.
        for (int k = 1; k <= 3; ++k) {
            const ObjectId id = make(Kind::Segment, k == 1 ? Sprite::Head : Sprite::Segment, {50 - 10 * k, 20});
            game.field().setName(id, "Pala" + std::to_string(k));
        }
    }

    ObjectId make(std::int32_t kind, Sprite sprite, Point at) {
        Field& field = game.field();
        const ObjectId id = field.create();
        field.setTag(id, kind);
        field.setPicture(id, pictureOf(sprite));
        field.setAutoSize(id);
        field.setPosition(id, at);
        return id;
    }

    // A brick in every cell from `firstRow` down, 66 columns wide; not part of the history.
    void fill(int firstRow) {
        for (int column = 1; column <= FieldColumns; ++column)
            for (int row = firstRow; row <= FieldRows; ++row) make(Kind::Brick, Sprite::Brick, {10 * column, 10 * row});
    }

    std::size_t lastStepBytes() const { return editor.history().last()->storedBytes(); }
};

// The field as an argument: 0 for the worm alone, 1 for bricks in every cell
// from row 4 down as well (2,442 of them).
void fillFor(Bench& bench, const benchmark::State& state) {
    if (state.range(0) != 0) bench.fill(4);
}

void pressStep(benchmark::State& state) {
    Bench bench;
    fillFor(bench, state);
    bench.editor.FormMouseDown(15, 15, PaletteKind::Apple);
    state.counters["step_bytes"] = static_cast<double>(bench.lastStepBytes());
    bench.editor.undo();
    for (auto _ : state) {
        bench.editor.FormMouseDown(15, 15, PaletteKind::Apple);
        bench.editor.undo();
    }
    state.counters["errors"] = bench.port.errors;
}

void strokeStep(benchmark::State& state) {
    Bench bench;
    fillFor(bench, state);
    auto stroke = [&] {
        bench.editor.FormMouseDown(15, 15, PaletteKind::Candy);
        bench.editor.strokeTo(665, 15, PaletteKind::Candy);
        bench.editor.endStroke();
    };
    stroke();
    state.counters["step_bytes"] = static_cast<double>(bench.lastStepBytes());
    state.counters["cells"] = static_cast<double>(bench.editor.history().last()->added.size());
    bench.editor.undo();
    for (auto _ : state) {
        stroke();
        bench.editor.undo();
    }
}

void clearStep(benchmark::State& state) {
    Bench bench;
    bench.fill(4);
    bench.editor.Button2Click();
    state.counters["step_bytes"] = static_cast<double>(bench.lastStepBytes());
    state.counters["objects"] = static_cast<double>(bench.editor.history().last()->removed.size());
    bench.editor.undo();
    for (auto _ : state) {
        bench.editor.Button2Click();
        bench.editor.undo();
    }
}

// A file that puts a block in every cell, loaded over a field full of bricks.
void loadStep(benchmark::State& state) {
    Bench bench;
    bench.fill(4);
    std::string text;
    for (std::size_t line = 0; line < 2640; ++line) text += "3\r\n";
    text += "25\r\n150\r\n";
    bench.port.files["full.kmu"] = text;
    bench.port.openAnswer = "full.kmu";
    bench.editor.Button4Click();
    state.counters["step_bytes"] = static_cast<double>(bench.lastStepBytes());
    bench.editor.undo();
    for (auto _ : state) {
        bench.editor.Button4Click();
        bench.editor.undo();
    }
}

// A game that eats one apple and runs into a block, Retry, a cancelled load,
// and its undo; the rest of the field stays as it was.
void gameStep(benchmark::State& state) {
    Bench bench;
    fillFor(bench, state);
    bench.editor.FormMouseDown(55, 25, PaletteKind::Apple);
    bench.editor.FormMouseDown(85, 25, PaletteKind::Block);
    const std::size_t steps = bench.editor.history().undoCount();
    auto play = [&] {
        bench.editor.playStarting();
        bench.game.AloitaPeli(19, 200);
        for (int tick = 0; tick < 10 && bench.editor.history().undoCount() == steps; ++tick) bench.game.Timer1Timer();
    };
    play();
    if (bench.editor.history().undoCount() != steps + 1) state.SkipWithError("the game did not end");
    state.counters["step_bytes"] = static_cast<double>(bench.lastStepBytes());
    bench.editor.undo();
    for (auto _ : state) {
        play();
        bench.editor.undo();
    }
    state.counters["errors"] = bench.port.errors;
}

// A history full of presses: what it holds in all.
void fullHistory(benchmark::State& state) {
    for (auto _ : state) {
        Bench bench;
        const std::size_t steps = bench.editor.history().capacity();
        for (std::size_t i = 0; i < steps; ++i)
            bench.editor.FormMouseDown(static_cast<std::int32_t>(15 + 10 * (i % 66)),
                                       static_cast<std::int32_t>(45 + 10 * (i / 66)), PaletteKind::Man);
        state.counters["steps"] = static_cast<double>(bench.editor.history().undoCount());
        state.counters["history_bytes"] = static_cast<double>(bench.editor.history().storedBytes());
    }
}

// 256 loads of a full field, each over the last: the byte budget, not the
// step limit, decides what stays. Without the budget this held about 73 MB.
void fullOfLoads(benchmark::State& state) {
    for (auto _ : state) {
        Bench bench;
        const char* kinds[] = {"2", "3", "4", "7", "8"};
        for (std::size_t n = 0; n < bench.editor.history().capacity(); ++n) {
            std::string text;
            for (std::size_t line = 0; line < 2640; ++line) text += std::string(kinds[n % 5]) + "\r\n";
            text += "25\r\n150\r\n";
            bench.port.files["full.kmu"] = std::move(text);
            bench.port.openAnswer = "full.kmu";
            bench.editor.Button4Click();
        }
        state.counters["loads"] = static_cast<double>(bench.editor.history().capacity());
        state.counters["steps"] = static_cast<double>(bench.editor.history().undoCount());
        state.counters["history_bytes"] = static_cast<double>(bench.editor.history().storedBytes());
        state.counters["errors"] = bench.port.errors;
    }
}

void registerAll() {
    using benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("HistoryStep/press", pressStep)->Arg(0)->Arg(1)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("HistoryStep/stroke66", strokeStep)->Arg(0)->Arg(1)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("HistoryStep/clearFullField", clearStep)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("HistoryStep/loadOverFullField", loadStep)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("HistoryStep/game", gameStep)->Arg(0)->Arg(1)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("History/fullOfPresses", fullHistory)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("History/fullOfLoads", fullOfLoads)->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace
}  // namespace kiemurala::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kiemurala::bench::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
