/*
 * Joins one window to the game, the editor and the helper faces, and is itself the port through
 * which game and editor reach timers, sounds, boxes and controls. Ticks, typed keys and clicks on
 * the field go to the game or the editor and then to refresh(), where canvas, findings, records
 * and solver catch up. Edits take the longer way through fieldEdited(), which brings the undo
 * hints up to date as well. The faces know each other through pointers and lambdas set up in the
 * constructor, so its order matters: the game's own start-up comes after all of them exist.
 */
#include "ui/TForm1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <utility>

#include "editor/FieldFile.h"
#include "editor/IntegerText.h"
#include "media/AssetFolder.h"
#include "media/SoundCues.h"
#include "media/SpriteFiles.h"
#include "model/StartingField.h"
#include "play/Messages.h"
#include "solve/LiveGame.h"
#include "solve/Route.h"
#include "ui/Boxes.h"
#include "ui/ChooserFace.h"
#include "ui/CoachFace.h"
#include "ui/DemoFace.h"
#include "ui/EventLog.h"
#include "ui/FieldCodeFace.h"
#include "ui/FieldFilesFace.h"
#include "ui/FindingsFeed.h"
#include "ui/FindingsPanel.h"
#include "ui/FirstStepsLine.h"
#include "ui/GameClock.h"
#include "ui/GeneratorFace.h"
#include "ui/HistoryFace.h"
#include "ui/KeyboardFocus.h"
#include "ui/ManualFace.h"
#include "ui/Palette.h"
#include "ui/PauseFace.h"
#include "ui/RecordsFace.h"
#include "ui/ReplayFace.h"
#include "ui/ShortestFace.h"
#include "ui/SolverFace.h"
#include "ui/Translation.h"
#include "ui/WindowLook.h"

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The control or a part of it holds the keyboard focus.
bool holdsFocus(const QWidget* control) {
    // Null while no widget of the program has the focus; the answer is then false for every
    // control.
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == control || control->isAncestorOf(focused));
}

}  // namespace

