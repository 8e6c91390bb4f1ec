#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace kiemurala {

// Plays short WAV files through the sound server (PulseAudio, or PipeWire's
// PulseAudio server), from a thread of its own. The thread reads the files,
// connects, and hands each file to the server's sample cache once; a play is
// then a single message, and the server mixes the sound from its own memory.
// No call here waits for the server: play() only leaves a note for the thread.
// A file still sounding goes on, and a play of it meanwhile is dropped.
//
// Without a sound server the files stay silent, one line on the standard error
// says so (once in the program's life), and a later play tries again, at most
// every RetryAfter: a server that comes back, or comes later, is heard.
class CuePlayer {
public:
    static constexpr std::size_t Slots = 3;
    static constexpr std::chrono::milliseconds RetryAfter{2000};

    // The files' paths, one per slot. A file that is not 8- or 16-bit PCM WAV
    // stays silent.
    explicit CuePlayer(std::array<std::string, Slots> files);
    // Stops the thread, as stop() does.
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Hands a play of one slot's file to the thread and returns at once.
    void play(std::size_t slot);

    // Lets go of the sound server and ends the thread. Waits at most MostWait:
    // a thread held up by a sound server that stopped answering is left to end
    // with the program. Playing after this is silent.
    void stop();
    static constexpr std::chrono::milliseconds MostWait{2000};

    // Whether the thread is connected and the server holds every file that
    // could be read: a play now sounds at once.
    bool ready() const;

    // The name under which the server's sample cache holds a file's sound:
    // the file's name and a digest of its bytes, so that another version of
    // the game, or another copy of it, never plays a sound it did not upload.
    static std::string sampleName(const std::string& path, const std::string& bytes);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace kiemurala
