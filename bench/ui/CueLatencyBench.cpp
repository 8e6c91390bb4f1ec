// From a sound cue's play call to its first sample at the sound server. The
// cues play into a sink whose monitor is recorded (raw signed 16-bit
// little-endian stereo at 44100 Hz on standard input, as parec writes it); the
// cue is played again and again through SoundCues, as the window plays it, and
// for each play the program prints the milliseconds from the call to the first
// sample of the cue in the recording. bench/window/cue_latency.sh sets up the
// sound server and the recording.
//
//   parec ... | kiemurala_cue_latency_bench [ROUNDS] [omena|kuolema|ampuminen]
//
// The first play is printed as "first MS", each of the others as "MS", and a
// play not heard within 2 s as "missed". A frame's time is when the bytes
// holding it reach this program: the sink mixes what its streams have brought
// a few milliseconds at a time, and its monitor hands each mixed block on at
// once, so the time includes at most one such block and the trip to the
// recorder, the same for any player.
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "media/SoundCues.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BytesPerFrame = 4;
// The sink is silent but for the cue: exact zeros. The cues fade in, so any
// sample further from zero than this is the cue's beginning.
constexpr int Quiet = 4;

// What the reader of the recording and the player share.
struct Watch {
    std::mutex mutex;
    std::optional<Clock::time_point> armedAt;  // set just before a play call
    std::optional<Clock::time_point> heardAt;  // the first loud frame after it
    bool ended = false;                        // the recording ended
};

// Reads the recording from standard input until it ends, and notes the time of
// the first loud frame after each arming.
void readRecording(Watch& watch) {
    unsigned char buffer[8192];
    std::size_t kept = 0;  // bytes of a partial frame carried to the next read
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer + kept, sizeof buffer - kept);
        const Clock::time_point arrived = Clock::now();
        if (got <= 0) break;
        const std::size_t bytes = kept + static_cast<std::size_t>(got);
        const std::size_t frames = bytes / BytesPerFrame;
        std::lock_guard lock(watch.mutex);
        if (watch.armedAt && !watch.heardAt) {
            for (std::size_t i = 0; i < frames; ++i) {
                const unsigned char* frame = buffer + i * BytesPerFrame;
                const int left = static_cast<std::int16_t>(frame[0] | frame[1] << 8);
                const int right = static_cast<std::int16_t>(frame[2] | frame[3] << 8);
                if (std::abs(left) <= Quiet && std::abs(right) <= Quiet) continue;
                watch.heardAt = arrived;
                break;
            }
        }
        kept = bytes - frames * BytesPerFrame;
        std::memmove(buffer, buffer + frames * BytesPerFrame, kept);
    }
    std::lock_guard lock(watch.mutex);
    watch.ended = true;
}

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds most) {
    const Clock::time_point deadline = Clock::now() + most;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || Clock::now() >= deadline) loop.quit();
    });
    poll.start(1);
    if (!condition()) loop.exec();
    return condition();
}

void settle(std::chrono::milliseconds time) {
    const Clock::time_point until = Clock::now() + time;
    waitUntil([&] { return Clock::now() >= until; }, time + std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ampuminen");
    kiemurala::Cue cue = kiemurala::Cue::Shot;
    if (which == QStringLiteral("omena"))
        cue = kiemurala::Cue::Eat;
    else if (which == QStringLiteral("kuolema"))
        cue = kiemurala::Cue::Death;
    else if (which != QStringLiteral("ampuminen")) {
        std::fprintf(stderr, "unknown cue %s: omena, kuolema or ampuminen\n", argv[2]);
        return 2;
    }
    if (rounds < 1) {
        std::fprintf(stderr, "at least one round\n");
        return 2;
    }

    // The reader may still be reading when the program ends: what it shares lives on.
    Watch& watch = *new Watch;
    std::thread reader(readRecording, std::ref(watch));
    reader.detach();  // it ends with the recording, or with the program

    SoundCues cues;
    if (const QString error = cues.open(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Whatever the cues do at start-up is done before the first play.
    settle(std::chrono::milliseconds(1500));

    for (int round = 0; round < rounds; ++round) {
        Clock::time_point called;
        {
            std::lock_guard lock(watch.mutex);
            if (watch.ended) {
                std::fprintf(stderr, "the recording ended\n");
                return 1;
            }
            watch.heardAt.reset();
            called = Clock::now();
            watch.armedAt = called;
        }
        cues.play(cue);
        const bool heard = waitUntil(
            [&] {
                std::lock_guard lock(watch.mutex);
                return watch.heardAt.has_value();
            },
            std::chrono::milliseconds(2000));
        Clock::time_point at;
        {
            std::lock_guard lock(watch.mutex);
            at = watch.heardAt.value_or(Clock::time_point{});
            watch.armedAt.reset();
        }
        if (!heard) {
            std::printf("missed\n");
            std::fflush(stdout);
        } else {
            const double ms = std::chrono::duration<double, std::milli>(at - called).count();
            std::printf(round == 0 ? "first %.2f\n" : "%.2f\n", ms);
            std::fflush(stdout);
        }
        // The longest cue lasts 0.7 s: the next play starts in silence.
        settle(std::chrono::milliseconds(1000));
    }
    cues.shutDown();
    return 0;
}
