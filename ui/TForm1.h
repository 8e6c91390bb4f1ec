#pragma once

#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "editor/Editor.h"
#include "editor/EditorPort.h"
#include "play/Game.h"
#include "play/GamePort.h"
#include "ui/DesignedControls.h"
#include "ui/FieldCanvas.h"

class SoundCues;
class ChooserFace;
class CoachFace;
class DemoFace;
class FindingsPanel;
class FindingsFeed;
class FieldCodeFace;
class FieldFilesFace;
class FirstStepsLine;
class GeneratorFace;
class GameClock;
class HistoryFace;
class KeyboardFocus;
class ManualFace;
class PauseFace;
class RecordsFace;
class ReplayFace;
class ShortestFace;
class SolverFace;

// The main window `Form1`: the field editor and the play field in one. It is
// thin: its handlers hand each event to the rules, and it carries out what the
// rules ask of a window through the port.
class TForm1 : public QWidget, public DesignedControls, public kiemurala::GamePort, public kiemurala::EditorPort {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    kiemurala::Game& game() { return game_; }
    const kiemurala::Editor& editor() const { return editor_; }
    FieldCanvas* clientArea() const { return canvas_; }
    FindingsPanel* findingsPanel() const;
    RecordsFace* records() const { return records_; }
    SolverFace* solver() const { return solver_; }
    // Plays any route as a demonstration: DemoFace::play.
    DemoFace* demo() const { return demo_; }
    GeneratorFace* generator() const { return generator_; }

    // Handlers, one per event.
    void Timer1Timer();
    void TuliPalloTimerTimer();
    void FormKeyPress(char key);
    void FormMouseDown(int x, int y);
    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void Button3Click();
    void Button4Click();
    // Loads a field file given on the command line, as the load command does
    // once its dialog has given the file, when the window is shown and active.
    void openFieldFile(const QString& path);
    // Loads the field of a field code given on the command line, in the same way.
    void openFieldCode(const QString& code);
    // Plays a replay file given on the command line as a demonstration, once the window is shown and active.
    void watchReplay(const QString& path);

    // The palette button that is down.
    kiemurala::PaletteKind paletteDown() const;

    // Whether typed characters now reach FormKeyPress: no input control holds the focus.
    bool windowHoldsFocus() const;
    // The movement timer as the game sees it: it may be "running" with an interval that never fires.
    bool movementTimerRunning() const;
    std::uint32_t movementTimerInterval() const;
    bool borderShown() const { return canvas_->borderShown(); }
    // Set when a sound file could not be opened: the window must not be shown.
    const QString& startupError() const { return startupError_; }

    // GamePort
    kiemurala::NewGameAnswer askNewGame() override;
    void showWin() override;
    void showError(const std::string& message) override;
    void playCue(kiemurala::Cue cue) override;
    kiemurala::SpriteResult readSprite(kiemurala::Sprite sprite) override;
    void setEditorControlsVisible(bool visible) override;
    void setBorderVisible(bool visible) override;
    void setColour(kiemurala::WindowColour colour) override;
    void setCaption(const std::string& caption) override;
    void setLengthText(const std::string& text) override;
    void setMovementTimerInterval(std::uint32_t milliseconds) override;
    void startMovementTimer() override;
    void stopMovementTimer() override;
    void closeWindow() override;
    void runLoadCommand() override;

    // EditorPort
    bool askClear() override;
    std::optional<std::string> chooseSaveFile() override;
    std::optional<std::string> chooseOpenFile() override;
    std::string writeFile(const std::string& path, const std::string& bytes) override;
    std::string readFile(const std::string& path, const kiemurala::ChunkReader& take) override;
    std::string settingText(kiemurala::Setting setting) override;
    void setSettingValue(kiemurala::Setting setting, std::int32_t value) override;
    void restoreSettingText(kiemurala::Setting setting, const std::string& text) override;

    // "Kumoa: Ctrl+Z" and "Tee uudelleen: Ctrl+Y", shown in editor mode while there is a step to undo or redo.
    QLabel* undoHint() const;
    QLabel* redoHint() const;
    PauseFace* pause() const { return pause_; }
    ChooserFace* chooser() const { return chooser_; }
    ShortestFace* shortest() const { return shortest_; }
    CoachFace* coach() const { return coach_; }
    GameClock* clock() const { return clock_; }
    FieldFilesFace* files() const { return files_; }
    FieldCodeFace* codes() const { return codes_; }
    ReplayFace* replays() const { return replays_; }
    FirstStepsLine* firstSteps() const { return firstSteps_; }
    ManualFace* manual() const { return manual_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A box or dialog closed, or the window became active again.
    void restoreFocus();
    void refresh();
    // After every change the editor makes: the history's hints follow, and the field is drawn again.
    void fieldEdited();
    bool editorMode() const { return !Button1->isHidden(); }

    kiemurala::Game game_;
    kiemurala::Editor editor_;
    QScrollArea* scroll_ = nullptr;
    FieldCanvas* canvas_ = nullptr;
    std::unique_ptr<SoundCues> sounds_;
    QString startupError_;

    // The window's faces, each a class of its own.
    GameClock* clock_ = nullptr;
    KeyboardFocus* focus_ = nullptr;
    FindingsFeed* findings_ = nullptr;
    HistoryFace* history_ = nullptr;
    FieldFilesFace* files_ = nullptr;
    FieldCodeFace* codes_ = nullptr;
    ReplayFace* replays_ = nullptr;
    PauseFace* pause_ = nullptr;
    FirstStepsLine* firstSteps_ = nullptr;
    RecordsFace* records_ = nullptr;
    SolverFace* solver_ = nullptr;
    DemoFace* demo_ = nullptr;
    ChooserFace* chooser_ = nullptr;
    ShortestFace* shortest_ = nullptr;
    GeneratorFace* generator_ = nullptr;
    CoachFace* coach_ = nullptr;
    ManualFace* manual_ = nullptr;
};
