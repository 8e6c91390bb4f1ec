#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "solve/Route.h"

class QWidget;

// Replays in the window: a game saved as a file that stands alone (its route
// and its field, media/ReplayFile), and a replay file played back as a
// demonstration. A replay that cannot be read says why in the error box.
class ReplayFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // A box or dialog closed: the focus goes back where it was.
        std::function<void()> restoreFocus;
        // Plays a route on a field file's bytes as a demonstration; false when none can start.
        std::function<bool(const std::string& fieldBytes, const kiemurala::Route& route)> play;
        // The window's error box.
        std::function<void(const std::string& message)> showError;
    };

    ReplayFace(QWidget* window, Hooks hooks);

    // Asks where to save a replay of `route` on the field `fieldBytes` (offering
    // `name` in the player's folder) and writes it whole; `comments` go into it.
    // True when a file was written.
    bool save(const std::string& fieldBytes, const kiemurala::Route& route, const QString& name,
              const std::vector<std::string>& comments = {});
    // Reads a replay file and plays it as a demonstration, in editor mode.
    void watch(const QString& path);

    // The file the save dialog offers next time.
    const QString& lastSaved() const { return lastSaved_; }

private:
    QWidget* window_;
    Hooks hooks_;
    QString lastSaved_;
};
