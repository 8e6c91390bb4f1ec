#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "play/Game.h"
#include "play/GamePort.h"
#include "solve/Route.h"

class FieldCanvas;
class GameClock;
class QLabel;
class QTimer;
class QWidget;

// A demonstration: a route played in the window, as a game of its own that the
// player watches. The window looks as in play and shows that game's field; the
// worm moves at the field's speed, steered by the route's keys, each typed
// right after its movement tick; fireballs fly and the cues sound as in a game
// while the sound switch is on. The caption says it is a demonstration and that
// Escape ends it. Escape ends it at once; no other key, no mouse press and no
// dropped file does anything meanwhile. Its end, won or lost, stays in view for a moment, and no
// box opens. Then the window is the editor again, exactly as it was: the
// window's own game, field, settings and history are never touched, and
// nothing of the demonstration is recorded.
class DemoFace : public QObject {
    Q_OBJECT
public:
    // How long the end of a demonstration stays in view.
    static constexpr int HoldMs = 1500;

    // What the face asks of the window, besides what its port does (the look of
    // play and of the editor, the window's colour, the cues).
    struct Hooks {
        std::function<bool()> editorMode;
        // The sound switch.
        std::function<bool()> soundsOn;
        // The demonstration is over: the window is drawn again as the editor, and
        // the focus goes back as after a box (then to the control that held it, if it can).
        std::function<void()> ended;
    };

    DemoFace(QWidget* window, kiemurala::GamePort& windowPort, FieldCanvas* canvas, QLabel* lengthDisplay, Hooks hooks);
    ~DemoFace() override;

    // Plays `route` on a new game on the field file `fieldFileBytes` (the bytes
    // a save writes), as a demonstration. Any route can be played: one the
    // solver found, or a recorded game. False when none can start: not in
    // editor mode, a demonstration is on already, or the bytes are not a field.
    bool play(std::string fieldFileBytes, kiemurala::Route route);
    // Ends a demonstration at once: the editor comes back.
    void stop();
    bool running() const { return show_ != nullptr; }

    // How the last demonstration ended.
    enum class Outcome { None, Won, Died, RouteRanOut, Stopped };
    Outcome lastOutcome() const { return outcome_; }

    // While one runs: its game and the movement ticks done.
    const kiemurala::Game* game() const;
    std::int64_t ticks() const { return ticks_; }
    // The end stays in view this long; tests shorten it.
    void setHold(int milliseconds);

    // "Kiemurala – esittely. Lopeta painamalla Esc."
    static QString caption();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Show;

    void movementTick();
    void fireballTick();
    void typeKeys();
    // The game has ended, or the route has run out: the end is held in view.
    void ending(Outcome outcome);
    void finish();
    bool inWindow(QObject* object) const;

    QWidget* window_;
    kiemurala::GamePort& windowPort_;
    FieldCanvas* canvas_;
    QLabel* lengthDisplay_;
    Hooks hooks_;
    GameClock* clock_ = nullptr;
    QTimer* hold_ = nullptr;

    std::unique_ptr<Show> show_;
    kiemurala::Route route_;
    std::size_t nextStep_ = 0;
    std::int64_t ticks_ = 0;
    std::int64_t tickLimit_ = 0;
    Outcome outcome_ = Outcome::None;
    bool ending_ = false;

    // The window as it was before, given back at the end.
    QString captionBefore_;
    QColor colourBefore_;
    QString lengthBefore_;
    QPointer<QWidget> focusBefore_;
};
