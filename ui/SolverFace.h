#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play/Game.h"
#include "solve/BackgroundSolver.h"
#include "solve/Route.h"
#include "solve/Solver.h"

class FindingsPanel;
class QTimer;
class QWidget;
class SpinEdit;

// The solver in the editor. Whenever the field or a setting changes, the field
// as a save would write it goes to the solver on a thread of its own, once the
// editing has paused for a moment; the next change cancels the search. The
// findings panel's first line gives the answer: a route and its length, that
// the field cannot be won and why, or that the solver could not decide in
// time; meanwhile, that it is working. Ctrl+R, or a click on a line that has a
// route, plays the route as a demonstration.
class SolverFace : public QObject {
    Q_OBJECT
public:
    // The pause in editing after which the search starts.
    static constexpr int PauseMs = 400;
    // How often the answer is looked for while a search runs.
    static constexpr int PollMs = 10;
    // The editor's time limit: see the note in the source.
    static constexpr std::chrono::milliseconds TimeLimit{5000};

    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // Plays a route on a field file as a demonstration.
        std::function<void(const std::string& fieldFileBytes, const kiemurala::Route& route)> watch;
    };

    SolverFace(QWidget* window, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval,
               FindingsPanel* panel, Hooks hooks);
    ~SolverFace() override;

    // The field or the settings may have changed; in editor mode the answer follows.
    void fieldMayHaveChanged();
    void setEditorMode(bool editor);
    // Ctrl+R or a click on the line: the route found for the field as it stands,
    // as a demonstration. False when there is none to play.
    bool watch();

    // What the panel's first line says now.
    QString line() const { return line_; }
    // The answer for the field as it stands, once the solver has given it.
    const kiemurala::SolveResult* answer() const;
    // The field, as a save writes it, that answer() is for; empty while there is none.
    const std::string& answeredField() const;
    // A change waits for its pause, or a search runs.
    bool working() const;

    // For tests: the runner, and other settings for the searches to come.
    const kiemurala::BackgroundSolver& runner() const { return *runner_; }
    void setPause(int milliseconds);
    void setOptions(const kiemurala::SolveOptions& options);

    // The line's words, in Finnish.
    static QString workingLine();
    static QString answerLine(const kiemurala::SolveResult& result, std::int32_t intervalMs);

signals:
    // The field or a setting changed in the editor: `saved` is what a save would write now.
    void fieldChanged(const std::string& saved);

private:
    std::string fieldNow() const;
    void search();
    void takeAnswer();
    void show();

    const kiemurala::Game& game_;
    SpinEdit* winLength_;
    SpinEdit* interval_;
    FindingsPanel* panel_;
    Hooks hooks_;
    std::unique_ptr<kiemurala::BackgroundSolver> runner_;
    QTimer* pause_ = nullptr;
    QTimer* poll_ = nullptr;

    bool editorMode_ = true;
    // The field as it stands, as a save writes it.
    std::string wanted_;
    // The field the search under way is for.
    std::string searching_;
    std::uint64_t ticket_ = 0;
    // The last answer, and the field it is for.
    std::string answeredField_;
    std::optional<kiemurala::SolveResult> answer_;
    QString line_;
};
