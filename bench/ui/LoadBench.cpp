// Loading hostile field files from the disk, each in a child process of its
// own so that its peak memory can be told apart: a field followed by 200 MB of
// field lines, one line of 200 MB, 200 MB of NUL bytes or of bare line ends,
// and a settings line of 200 MB, beside an ordinary field. The counters give
// the peak resident memory of the child (peak_MB) and how far it grew over a
// child that only starts (grown_MB); the time is the load's, fork included.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "editor/Editor.h"
#include "media/FieldFiles.h"
#include "play/Game.h"
#include "play/QuietGamePort.h"

namespace {

using namespace kiemurala;

// 200 MB, or as many MB as KIEMURALA_LOAD_BENCH_MB says.
const std::size_t Hostile = [] {
    const char* megabytes = std::getenv("KIEMURALA_LOAD_BENCH_MB");
    return (megabytes != nullptr && std::atoi(megabytes) > 0 ? static_cast<std::size_t>(std::atoi(megabytes)) : 200u)
           << 20;
}();

// The game's side of the window, silent; a load that fails is noted.
class QuietPort : public QuietGamePort {
public:
    std::string error;
    void showError(const std::string& message) override { error = message; }
    SpriteResult readSprite(Sprite) override {
        auto picture = std::make_shared<Picture>();
        picture->width = picture->height = 10;
        picture->pixels.assign(100, Rgb{255, 0, 0});
        return {picture, {}};
    }
};

// The open dialog picks the file; reading goes through the window's own reader.
class DiskFiles : public EditorPort {
public:
    explicit DiskFiles(std::string path) : path_(std::move(path)) {}
    bool askClear() override { return false; }
    std::optional<std::string> chooseSaveFile() override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile() override { return path_; }
    std::string writeFile(const std::string&, const std::string&) override { return "not here"; }
    std::string readFile(const std::string& path, const ChunkReader& take) override {
        return readFieldFile(QString::fromStdString(path), take);
    }
    std::string settingText(Setting) override { return "0"; }
    void setSettingValue(Setting, std::int32_t) override {}

private:
    std::string path_;
};

// A field file: 2,640 cell lines, an apple in every tenth cell, then the settings.
std::string ordinaryField(const std::string& winLength = "19") {
    std::string text;
    for (int i = 0; i < 2640; ++i) text += i % 10 == 0 ? "2\r\n" : "\r\n";
    return text + winLength + "\r\n200\r\n";
}

void writeRepeated(std::ofstream& out, const std::string& piece, std::size_t total) {
    std::string block;
    while (block.size() < (1u << 20)) block += piece;
    for (std::size_t written = 0; written < total; written += block.size()) out << block;
}

// The files, made once in a folder that goes at exit.
class HostileFiles {
public:
    static HostileFiles& get() {
        static HostileFiles files;
        return files;
    }
    std::string path(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    HostileFiles() {
        make("ordinary.kmu", [](std::ofstream& out) { out << ordinaryField(); });
        make("field-then-lines.kmu", [](std::ofstream& out) {
            out << ordinaryField();
            writeRepeated(out, "2\r\n", Hostile);
        });
        make("one-line.kmu", [](std::ofstream& out) { writeRepeated(out, "2", Hostile); });
        make("nul-bytes.kmu", [](std::ofstream& out) { writeRepeated(out, std::string(1, '\0'), Hostile); });
        make("line-ends.kmu", [](std::ofstream& out) { writeRepeated(out, "\n", Hostile); });
        make("long-setting.kmu", [](std::ofstream& out) {
            const std::string field = ordinaryField();
            out << field.substr(0, field.size() - std::string("19\r\n200\r\n").size());
            writeRepeated(out, " ", Hostile);
            out << "25\r\n200\r\n";
        });
    }
    template <class Write>
    void make(const std::string& name, Write write) {
        std::ofstream out(path(name), std::ios::binary);
        write(out);
    }
    QTemporaryDir folder_;
};

// The peak resident memory of a child that runs `work`, in MB.
double childPeakMegabytes(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_LoadFieldFile(benchmark::State& state, const std::string& name, const std::string& expectedError) {
    const std::string path = HostileFiles::get().path(name);
    const double baseline = childPeakMegabytes([] {});
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, childPeakMegabytes([&] {
                            QuietPort port;
                            Game game(port);
                            DiskFiles files(path);
                            Editor editor(game, port, files);
                            editor.Button4Click();
                            if (port.error != expectedError) {
                                std::fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", name.c_str(), port.error.c_str(),
                                             expectedError.c_str());
                                _exit(1);
                            }
                        }));
    }
    if (peak < 0) state.SkipWithError("the load did not give the expected result");
    if (name != "ordinary.kmu") state.SetLabel(std::to_string(Hostile >> 20) + " MB");
    state.counters["peak_MB"] = peak;
    state.counters["grown_MB"] = peak - baseline;
}

const std::string NoNumber = "'' is not a valid integer value";
BENCHMARK_CAPTURE(BM_LoadFieldFile, ordinary_field, "ordinary.kmu", "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadFieldFile, field_then_lines, "field-then-lines.kmu", "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadFieldFile, one_line, "one-line.kmu", NoNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadFieldFile, nul_bytes, "nul-bytes.kmu", NoNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadFieldFile, line_ends, "line-ends.kmu", NoNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadFieldFile, settings_line_of_spaces, "long-setting.kmu", "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
