// The cue player on its own thread: with a private sound server (PulseAudio
// with a null sink), without any, and with one that never answers. Plays are
// handed over from the test's threads and never wait; these tests run again
// under the thread sanitizer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "media/CuePlayer.h"

namespace kiemurala {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Omena, Kuolema (0.7 s) and Ampuminen, in the slots the game gives them.
std::array<std::string, CuePlayer::Slots> gameCues() {
    const std::string folder = KIEMURALA_TEST_ASSETS;
    return {folder + "/Omena.wav", folder + "/Kuolema.wav", folder + "/Ampuminen.wav"};
}
constexpr std::size_t Death = 1;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++found;
    return found;
}

bool waitFor(const std::function<bool()>& condition, milliseconds most) {
    const Clock::time_point deadline = Clock::now() + most;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A folder of this test's own, with a home and a runtime folder for the sound
// server and its clients; this process is their client too.
class Folder {
public:
    Folder() {
        char name[] = "/tmp/kiemurala-cues.XXXXXX";
        path_ = ::mkdtemp(name) ? name : "";
        for (const char* sub : {"/home", "/runtime"}) ::mkdir((path_ + sub).c_str(), 0700);
        ::setenv("HOME", (path_ + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path_ + "/home/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (path_ + "/runtime").c_str(), 1);
        ::unsetenv("DISPLAY");
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A program run beside the test, its output into a file; stopped at the end.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::string& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

private:
    pid_t pid_ = -1;
};

// What a command prints, and whether it succeeded.
bool run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
    const int status = ::pclose(pipe);
    if (output) *output = text;
    return status == 0;
}

// A PulseAudio server of the test's own, whose only output is a null sink; the
// player finds it through PULSE_SERVER.
class SoundServer {
public:
    explicit SoundServer(const Folder& folder)
        : socket_(folder.path() + "/pulse.sock"),
          server_({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--load=module-null-sink sink_name=kiemurala",
                   "--load=module-native-protocol-unix socket=" + socket_},
                  folder.path() + "/pulse.log") {
        ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
        up_ = waitFor([this] { return pactl("info"); }, milliseconds(10000));
    }
    bool up() const { return up_; }
    bool pactl(const std::string& arguments, std::string* output = nullptr) const {
        return run("pactl " + arguments, output);
    }

private:
    std::string socket_;
    Child server_;
    bool up_ = false;
};

TEST(CuePlayer, SampleNamesTellFilesAndTheirVersionsApart) {
    const std::string name = CuePlayer::sampleName("/usr/share/games/kiemurala/Omena.wav", "RIFF1");
    EXPECT_EQ(name.rfind("kiemurala-Omena-", 0), 0u) << name;
    EXPECT_EQ(name, CuePlayer::sampleName("/elsewhere/Omena.wav", "RIFF1"));
    EXPECT_NE(name, CuePlayer::sampleName("/usr/share/games/kiemurala/Omena.wav", "RIFF2"));
    EXPECT_NE(name, CuePlayer::sampleName("/usr/share/games/kiemurala/Kuolema.wav", "RIFF1"));
}

TEST(CuePlayer, WithoutServerPlaysReturnAtOnceAndOneLineSaysWhy) {
    Folder folder;
    ::setenv("PULSE_SERVER", ("unix:" + folder.path() + "/no-server").c_str(), 1);
    testing::internal::CaptureStderr();
    double slowestPlay = 0;
    double stopping = 0;
    {
        CuePlayer player(gameCues());
        for (int i = 0; i < 300; ++i) {
            const Clock::time_point start = Clock::now();
            player.play(static_cast<std::size_t>(i) % CuePlayer::Slots);
            slowestPlay = std::max(slowestPlay, millisecondsSince(start));
        }
        std::this_thread::sleep_for(milliseconds(300));
        EXPECT_FALSE(player.ready());
        // A play after a while tries the server again, and says nothing more.
        std::this_thread::sleep_for(CuePlayer::RetryAfter);
        player.play(0);
        std::this_thread::sleep_for(milliseconds(300));
        EXPECT_FALSE(player.ready());
        const Clock::time_point start = Clock::now();
        player.stop();
        stopping = millisecondsSince(start);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_LT(slowestPlay, 50.0);
    EXPECT_LT(stopping, 1000.0);
    EXPECT_EQ(count(printed, "\n"), 1u) << printed;
    EXPECT_NE(printed.find("äänipalvelimeen"), std::string::npos) << printed;
}

TEST(CuePlayer, AServerThatNeverAnswersHoldsNeitherPlayNorStop) {
    Folder folder;
    // It takes connections and never reads them.
    const std::string path = folder.path() + "/silent.sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ::setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);

    double slowestPlay = 0;
    double stopping = 0;
    {
        CuePlayer player(gameCues());
        for (int round = 0; round < 20; ++round) {
            const Clock::time_point start = Clock::now();
            player.play(static_cast<std::size_t>(round) % CuePlayer::Slots);
            slowestPlay = std::max(slowestPlay, millisecondsSince(start));
            std::this_thread::sleep_for(milliseconds(25));
        }
        EXPECT_FALSE(player.ready());
        const Clock::time_point start = Clock::now();
        player.stop();
        stopping = millisecondsSince(start);
    }
    ::close(listener);
    EXPECT_LT(slowestPlay, 50.0);
    EXPECT_LT(stopping, 1000.0);
}

TEST(CuePlayer, TheServerHoldsEveryCueAndASoundingCueIsNotStartedAgain) {
    Folder folder;
    SoundServer server(folder);
    ASSERT_TRUE(server.up()) << readAll(folder.path() + "/pulse.log");

    CuePlayer player(gameCues());
    ASSERT_TRUE(waitFor([&] { return player.ready(); }, milliseconds(10000)));
    std::string samples;
    ASSERT_TRUE(server.pactl("list short samples", &samples)) << samples;
    for (const std::string& file : gameCues())
        EXPECT_NE(samples.find(CuePlayer::sampleName(file, readAll(file))), std::string::npos) << samples;

    // The server's news of streams, from a sink made for the purpose on.
    const std::string events = folder.path() + "/events";
    Child watcher({"pactl", "subscribe"}, events);
    ASSERT_TRUE(waitFor(
        [&] {
            server.pactl("load-module module-null-sink sink_name=probe");
            return readAll(events).find("on sink #") != std::string::npos;
        },
        milliseconds(10000)));
    auto started = [&] { return count(readAll(events), "Event 'new' on sink-input"); };
    auto ended = [&] { return count(readAll(events), "Event 'remove' on sink-input"); };

    // Dying lasts 0.7 s: twenty plays at once start it once.
    for (int i = 0; i < 20; ++i) player.play(Death);
    EXPECT_TRUE(waitFor([&] { return ended() == 1; }, milliseconds(5000))) << readAll(events);
    EXPECT_EQ(started(), 1u) << readAll(events);
    // Ended, it starts again.
    player.play(Death);
    EXPECT_TRUE(waitFor([&] { return ended() == 2; }, milliseconds(5000))) << readAll(events);
    EXPECT_EQ(started(), 2u) << readAll(events);

    // Plays from three threads at once, while the player's thread plays them.
    std::vector<std::thread> players;
    for (std::size_t slot = 0; slot < CuePlayer::Slots; ++slot)
        players.emplace_back([&player, slot] {
            for (int i = 0; i < 500; ++i) player.play(slot);
        });
    for (std::thread& thread : players) thread.join();
    EXPECT_TRUE(waitFor([&] { return ended() >= 5 && ended() == started(); }, milliseconds(5000))) << readAll(events);

    const Clock::time_point start = Clock::now();
    player.stop();
    EXPECT_LT(millisecondsSince(start), 1000.0);
    EXPECT_FALSE(player.ready());
}

}  // namespace
}  // namespace kiemurala
