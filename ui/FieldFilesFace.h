#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "editor/Editor.h"
#include "editor/EditorPort.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QWidget;

// Field files in the window: the save and open dialogs, reading and writing
// through the bounded field-file routines, and a field file named on the
// command line or dropped on the window (where a dropped replay is watched).
class FieldFilesFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // A box or dialog closed: the focus goes back where it was.
        std::function<void()> restoreFocus;
        // After a load: the history's hints follow, and the field is drawn again.
        std::function<void()> edited;
        // A field file was chosen or named to be loaded (before its load runs).
        std::function<void(const QString& path)> loading;
        // A replay file dropped on the window in editor mode: it is watched.
        std::function<void(const QString& path)> watchReplay;
    };

    FieldFilesFace(QWidget* window, kiemurala::Editor& editor, Hooks hooks);

    // The dialogs, each starting at the file last chosen in it.
    std::optional<std::string> chooseSaveFile();
    std::optional<std::string> chooseOpenFile();
    std::string writeFile(const std::string& path, const std::string& bytes);
    std::string readFile(const std::string& path, const kiemurala::ChunkReader& take);

    // Loads a field file as the load command does once its dialog has given the file.
    void open(const QString& path);
    // The file the open dialog starts at when it opens next.
    void offerForOpen(const QString& path) { lastOpened_ = path; }
    const QString& offeredForOpen() const { return lastOpened_; }
    // The same once the window is shown and active (a field named on the command
    // line), so that an error box opens over it, as its child, and takes the keys.
    void openOnceActive(const QString& path);
    // Runs `load` once the window is shown and active, as openOnceActive() loads a file.
    void whenActive(std::function<void()> load);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A field file dropped on the window loads in editor mode; during play drops are refused.
    void dragEnter(QDragEnterEvent* event);
    void dragMove(QDragMoveEvent* event);
    void drop(QDropEvent* event);
    void openPending();
    std::optional<std::string> chooseFieldFile(bool saving, QString& lastChosen);
    // The field file or replay that a drop would load or play now: empty during
    // play or when the drop holds no single such file.
    QString droppableField(const QMimeData* data) const;

    QWidget* window_;
    kiemurala::Editor& editor_;
    Hooks hooks_;
    // The file last chosen in each dialog, offered when it opens again.
    QString lastSaved_;
    QString lastOpened_;
    // A load to run once the window is active.
    std::function<void()> pending_;
};
