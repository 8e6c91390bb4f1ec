/*
 * Checks the sound files for the game's cues and hands their paths to a player that this class
 * owns. A successful open() must come before play() has any effect, and shutDown(), which the
 * destructor also calls, makes play() do nothing again.
 */
#include "media/SoundCues.h"

#include <QDir>
#include <QFile>
#include <array>
#include <string>
#include <utility>

#include "media/AssetFolder.h"

namespace {

// Checks that a file is there and holds RIFF/WAVE data, as a player opening it would.
QString checkWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open sound file \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    // Bytes 0-3 must be "RIFF" and bytes 8-11 "WAVE"; the four between them are not examined. A
    // file shorter than 12 bytes is refused.
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return QStringLiteral("Cannot open sound file \"%1\": it is not a WAV file")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

}  // namespace

SoundCues::SoundCues() = default;

SoundCues::~SoundCues() {
    shutDown();
}

void SoundCues::shutDown() {
    player_.reset();
}

QString SoundCues::fileName(kiemurala::Cue cue) {
    switch (cue) {
        case kiemurala::Cue::Eat:
            return QStringLiteral("Omena.wav");
        case kiemurala::Cue::Death:
            return QStringLiteral("Kuolema.wav");
        case kiemurala::Cue::Shot:
            return QStringLiteral("Ampuminen.wav");
    }
    return {};
}

// Stops at the first bad file and returns its message, leaving player_ as it was.
QString SoundCues::open() {
    std::array<std::string, kiemurala::CuePlayer::Slots> files;
    for (kiemurala::Cue cue : {kiemurala::Cue::Eat, kiemurala::Cue::Death, kiemurala::Cue::Shot}) {
        const QString path = kiemurala::assetPath(fileName(cue));
        if (QString error = checkWave(path); !error.isEmpty()) return error;
        // The cue's numeric value is its slot, and play() uses the same cast, so the two must stay
        // in step.
        files[static_cast<std::size_t>(cue)] = QFile::encodeName(path).toStdString();
    }
    player_ = std::make_unique<kiemurala::CuePlayer>(std::move(files));
    return {};
}

void SoundCues::play(kiemurala::Cue cue) {
    // A cue still sounding goes on; the player starts a finished one from its beginning.
    if (player_) player_->play(static_cast<std::size_t>(cue));
}
