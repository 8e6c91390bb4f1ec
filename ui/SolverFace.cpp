#include "ui/SolverFace.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include "editor/FieldFile.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsText.h"
#include "ui/SpinEdit.h"
#include "ui/Translation.h"

namespace {

QColor workingColour() {
    return QColor(90, 90, 90);
}

// The editor asks after every pause in editing, so its searches are kept
// short: five seconds answer every field of the library and the starting field
// in well under a second, and prove a closed room of some 600,000 states
// unwinnable (about 4 s on this machine while it builds), yet leave a designer
// who goes on editing waiting no longer than a moment, with one core of two
// free for the game. A field that needs more is "undecided", never a guess;
// `kiemurala --solve` searches for ten seconds, or as long as it is told.
kiemurala::SolveOptions editorOptions() {
    kiemurala::SolveOptions options;
    options.timeLimit = SolverFace::TimeLimit;
    return options;
}

}  // namespace

SolverFace::SolverFace(QWidget* window, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval,
                       FindingsPanel* panel, Hooks hooks)
    : QObject(window),
      game_(game),
      winLength_(winLength),
      interval_(interval),
      panel_(panel),
      hooks_(std::move(hooks)),
      runner_(std::make_unique<kiemurala::BackgroundSolver>(editorOptions())) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(PauseMs);
    connect(pause_, &QTimer::timeout, this, &SolverFace::search);
    // The answer crosses under the runner's own mutex, taken by polling.
    poll_ = new QTimer(this);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &SolverFace::takeAnswer);

    for (SpinEdit* spin : {winLength_, interval_})
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &SolverFace::fieldMayHaveChanged);
    auto* watchKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), window);
    connect(watchKey, &QShortcut::activated, this, &SolverFace::watch);
    connect(panel_, &FindingsPanel::lineClicked, this, [this](FindingsPanel::Section section, int line) {
        if (section == FindingsPanel::Section::Top && line == 0) watch();
    });
    // The starting field, once the window is up.
    QTimer::singleShot(0, this, &SolverFace::fieldMayHaveChanged);
}

// Asks the search under way to stop; the runner waits for it a short while.
SolverFace::~SolverFace() = default;

std::string SolverFace::fieldNow() const {
    return kiemurala::FieldFile::write(game_.field(), winLength_->value(), interval_->value());
}

const kiemurala::SolveResult* SolverFace::answer() const {
    return answer_ && answeredField_ == wanted_ && !wanted_.empty() ? &*answer_ : nullptr;
}

const std::string& SolverFace::answeredField() const {
    static const std::string none;
    return answer() != nullptr ? answeredField_ : none;
}

bool SolverFace::working() const {
    return pause_->isActive() || runner_->waiting();
}

void SolverFace::fieldMayHaveChanged() {
    if (!editorMode_ || !hooks_.editorMode()) return;
    std::string now = fieldNow();
    if (now == wanted_) return;
    wanted_ = std::move(now);
    emit fieldChanged(wanted_);
    // A search for a field that is no more is cancelled at once, not waited for.
    runner_->cancel();
    poll_->stop();
    if (answer()) {
        pause_->stop();
    } else {
        pause_->start();
    }
    show();
}

void SolverFace::setEditorMode(bool editor) {
    if (editor == editorMode_) return;
    editorMode_ = editor;
    if (!editor) {
        // Play changes the field at every tick; the search gives the core to the game.
        runner_->cancel();
        poll_->stop();
        pause_->stop();
        return;
    }
    wanted_.clear();
    fieldMayHaveChanged();
}

void SolverFace::search() {
    if (!editorMode_ || answer()) return;
    searching_ = wanted_;
    ticket_ = runner_->start(searching_);
    poll_->start();
}

void SolverFace::takeAnswer() {
    std::optional<kiemurala::BackgroundSolver::Answer> taken = runner_->takeAnswer();
    if (!runner_->waiting()) poll_->stop();
    if (!taken) return;
    // One for a field that has changed since is of no use.
    if (taken->ticket != ticket_ || searching_ != wanted_) return;
    answeredField_ = std::move(searching_);
    answer_ = std::move(taken->result);
    show();
}

void SolverFace::show() {
    const kiemurala::SolveResult* known = answer();
    FindingsPanel::Line shown{workingLine(), workingColour(), false, false};
    if (known != nullptr) {
        shown.text = answerLine(*known, interval_->value());
        switch (known->verdict) {
            case kiemurala::SolveVerdict::Won:
                shown.colour = FindingsPanel::canBeWonColour();
                shown.clickable = true;
                break;
            case kiemurala::SolveVerdict::CannotBeWon:
            case kiemurala::SolveVerdict::NotLoaded:
                shown.colour = FindingsPanel::cannotBeWonColour();
                break;
            case kiemurala::SolveVerdict::Undecided:
                shown.colour = FindingsPanel::warningColour();
                break;
        }
    }
    line_ = shown.text;
    panel_->setSection(FindingsPanel::Section::Top, {shown});
}

bool SolverFace::watch() {
    if (!editorMode_ || !hooks_.editorMode()) return false;
    // The route is played only on the very field it was found for.
    const std::string now = fieldNow();
    if (!answer_ || answeredField_ != now || answer_->verdict != kiemurala::SolveVerdict::Won) return false;
    hooks_.watch(now, answer_->route);
    return true;
}

void SolverFace::setPause(int milliseconds) {
    pause_->setInterval(milliseconds);
}

void SolverFace::setOptions(const kiemurala::SolveOptions& options) {
    runner_ = std::make_unique<kiemurala::BackgroundSolver>(options);
    poll_->stop();
    answer_.reset();
    answeredField_.clear();
    wanted_.clear();
    fieldMayHaveChanged();
}

QString SolverFace::workingLine() {
    return QCoreApplication::translate("SolverFace", "Ratkaisija etsii voittavaa reittiä…");
}

QString SolverFace::answerLine(const kiemurala::SolveResult& result, std::int32_t intervalMs) {
    switch (result.verdict) {
        case kiemurala::SolveVerdict::Won: {
            QString length = recordsText::ticks(result.ticks);
            if (intervalMs > 0)
                length = QCoreApplication::translate("SolverFace", "%1 eli %2")
                             .arg(length, recordsText::duration(result.ticks * intervalMs));
            // Whether the search proved that no route is shorter, or ran out of time first.
            return (result.shortest
                        ? QCoreApplication::translate("SolverFace",
                                                      "Ratkaisija löysi voittavan reitin: %1, lyhin mahdollinen. "
                                                      "Katso se: Ctrl+R")
                        : QCoreApplication::translate("SolverFace",
                                                      "Ratkaisija löysi voittavan reitin: %1, lyhin löydetty. "
                                                      "Katso se: Ctrl+R"))
                .arg(length);
        }
        case kiemurala::SolveVerdict::CannotBeWon:
            return QCoreApplication::translate("SolverFace", "Ratkaisija: kenttää ei voi voittaa. %1")
                .arg(translation::ruleText(result.reason));
        case kiemurala::SolveVerdict::Undecided:
            return QCoreApplication::translate("SolverFace", "Ratkaisija ei ehtinyt päättää, voiko kentän voittaa. %1")
                .arg(translation::ruleText(result.reason));
        case kiemurala::SolveVerdict::NotLoaded:
            break;
    }
    return QCoreApplication::translate("SolverFace", "Ratkaisija ei voi lukea kenttää: %1")
        .arg(translation::ruleText(result.reason));
}
