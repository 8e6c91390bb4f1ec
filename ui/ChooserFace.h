#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/LibraryIndex.h"
#include "records/FieldShortest.h"
#include "records/GameRecord.h"
#include "ui/ChooserDialog.h"
#include "ui/FieldPictures.h"

class QListWidgetItem;
class QPushButton;
class ShortestFace;
class QTimer;
class QWidget;

// The field chooser: "&Kentät..." in editor mode opens a grid of pictures of
// the library's fields by grade and of the player's own, with what is known of
// each; choosing one loads it as "Lataa..." does once its dialog has given the
// file. It opens at the field last loaded (remembered across runs), and after
// a won game on a library field the load dialog offers the library's next one.
// Under each field's text a line tells its shortest win, proven or only found
// (ShortestFace, which solves the player's own fields in the background), and
// a star marks a field won in the fewest ticks there are.
class ChooserFace : public QObject {
    Q_OBJECT
public:
    static constexpr int ButtonLeft = 256;
    static constexpr int ButtonTop = 490;
    // How often finished pictures are taken while some are being made.
    static constexpr int PollMs = 15;

    struct Hooks {
        std::function<bool()> editorMode;
        // Loads a field file as the load command does once its dialog has given it.
        std::function<void(const QString& path)> load;
        // A box or dialog closed: the focus goes back where it was.
        std::function<void()> restoreFocus;
        // The key of the field and the settings as they stand in the window.
        std::function<std::string()> currentKey;
        // Asks for the records of these fields; they come back through recordsKnown().
        std::function<void(std::vector<std::string> keys)> lookUpRecords;
        // The file the load dialog offers when it opens next.
        std::function<void(const QString& path)> offerForOpen;
        // Plays a field's best recorded game as a demonstration: the field as a
        // save writes it, and the game's keys in the route format.
        std::function<void(const std::string& fieldBytes, const std::string& route)> watch;
        // Saves a field's best recorded game as a replay: the field, the game's
        // keys, the name of a file to offer, and lines that tell what game it is.
        std::function<void(const std::string& fieldBytes, const std::string& route, const QString& name,
                           const std::vector<std::string>& comments)>
            saveReplay;
    };

    // `settingsFile`: where the field last loaded is remembered.
    ChooserFace(QWidget* window, QWidget* canvas, Hooks hooks, QString settingsFile = defaultSettingsFile());
    ~ChooserFace() override;

    static QString defaultSettingsFile();

    QPushButton* button() const { return button_; }
    void setEditorMode(bool editor);
    // Opens the chooser and waits until it closes.
    void open();
    // While the chooser is open.
    ChooserDialog* dialog() const { return dialog_; }

    // A field file was loaded, from any of the ways to load one.
    void loaded(const QString& path);
    // "Valmis!": the game is played on the file last loaded when the field is still as it loaded.
    void gameStarting();
    // The game was won: on a library field, the load dialog that follows offers the next one.
    void gameWon();
    void recordsKnown(const kiemurala::FieldRecords& records);
    // Where the fields' shortest wins are known and sought.
    void setShortest(ShortestFace* shortest) { shortest_ = shortest; }
    // What is known of a field's shortest has changed.
    void shortestChanged(const std::string& key);

    // The line under a field's text about its shortest win, and whether it is marked.
    static QString shortestLine(const kiemurala::FieldShortest* shortest, bool seeking, bool marked);

    // The field the chooser opens at.
    QString startField() const;
    // Pictures made and remembered so far.
    std::size_t cachedPictures() const { return cache_.size(); }

private:
    struct Shown {
        QString path;
        QString name;
        QListWidgetItem* item = nullptr;
    };

    void fill(ChooserDialog& dialog);
    void takePictures();
    void describe(const Shown& shown);
    void describeShortest(const Shown& shown, const fieldPictures::Summary& summary);
    fieldPictures::Job jobFor(const QString& path) const;
    // The best recorded game of a field shown, if one is known: its keys.
    const kiemurala::BestWin* bestOf(const QString& path) const;
    std::vector<kiemurala::LibraryEntry> library() const;

    QWidget* window_;
    QWidget* canvas_;
    Hooks hooks_;
    const QString settingsFile_;
    QPushButton* button_;
    QTimer* poll_;
    std::unique_ptr<fieldPictures::Runner> runner_;
    QPointer<ChooserDialog> dialog_;
    std::vector<Shown> shown_;
    std::unordered_map<QString, std::size_t> shownAt_;
    std::unordered_map<QString, fieldPictures::Summary> cache_;
    // The pictures as the grid shows them, made once on the window's thread.
    std::unordered_map<QString, QIcon> icons_;
    std::unordered_map<std::string, kiemurala::FieldRecords> records_;
    ShortestFace* shortest_ = nullptr;

    // The file last loaded, the window's key right after, and the file the game under way is played on.
    QString lastLoaded_;
    std::string loadedKey_;
    bool keyPending_ = false;
    QString playedFile_;
};
