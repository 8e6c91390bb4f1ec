#pragma once

#include <QSoundEffect>
#include <QString>
#include <array>
#include <memory>

#include "play/GamePort.h"

// The three sound cues, each a WAV file held open by a player of its own from
// start-up to exit. Playing never waits, and a cue that fails stays silent.
class SoundCues {
public:
    SoundCues();
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // Lets the players go in an order that cannot deadlock: each is stopped,
    // every cue still being decoded is let finish while events go on, and only
    // then are the players destroyed. Called when the program is about to end;
    // after it the cues are silent.
    void shutDown();

    // Opens the players in order; the first file that cannot be opened is
    // reported and the players after it stay closed.
    QString open();
    void play(kiemurala::Cue cue);
    // A player, while the cues have not been shut down.
    QSoundEffect& player(kiemurala::Cue cue) { return *players_[static_cast<std::size_t>(cue)]; }

    static QString fileName(kiemurala::Cue cue);

private:
    std::array<std::unique_ptr<QSoundEffect>, 3> players_;
};
