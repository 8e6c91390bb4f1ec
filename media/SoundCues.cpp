#include "media/SoundCues.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>

#include "media/AssetFolder.h"

namespace {

// Checks that a file is there and holds RIFF/WAVE data, as a player opening it would.
QString checkWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open sound file \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return QStringLiteral("Cannot open sound file \"%1\": it is not a WAV file")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

}  // namespace

SoundCues::SoundCues() {
    for (auto& player : players_) player = std::make_unique<QSoundEffect>();
}

SoundCues::~SoundCues() {
    shutDown();
}

void SoundCues::shutDown() {
    // Qt Multimedia decodes a cue on its sample cache's loading thread, and a
    // player that lets go of its sample waits for that thread to finish. Let go
    // while a cue is still decoding, and the window's thread may wait on a
    // thread that waits on it. So first stop every player, then let every cue
    // finish loading while this thread still answers events; only then go.
    for (auto& player : players_)
        if (player) player->stop();
    auto loading = [this] {
        for (const auto& player : players_)
            if (player && player->status() == QSoundEffect::Loading) return true;
        return false;
    };
    // A cue decodes in milliseconds; a loader that never ends must not keep the program.
    constexpr int MostWait = 3000;
    QElapsedTimer waited;
    waited.start();
    while (loading() && waited.elapsed() < MostWait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    for (auto& player : players_) {
        // A player whose cue never loaded is left behind rather than waited on at exit.
        if (player && player->status() == QSoundEffect::Loading)
            (void)player.release();
        else
            player.reset();
    }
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

QString SoundCues::open() {
    for (kiemurala::Cue cue : {kiemurala::Cue::Eat, kiemurala::Cue::Death, kiemurala::Cue::Shot}) {
        const QString path = kiemurala::assetPath(fileName(cue));
        if (QString error = checkWave(path); !error.isEmpty()) return error;
        player(cue).setSource(QUrl::fromLocalFile(path));
    }
    return {};
}

void SoundCues::play(kiemurala::Cue cue) {
    if (!players_[static_cast<std::size_t>(cue)]) return;
    QSoundEffect& effect = player(cue);
    // A cue still sounding goes on; QSoundEffect starts a finished one from its beginning.
    if (effect.isPlaying()) return;
    effect.play();
}