// The game and the editor are given this window as their port before it has any controls. Port
// methods use the clock, the canvas and the faces without checking for null, so nothing may call
// them until those are made below.
TForm1::TForm1(QWidget* parent) : QWidget(parent), game_(*this), editor_(game_, *this, *this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(kiemurala::Text::Caption));
    setFont(look::windowFont());
    setGeometry(207, 127, 349, 401);

    canvas_ = new FieldCanvas(game_.field());
    canvas_->setBackground(look::buttonFace());
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    // Must come before the clock, the connections and the faces, which use the named buttons, spin
    // boxes and label.
    createControls(this, canvas_);
    clock_ = new GameClock(
        this, [this] { Timer1Timer(); }, [this] { TuliPalloTimerTimer(); });
    // Second names for timers that belong to the clock; stopping and starting go through clock_.
    Timer1 = clock_->movementTimer();
    TuliPalloTimer = clock_->fireballTimer();
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    // The lambdas here and below capture the window, not a face, and look the face up when they
    // run. That lets them name one made later, as coach_ here and chooser_ in the next face,
    // provided they are not called before it exists.
    pause_ = new PauseFace(this, clock_,
                           {.playing = [this] { return !editorMode() && movementTimerRunning(); },
                            .showSign =
                                [this](bool shown) {
                                    canvas_->setPauseSignShown(shown);
                                    coach_->pauseChanged(shown);
                                }});
    // A key is offered to the coach first, and to the pause only if the coach did not take it.
    focus_ = new KeyboardFocus(
        this, canvas_,
        {[this] { return tabOrder(); },
         [this](int key) {
             // The chooser's button is not among the designed ones, so its access key is compared
             // first; other keys fall through to designedButtonFor.
             return key == accessKeyOf(chooser_->button()) ? chooser_->button() : designedButtonFor(key);
         },
         [this](char key) { FormKeyPress(key); },
         [this](const QKeyEvent* event) { return coach_->keyTaken(event) || pause_->keyTaken(event); }});
    for (QWidget* control : {Button1, Button2, Button3, Button4}) focus_->watchAccessKeys(control);
    focus_->watchAccessKeys(CheckBox1);
    kiemurala::createStartingField(game_.field());
    // Made ahead of the records, the solver and the generator, which all write to this one
    // findings panel.
    findings_ = new FindingsFeed(canvas_, game_, SpinEdit1, SpinEdit2);
    firstSteps_ = new FirstStepsLine(canvas_);
    records_ = new RecordsFace(canvas_, game_, SpinEdit1, SpinEdit2, findings_->panel());
    coach_ = new CoachFace(
        canvas_, {.playing = [this] { return !editorMode() && movementTimerRunning(); },
                  .paused = [this] { return pause_->paused(); },
                  .snapshot =
                      [this] {
                          // The clock's remaining times are scaled by 1000 to microseconds: 35
                          // left on the clock becomes 35,000 in the snapshot.
                          return kiemurala::captureLive(game_, clock_->movementInterval(),
                                                        kiemurala::Microseconds{clock_->movementLeft()} * 1000,
                                                        kiemurala::Microseconds{clock_->fireballLeft()} * 1000);
                      },
                  .hintShown = [this] { records_->hintShown(); }});
    history_ = new HistoryFace(
        this, canvas_, editor_,
        {[this] { return editorMode(); }, [this] { return holdsFocus(SpinEdit1) || holdsFocus(SpinEdit2); },
         [this] { return paletteDown(); }, [this] { fieldEdited(); }});
    files_ = new FieldFilesFace(this, editor_,
                                {.editorMode = [this] { return editorMode(); },
                                 .restoreFocus = [this] { restoreFocus(); },
                                 .edited = [this] { fieldEdited(); },
                                 .loading = [this](const QString& path) { chooser_->loaded(path); },
                                 .watchReplay = [this](const QString& path) { replays_->watch(path); }});
    codes_ = new FieldCodeFace(
        this, {.editorMode = [this] { return editorMode(); },
               .typingInSpinBox = [this] { return holdsFocus(SpinEdit1) || holdsFocus(SpinEdit2); },
               .saveBytes =
                   [this] {
                       // The settings are part of the bytes, so two equal fields with different
                       // spin box values count as different saves.
                       return kiemurala::FieldFile::write(game_.field(), SpinEdit1->value(), SpinEdit2->value());
                   },
               .loadBytes =
                   [this](const std::string& bytes) {
                       // Goes through the editor rather than straight into the field, and
                       // fieldEdited() then lets the hints, the panel and the solver follow.
                       editor_.loadFieldBytes(bytes);
                       fieldEdited();
                   },
               .loadFile = [this](const QString& path) { files_->open(path); },
               .showError = [this](const std::string& message) { showError(message); }});
    chooser_ = new ChooserFace(
        this, canvas_,
        {.editorMode = [this] { return editorMode(); },
         .load = [this](const QString& path) { files_->open(path); },
         .restoreFocus = [this] { restoreFocus(); },
         .currentKey = [this] { return records_->currentKey(); },
         .lookUpRecords = [this](std::vector<std::string> keys) { records_->lookUpMany(std::move(keys)); },
         .offerForOpen = [this](const QString& path) { files_->offerForOpen(path); },
         .watch = [this](const std::string& bytes,
                         const std::string& route) { demo_->play(bytes, kiemurala::readRoute(route).route); },
         .saveReplay = [this](const std::string& bytes, const std::string& route, const QString& name,
                              const std::vector<std::string>& comments) {
             replays_->save(bytes, kiemurala::readRoute(route).route, name, comments);
         }});
    // Records and chooser need each other. The chooser got its way to the records in its hooks;
    // the way back can only be set now that both exist.
    records_->onRecords = [this](const kiemurala::FieldRecords& records) { chooser_->recordsKnown(records); };
    shortest_ = new ShortestFace(
        this, {.lookUp = [this](std::vector<std::string> keys) { records_->lookUpShortest(std::move(keys)); },
               .keep = [this](kiemurala::FieldShortest answer) { records_->keepShortest(std::move(answer)); },
               .changed =
                   [this](const std::string& key) {
                       chooser_->shortestChanged(key);
                       records_->shortestChanged(key);
                   }});
    // The same knot as above: shortest_ asks and stores through records_, and records_ reports
    // back what it kept.
    records_->onShortest = [this](const kiemurala::FieldShortest& kept) { shortest_->kept(kept); };
    records_->setShortest(shortest_);
    chooser_->setShortest(shortest_);
    focus_->watchAccessKeys(chooser_->button());
    // The last hook joins two calls with a comma, so the focus is restored first and the window
    // refreshed after it.
    demo_ = new DemoFace(this, *this, canvas_, PituusLabel,
                         {[this] { return editorMode(); }, [this] { return game_.state().Aanet; },
                          [this] { restoreFocus(), refresh(); }});
    replays_ = new ReplayFace(this, {.editorMode = [this] { return editorMode(); },
                                     .restoreFocus = [this] { restoreFocus(); },
                                     .play = [this](const std::string& bytes,
                                                    const kiemurala::Route& route) { return demo_->play(bytes, route); },
                                     .showError = [this](const std::string& message) { showError(message); }});
    solver_ = new SolverFace(
        this, game_, SpinEdit1, SpinEdit2, findings_->panel(),
        {[this] { return editorMode(); },
         [this](const std::string& bytes, const kiemurala::Route& route) { demo_->play(bytes, route); }});
    generator_ = new GeneratorFace(this, findings_->panel(),
                                   {[this] { return editorMode(); },
                                    [this](const auto& bytes) {
                                        editor_.loadFieldBytes(bytes);
                                        fieldEdited();
                                    }});
    // SolverFace queues its first look at the field for the event loop, so this connection is in
    // place before the first fieldChanged and the generator hears of the starting field too.
    connect(solver_, &SolverFace::fieldChanged, generator_, &GeneratorFace::fieldIs);
    manual_ = new ManualFace(this, {.editorMode = [this] { return editorMode(); },
                                    .paused = [this] { return pause_->paused(); },
                                    .pauseGame = [this] { pause_->pause(); },
                                    .showError = [this](const std::string& message) { showError(message); }});

    canvas_->onKey = [this](QKeyEvent* event) { focus_->typed(event); };
    canvas_->onBarePress = [this](QPoint point) { FormMouseDown(point.x(), point.y()); };

    sounds_ = std::make_unique<SoundCues>();
    // The sound server is let go as soon as the program is about to end.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { sounds_->shutDown(); });
    startupError_ = sounds_->open();
    // Without sound the window is left built but idle: FormCreate is not run and the fireballs are
    // not started. The message stays in startupError_.
    if (!startupError_.isEmpty()) return;

    // Runs this late because it may call back into the port, whose methods reach the faces made
    // above.
    game_.FormCreate();
    findings_->update();
    clock_->startFireballs();
    EventLog::watchFromEnvironment(Timer1, this);
}

