#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/Geometry.h"
#include "solve/LiveSearch.h"
#include "solve/LiveSearchRunner.h"

class QKeyEvent;
class QLabel;
class QTimer;

// The marks of a hint's trail over the field: a small ring on each cell the
// head will pass, fainter the further on.
class HintTrail : public QWidget {
    Q_OBJECT
public:
    explicit HintTrail(QWidget* canvas);
    void setCells(std::vector<kiemurala::Point> cells);
    const std::vector<kiemurala::Point>& cells() const { return cells_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<kiemurala::Point> cells_;
};

// The coach in play. A line under the length display says whether the game
// can still be won from where it stands; while that is undecided it says
// nothing. After each movement tick the window's game is copied on the window's
// thread and searched from on a thread of the coach's own (solve/LiveSearch);
// the next tick cancels a search that has not answered.
//
// While the game is paused, V asks for a hint: the next part of a winning
// route from that very moment, drawn as a trail of marks over the field, or
// the line says that no win is left. Going on with P takes the trail away.
// A game in which a hint was shown is recorded so; the coach changes nothing
// else in a game.
//
// KIEMURALA_NO_COACH set in the environment keeps the coach out of play
// altogether, so that bench/window/pace.sh can measure the game's pace with
// and without its searches; unset, nothing is changed.
class CoachFace : public QObject {
    Q_OBJECT
public:
    // Where the line lies: under the records' line under the length display.
    static constexpr int LineLeft = 682;
    static constexpr int LineTop = 80;
    // The hint's trail: this many movement ticks of the route.
    static constexpr int TrailTicks = 20;
    // How often an answer is looked for while a search is out.
    static constexpr int PollMs = 20;
    // A line older than this is taken back while no newer answer has come.
    static constexpr int StaleMs = 1000;

    struct Hooks {
        // A game is under way in the window: play mode, not a demonstration.
        std::function<bool()> playing;
        // The game is paused.
        std::function<bool()> paused;
        // The window's game as it stands, copied on the window's thread.
        std::function<kiemurala::LiveSnapshot()> snapshot;
        // A hint was shown in the game under way.
        std::function<void()> hintShown;
    };

    CoachFace(QWidget* canvas, Hooks hooks);
    ~CoachFace() override;

    // "Valmis!": a new game, nothing known yet.
    void gameStarting();
    // Right after the window's movement tick.
    void movementTick();
    // The game has ended, or play mode is over: nothing more is searched.
    void gameOver();
    void setEditorMode(bool editor);
    // The pause began (true) or ended (false).
    void pauseChanged(bool paused);
    // A key that reached the window: V while paused asks for a hint. True when taken.
    bool keyTaken(const QKeyEvent* event);
    void askHint();

    QLabel* line() const { return line_; }
    HintTrail* trail() const { return trail_; }
    // The route of the hint shown, from the moment it was asked for.
    const kiemurala::Route& hintRoute() const { return hintRoute_; }
    // A search is out.
    bool searching() const { return runner_.waiting(); }
    // The searches' own runner, for a test that waits for its threads.
    const kiemurala::LiveSearchRunner& runner() const { return runner_; }

    // What the line says for an answer; empty while undecided.
    static QString verdictText(kiemurala::LiveVerdict verdict);

private:
    enum class Asked { Nothing, Line, Hint };
    void takeAnswer();
    void show(const QString& text);

    Hooks hooks_;
    // False when the environment keeps the coach out of play.
    bool present_;
    QLabel* line_;
    HintTrail* trail_;
    QTimer* poll_;
    QTimer* stale_;
    kiemurala::LiveSearchRunner runner_;
    Asked asked_ = Asked::Nothing;
    bool inGame_ = false;
    // Proven: no later moment of this game can be won either.
    bool lost_ = false;
    kiemurala::Route hintRoute_;
};
