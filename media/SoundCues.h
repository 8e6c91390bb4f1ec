#pragma once

#include <QString>
#include <memory>

#include "media/CuePlayer.h"
#include "play/GamePort.h"

// The three sound cues, WAV files played through the sound server by a player
// of their own (CuePlayer) from start-up to exit. Playing never waits, and a
// cue that fails stays silent.
class SoundCues {
public:
    SoundCues();
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // Lets go of the sound server: cues still sounding are cut short. Called
    // when the program is about to end; after it the cues are silent.
    void shutDown();

    // Checks the files in order, and the first that cannot be opened is
    // reported; when all can, the player starts.
    QString open();
    void play(kiemurala::Cue cue);

    static QString fileName(kiemurala::Cue cue);

private:
    std::unique_ptr<kiemurala::CuePlayer> player_;
};