// First ends what could still call into the window, the watchers and the timers, and only then
// lets the sounds go. A cue that comes after the reset is silent, since playCue checks the
// pointer.
TForm1::~TForm1() {
    focus_->stopWatching();
    pause_->stopWatching();
    clock_->stopAll();
    sounds_.reset();
}

// --- Handlers --------------------------------------------------------------

void TForm1::Timer1Timer() {
    // The records hear of the tick before the game moves, the coach after the move has been drawn.
    // Moving either call changes which state of the game it sees.
    records_->movementTick();
    game_.Timer1Timer();
    refresh();
    coach_->movementTick();
}

void TForm1::TuliPalloTimerTimer() {
    game_.TuliPalloTimerTimer();
    refresh();
}

void TForm1::FormKeyPress(char key) {
    // Told before the game acts on the key, so the records see the state in which it was typed.
    records_->keyTyped(key);
    game_.FormKeyPress(key);
    refresh();
}

void TForm1::FormMouseDown(int x, int y) {
    editor_.FormMouseDown(x, y, paletteDown());
    fieldEdited();
}

kiemurala::PaletteKind TForm1::paletteDown() const {
    return palette_->down();
}

// Hands over the solver's answer and tells the faces while the field is still as it was edited;
// the game itself starts last. The answer counts only if its field equals a save written now,
// settings included. With no answer the null check ends the test before the field is written out.
void TForm1::Button1Click() {
    // What the editor's solver answered for the very field played, should its shortest be wanted after a win.
    if (const kiemurala::SolveResult* answer = solver_->answer();
        answer != nullptr &&
        solver_->answeredField() == kiemurala::FieldFile::write(game_.field(), SpinEdit1->value(), SpinEdit2->value()))
        shortest_->heard(records_->currentKey(), *answer, solver_->runner().options());
    records_->gameStarting();
    chooser_->gameStarting();
    coach_->gameStarting();
    editor_.playStarting();
    // The interval becomes unsigned here, so a negative one turns very large: -1 is passed on as
    // 4,294,967,295.
    game_.AloitaPeli(SpinEdit1->value(), static_cast<std::uint32_t>(SpinEdit2->value()));
    refresh();
}

