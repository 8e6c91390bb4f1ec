/*
 * Runs a second game inside the editor's window, steered by a route's keys, and afterwards gives
 * the window back its former look. play() saves that look, lays the game and starts the clock;
 * movementTick() then advances the game, types the keys that are due and notices the end. ending()
 * leaves the last picture standing until the hold timer calls finish(), which stop() calls
 * directly. A non-null show_ is what marks a demonstration as running, for the guards in these
 * methods and for the event filter's removal.
 */
#include "ui/DemoFace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "editor/HeadlessGame.h"
#include "media/SpriteFiles.h"
#include "solve/Replay.h"
#include "ui/FieldCanvas.h"
#include "ui/GameClock.h"

// The demonstration's game: a new game on the field file, laid as the solver
// lays it, with the real sprites, whose window is the demonstration. What a
// game asks of its window goes to the face; its boxes never open.
class DemoFace::Show : public kiemurala::HeadlessGame {
public:
    Show(DemoFace& face, std::string_view fieldFileBytes)
        : HeadlessGame(fieldFileBytes, [](kiemurala::Sprite sprite) { return kiemurala::readSpriteFile(sprite); }),
          face_(face) {}

    void playCue(kiemurala::Cue cue) override { face_.windowPort_.playCue(cue); }
    void setColour(kiemurala::WindowColour colour) override {
        HeadlessGame::setColour(colour);
        face_.windowPort_.setColour(colour);
    }
    void setLengthText(const std::string& text) override {
        face_.lengthDisplay_->setText(QString::fromStdString(text));
        face_.lengthDisplay_->adjustSize();
    }
    void setMovementTimerInterval(std::uint32_t milliseconds) override {
        face_.clock_->setMovementInterval(milliseconds);
    }
    void startMovementTimer() override { face_.clock_->startMovement(); }
    void stopMovementTimer() override { face_.clock_->stopMovement(); }

private:
    DemoFace& face_;
};

DemoFace::DemoFace(QWidget* window, kiemurala::GamePort& windowPort, FieldCanvas* canvas, QLabel* lengthDisplay,
                   Hooks hooks)
    : QObject(window),
      window_(window),
      windowPort_(windowPort),
      canvas_(canvas),
      lengthDisplay_(lengthDisplay),
      hooks_(std::move(hooks)) {
    clock_ = new GameClock(
        this, [this] { movementTick(); }, [this] { fireballTick(); });
    hold_ = new QTimer(this);
    hold_->setSingleShot(true);
    hold_->setInterval(HoldMs);
    connect(hold_, &QTimer::timeout, this, &DemoFace::finish);
}

DemoFace::~DemoFace() {
    // The window is going away with everything in it: nothing to give back.
    if (running() && qApp != nullptr) qApp->removeEventFilter(this);
    clock_->stopAll();
}

QString DemoFace::caption() {
    return QCoreApplication::translate("DemoFace", "Kiemurala – esittely. Lopeta painamalla Esc.");
}

const kiemurala::Game* DemoFace::game() const {
    return show_ ? &show_->game() : nullptr;
}

void DemoFace::setHold(int milliseconds) {
    hold_->setInterval(milliseconds);
}

bool DemoFace::play(std::string fieldFileBytes, kiemurala::Route route) {
    if (running() || !hooks_.editorMode()) return false;
    // Built in a local first, so that bytes which do not load leave the window and the face's
    // state as they were.
    auto show = std::make_unique<Show>(*this, fieldFileBytes);
    if (!show->loaded()) return false;

    // Read before the game starts, because Show writes the length to this same label and sends its
    // colour to the window.
    captionBefore_ = window_->windowTitle();
    colourBefore_ = canvas_->background();
    lengthBefore_ = lengthDisplay_->text();
    focusBefore_ = QApplication::focusWidget();
    show_ = std::move(show);
    route_ = std::move(route);
    nextStep_ = 0;
    ticks_ = 0;
    // With a last step at tick 40 the limit is 40 + ReplayTicksAfterLastKey; an empty route gets
    // the second part alone. It ends a game that the route neither wins nor loses.
    tickLimit_ = (route_.empty() ? 0 : route_.steps.back().tick) + kiemurala::ReplayTicksAfterLastKey;
    outcome_ = Outcome::None;
    ending_ = false;

    // Every key and press in the window is the demonstration's from here on.
    qApp->installEventFilter(this);
    windowPort_.setEditorControlsVisible(false);
    windowPort_.setBorderVisible(true);
    canvas_->showField(&show_->game().field());
    window_->setWindowTitle(caption());
    show_->game().state().Aanet = hooks_.soundsOn();

    // "&Valmis!" with the file's settings, and the keys typed before the first tick.
    show_->startPlay();
    // The demonstration's own win length from the start, not the editor's.
    lengthDisplay_->setText(QString::fromStdString(show_->game().lengthText()));
    lengthDisplay_->adjustSize();
    // ticks_ is still 0, so only a step marked with tick 0 is typed here.
    typeKeys();
    clock_->startFireballs();
    canvas_->update();
    return true;
}

