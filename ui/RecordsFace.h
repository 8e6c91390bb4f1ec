#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "play/Game.h"
#include "records/GameRecord.h"
#include "records/RecordsStore.h"
#include "solve/Route.h"

class FieldCanvas;
class FindingsPanel;
class ShortestFace;
class QLabel;
class QTimer;
class SpinEdit;
namespace kiemurala {
class RecordsWorker;
struct RecordsNews;
}  // namespace kiemurala

// Records in the window. A game started with "Valmis!" is written down as it is
// played (its keys and movement ticks) and handed to the records worker when
// it ends, before the new-game question opens. In editor mode the findings
// panel's bottom section tells the records of the field as it stands; in play
// mode a line under the length display tells the field's best, and says so
// when a win beats it; after a win a line under it tells how the win compares
// with the field's shortest (ShortestFace). Trouble with the database is one
// line in the panel, never a box, and never holds up the game.
class RecordsFace : public QObject {
    Q_OBJECT
public:
    // Where the line under the length display lies.
    static constexpr int PlayLineLeft = 682;
    static constexpr int PlayLineTop = 60;
    // Where the line after a win lies: under that one, where the coach's line is during play.
    static constexpr int ShortestLineTop = 80;
    // How often the worker's news is taken while something is unanswered.
    static constexpr int PollMs = 5;

    RecordsFace(FieldCanvas* canvas, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval,
                FindingsPanel* panel, QString databasePath = kiemurala::RecordsStore::defaultPath());
    // Waits for the worker to write what it was given.
    ~RecordsFace() override;

    // "Valmis!" was pressed: from here on the game is written down.
    void gameStarting();
    // The play under way is not the player's game (a demonstration): nothing of it is recorded.
    void notAGame();
    void movementTick();
    // The coach showed a hint in the game under way: it is recorded so.
    void hintShown();
    // A character that reached the key handler.
    void keyTyped(char key);
    // The game is won, its box about to open.
    void gameWon();
    // The game is over, the new-game question about to open: it goes to the worker.
    void gameOver();
    void setEditorMode(bool editor);
    // The field or the settings may have changed: the panel follows.
    void fieldMayHaveChanged();

    // Asks for the records of other fields (the chooser's); each answer goes to onRecords.
    void lookUpMany(std::vector<std::string> keys);
    std::function<void(const kiemurala::FieldRecords&)> onRecords;

    // The shortest wins kept beside the records: what is kept of these
    // fields, and keeping an answer; each answer, and each keep as it is then
    // kept, goes to onShortest.
    void lookUpShortest(std::vector<std::string> keys);
    void keepShortest(kiemurala::FieldShortest answer);
    std::function<void(const kiemurala::FieldShortest&)> onShortest;
    // Where the shortest of the field won is asked for, for the line after a win.
    void setShortest(ShortestFace* shortest) { shortest_ = shortest; }
    // What is known of a field's shortest has changed: the line after a win follows.
    void shortestChanged(const std::string& key);

    // The line under the length display.
    QLabel* playLine() const { return playLine_; }
    // The line after a win, under it.
    QLabel* shortestLine() const { return shortestLine_; }
    // What is known of a field so far; null until the worker has answered.
    const kiemurala::FieldRecords* known(const std::string& key) const;
    // The key of the field and the settings as they stand.
    std::string currentKey() const;
    // Nothing asked of the worker is still unanswered.
    bool settled() const { return asked_ == 0 && recording_ == 0 && keeping_ == 0; }

private:
    struct Playing {
        kiemurala::GameRecord record;
        kiemurala::RouteRecorder route;
        bool beaten = false;
    };

    kiemurala::RecordsWorker& worker();
    void ask(const std::string& key);
    void handedOver();
    void takeNews();
    void showPanel();
    void showPlayLine();
    void showShortestLine();
    // Shows a line under the length display, readable on the window's colour now.
    void showUnderLength(QLabel* line);

    FieldCanvas* canvas_;
    const kiemurala::Game& game_;
    SpinEdit* winLength_;
    SpinEdit* interval_;
    FindingsPanel* panel_;
    QLabel* playLine_ = nullptr;
    QLabel* shortestLine_ = nullptr;
    ShortestFace* shortest_ = nullptr;
    const QString path_;
    std::unique_ptr<kiemurala::RecordsWorker> worker_;
    // Takes the worker's news while something asked of it is unanswered.
    QTimer* poll_ = nullptr;

    bool editorMode_ = true;
    std::optional<Playing> playing_;
    // The key of the last game, whose line stays until editor mode, and its field as a save writes it.
    std::string playKey_;
    std::string playBytes_;
    // The ticks of the last game when it was won, until editor mode.
    std::optional<std::int64_t> wonTicks_;
    std::string editorKey_;
    std::unordered_map<std::string, kiemurala::FieldRecords> known_;
    int asked_ = 0;      // look-ups not answered yet
    int recording_ = 0;  // games not written or kept yet
    int keeping_ = 0;    // shortest answers not kept yet
    bool cannotWrite_ = false;
    std::vector<QString> movedAside_;
};