void TForm1::Button2Click() {
    editor_.Button2Click();
    fieldEdited();
}

void TForm1::Button3Click() {
    editor_.Button3Click();
}

void TForm1::Button4Click() {
    editor_.Button4Click();
    fieldEdited();
}

void TForm1::CheckBox1Click() {
    // The demonstration reads the same flag through its hook, so the box governs both.
    game_.state().Aanet = CheckBox1->isChecked();
}

// --- Keyboard and focus ----------------------------------------------------

bool TForm1::windowHoldsFocus() const {
    return focus_->windowHoldsFocus();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    focus_->typed(event);
}

bool TForm1::event(QEvent* event) {
    // Qt's own handling goes first, so that restore() has the last word on where the focus lands.
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(event);
        restoreFocus();
        return handled;
    }
    return QWidget::event(event);
}

void TForm1::restoreFocus() {
    focus_->restore();
}

// Called after every tick and key as well as after edits, so what it calls should cost little when
// nothing changed. The solver, for one, returns at once outside editor mode, and in it stops when
// the bytes of the field are the same as before.
void TForm1::refresh() {
    canvas_->updateChanged();
    // Placing, clearing, loading and fireballs in editor mode all change the field.
    findings_->update();
    records_->fieldMayHaveChanged();
    solver_->fieldMayHaveChanged();
}

// For changes that can add or use up an undo step; ticks and typed keys call refresh() alone.
void TForm1::fieldEdited() {
    history_->showHints();
    refresh();
}

// --- The faces -------------------------------------------------------------

FindingsPanel* TForm1::findingsPanel() const {
    return findings_->panel();
}

QLabel* TForm1::undoHint() const {
    return history_->undoHint();
}

QLabel* TForm1::redoHint() const {
    return history_->redoHint();
}

void TForm1::openFieldFile(const QString& path) {
    files_->openOnceActive(path);
}

void TForm1::openFieldCode(const QString& code) {
    // The lambda holds its own copy of the code, so it can run after this call has returned and
    // the caller's string is gone.
    files_->whenActive([this, code] { codes_->open(code); });
}

void TForm1::watchReplay(const QString& path) {
    files_->whenActive([this, path] { replays_->watch(path); });
}

// --- The port --------------------------------------------------------------

kiemurala::NewGameAnswer TForm1::askNewGame() {
    // Brings the window up to date before the box, which holds this call until it is answered. The
    // faces are told beforehand for the same reason: told afterwards, they would learn of the end
    // only once the player had chosen.
    refresh();
    coach_->gameOver();
    records_->gameOver();
    shortest_->gameOver();
    const bool retry = boxes::askNewGame(this);
    restoreFocus();
    return retry ? kiemurala::NewGameAnswer::Retry : kiemurala::NewGameAnswer::Cancel;
}

void TForm1::showWin() {
    // As with askNewGame, drawing and all notices come before the box, and the focus is given back
    // once it closes.
    refresh();
    coach_->gameOver();
    shortest_->gameOver();
    records_->gameWon();
    chooser_->gameWon();
    boxes::showWin(this);
    restoreFocus();
}

void TForm1::showError(const std::string& message) {
    refresh();
    boxes::showError(this, translation::ruleText(message));
    restoreFocus();
}