// Types the step whose tick equals ticks_, if there is one; steps already behind are skipped, not
// typed late. The ticks must rise from step to step. With steps at 0, 3 and 7, the call at tick 3
// types the second step and the calls at 4, 5 and 6 type nothing.
void DemoFace::typeKeys() {
    while (nextStep_ < route_.steps.size() && route_.steps[nextStep_].tick < ticks_) ++nextStep_;
    if (nextStep_ == route_.steps.size() || route_.steps[nextStep_].tick != ticks_) return;
    for (const char key : route_.steps[nextStep_].keys) {
        // Asked before each key: once the game has ended, the rest of the step's keys are dropped.
        if (show_->ended()) return;
        show_->game().FormKeyPress(key);
    }
    ++nextStep_;
}

void DemoFace::movementTick() {
    if (!show_ || ending_) return;
    show_->game().Timer1Timer();
    // Counted before the keys are typed, so a step marked with tick 1 is typed right after the
    // first movement.
    ++ticks_;
    if (!show_->ended()) typeKeys();
    canvas_->update();
    // The limit is looked at last: a game won or lost on the very last tick counts as that, not as
    // a route run out.
    if (show_->won())
        ending(Outcome::Won);
    else if (show_->death())
        ending(Outcome::Died);
    else if (ticks_ >= tickLimit_)
        ending(Outcome::RouteRanOut);
}

// ending_ is not asked here, as ending() stops only the movement: fireballs go on flying while the
// end is in view.
void DemoFace::fireballTick() {
    if (!show_) return;
    show_->game().TuliPalloTimerTimer();
    canvas_->update();
}

void DemoFace::ending(Outcome outcome) {
    outcome_ = outcome;
    ending_ = true;
    clock_->stopMovement();
    // Ended from inside the game's own tick: the game goes only once that has returned.
    hold_->start();
}

void DemoFace::stop() {
    if (!running()) return;
    // During the hold the outcome is already settled, and Escape only cuts the wait short.
    if (!ending_) outcome_ = Outcome::Stopped;
    finish();
}

void DemoFace::finish() {
    if (!running()) return;
    hold_->stop();
    clock_->stopAll();
    qApp->removeEventFilter(this);

    // The canvas holds a bare pointer to the demonstration's field, so it must go back to its own
    // before show_ is reset.
    canvas_->showField(nullptr);
    canvas_->setBackground(colourBefore_);
    window_->setWindowTitle(captionBefore_);
    lengthDisplay_->setText(lengthBefore_);
    lengthDisplay_->adjustSize();
    show_.reset();
    route_ = {};
    ending_ = false;

    windowPort_.setEditorControlsVisible(true);
    windowPort_.setBorderVisible(false);
    hooks_.ended();
    // The pointer is null if the control was deleted meanwhile. The editor's controls have to be
    // visible again by now, or this test would turn them down.
    if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled())
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

// Qt sends a key to the native window first and then to a widget, and a filter on the application
// sees both, so both are recognised. A widget in a box with a window of its own is not.
bool DemoFace::inWindow(QObject* object) const {
    if (object == window_->windowHandle()) return true;
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && widget->window() == window_;
}

bool DemoFace::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as a key of the demonstration's, so that no shortcut of the window fires.
            if (!inWindow(watched)) return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (!inWindow(watched)) return false;
            // stop() takes this filter away while it runs; true is still returned, so the Escape
            // does not go on to the editor.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            return inWindow(watched);
        default:
            return false;
    }
}