void TForm1::playCue(kiemurala::Cue cue) {
    // Empty until the constructor makes it and again once the destructor has reset it; a cue at
    // such a time is dropped.
    if (sounds_) sounds_->play(cue);
}

kiemurala::SpriteResult TForm1::readSprite(kiemurala::Sprite sprite) {
    return kiemurala::readSpriteFile(sprite);
}

// The switch between editing and play for the whole window. Each face with a mode of its own must
// be told here: the solver, for example, cancels its search and stops its timers on false, and on
// true forgets the field it knew and looks afresh.
void TForm1::setEditorControlsVisible(bool visible) {
    // Must precede the hiding, because Qt moves the focus away from a control as soon as it is
    // hidden.
    if (!visible) focus_->controlsHiding();
    for (QWidget* control : editorControls()) control->setVisible(visible);
    findings_->setVisible(visible);
    firstSteps_->setVisible(visible);
    records_->setEditorMode(visible);
    solver_->setEditorMode(visible);
    coach_->setEditorMode(visible);
    chooser_->setEditorMode(visible);
    shortest_->setEditorMode(visible);
    codes_->setEditorMode(visible);
    history_->showHints();
}

void TForm1::setBorderVisible(bool visible) {
    canvas_->setBorderShown(visible);
}

void TForm1::setColour(kiemurala::WindowColour colour) {
    canvas_->setBackground(look::windowColour(colour));
}

void TForm1::setCaption(const std::string& caption) {
    translation::setCaption(this, caption);
}

void TForm1::setLengthText(const std::string& text) {
    PituusLabel->setText(QString::fromStdString(text));
    // Setting the text does not by itself resize a label placed by hand; going from 9 to 10 needs
    // more room.
    PituusLabel->adjustSize();
}

bool TForm1::movementTimerRunning() const {
    return clock_->movementRunning();
}

std::uint32_t TForm1::movementTimerInterval() const {
    return clock_->movementInterval();
}

void TForm1::setMovementTimerInterval(std::uint32_t milliseconds) {
    clock_->setMovementInterval(milliseconds);
}

void TForm1::startMovementTimer() {
    clock_->startMovement();
}

void TForm1::stopMovementTimer() {
    clock_->stopMovement();
}

void TForm1::closeWindow() {
    close();
}

void TForm1::runLoadCommand() {
    // The game just over becomes a step, then the load runs. A failure goes on
    // up, through the new game, to the handler that ran it.
    try {
        editor_.loadAfterGame();
    } catch (...) {
        // By now the finished game may already be a step though the load failed, so the hints and
        // panels are refreshed on this path too before the same exception travels on.
        fieldEdited();
        throw;
    }
    fieldEdited();
}

// --- The editor's port -----------------------------------------------------

bool TForm1::askClear() {
    // The field is drawn as it stands before the question, and the focus returns whichever answer
    // is given.
    refresh();
    const bool yes = boxes::askClear(this);
    restoreFocus();
    return yes;
}

std::optional<std::string> TForm1::chooseSaveFile() {
    return files_->chooseSaveFile();
}

std::optional<std::string> TForm1::chooseOpenFile() {
    return files_->chooseOpenFile();
}

std::string TForm1::writeFile(const std::string& path, const std::string& bytes) {
    return files_->writeFile(path, bytes);
}

std::string TForm1::readFile(const std::string& path, const kiemurala::ChunkReader& take) {
    return files_->readFile(path, take);
}

// The raw text, not value(): an undo step can then bring back what was typed even where value()
// would read it as 0.
std::string TForm1::settingText(kiemurala::Setting setting) {
    return spinFor(setting)->text().toStdString();
}

// New text in the box sets off its textChanged signal, which SolverFace listens to, so the solver
// may hear of the setting before the caller refreshes the window.
void TForm1::setSettingValue(kiemurala::Setting setting, std::int32_t value) {
    spinFor(setting)->setValue(value);
}

void TForm1::restoreSettingText(kiemurala::Setting setting, const std::string& text) {
    // Undo gives back the text as it was, also one that is not a number.
    spinFor(setting)->setText(QString::fromStdString(text));
}
