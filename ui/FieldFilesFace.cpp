/*
 * Filters the window's events and turns a path from a drop, a named file or a dialog into a load.
 * One function judges a drag at enter, move and drop, and the accepted file is then handled from a
 * zero timer. A load that must wait for the window sits in a single slot, pending_, which
 * activation or a timeout empties. The dialogs only return a path, leaving the load to their
 * caller, and each remembers its own last choice.
 */
#include "ui/FieldFilesFace.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "media/FieldFiles.h"
#include "media/FieldFolders.h"
#include "ui/FieldDialogs.h"
#include "ui/FieldDrop.h"

FieldFilesFace::FieldFilesFace(QWidget* window, kiemurala::Editor& editor, Hooks hooks)
    : QObject(window), window_(window), editor_(editor), hooks_(std::move(hooks)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void FieldFilesFace::open(const QString& path) {
    if (hooks_.loading) hooks_.loading(path);
    // The path is made absolute here, so a relative one is resolved against the working directory
    // at this moment. The edited hook runs whatever came of the load, and unlike the loading hook
    // it must be set.
    editor_.loadFieldFile(QFileInfo(path).absoluteFilePath().toStdString());
    hooks_.edited();
}

void FieldFilesFace::openOnceActive(const QString& path) {
    whenActive([this, path] { open(path); });
}

void FieldFilesFace::whenActive(std::function<void()> load) {
    if (window_->isVisible() && window_->isActiveWindow()) return load();
    // There is one slot: a later request replaces a load still waiting. When activation comes
    // first the timer still fires, and openPending() then finds the slot empty and does nothing.
    pending_ = std::move(load);
    // Without a window manager the window may never become active: then the file loads all the same.
    constexpr int LongestWait = 3000;
    QTimer::singleShot(LongestWait, this, &FieldFilesFace::openPending);
}

bool FieldFilesFace::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::WindowActivate:
            // Once the window has handled its activation and given the focus back.
            if (pending_) QTimer::singleShot(0, this, &FieldFilesFace::openPending);
            break;
        case QEvent::DragEnter:
            dragEnter(static_cast<QDragEnterEvent*>(event));
            // Returning true keeps the drag from the window's own handlers, so the accept or
            // ignore set on the event is the final answer. Activation instead falls through, as
            // the window must still handle it.
            return true;
        case QEvent::DragMove:
            dragMove(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void FieldFilesFace::openPending() {
    if (!pending_) return;
    // The slot is emptied before the load runs: a load may open an error box, and the activation
    // that follows its closing must not start the same load again.
    std::exchange(pending_, nullptr)();
}

// --- Dropped field files ---------------------------------------------------

QString FieldFilesFace::droppableField(const QMimeData* data) const {
    if (!hooks_.editorMode()) return {};
    // Without a watchReplay hook a replay falls through to the field test, which refuses it for
    // its suffix, so drop() never calls an unset hook.
    if (const QString replay = kiemurala::droppedReplayFile(data); !replay.isEmpty() && hooks_.watchReplay)
        return replay;
    return kiemurala::droppedFieldFile(data);
}

void FieldFilesFace::dragEnter(QDragEnterEvent* event) {
    if (droppableField(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void FieldFilesFace::dragMove(QDragMoveEvent* event) {
    if (droppableField(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void FieldFilesFace::drop(QDropEvent* event) {
    const QString path = droppableField(event->mimeData());
    if (path.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    // Loaded once the drop has finished, so that the source is not kept waiting on an error box.
    const bool replay = !kiemurala::droppedReplayFile(event->mimeData()).isEmpty();
    // The path and the kind are captured by value, since the event and its data are gone when this
    // runs. With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window_, [this, path, replay] {
        if (!hooks_.editorMode()) return;  // play began meanwhile
        window_->activateWindow();
        if (replay)
            hooks_.watchReplay(path);
        else
            open(path);
    });
}

// --- Dialogs, reading and writing --------------------------------------------

std::optional<std::string> FieldFilesFace::chooseFieldFile(bool saving, QString& lastChosen) {
    QFileDialog dialog(window_);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts a name of a file that does not exist too; opening it then fails.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The two descriptions differ by one letter, as they always have.
    dialog.setNameFilter(saving ? QCoreApplication::translate("FieldFilesFace", "Kiemuralan tallennusmuoto (*.kmu)")
                                : QCoreApplication::translate("FieldFilesFace", "Kiemuralan tallenusmuoto (*.kmu)"));
    // A name typed without a suffix gets this one: "peli" comes back as "peli.kmu".
    dialog.setDefaultSuffix(QStringLiteral("kmu"));
    if (saving) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (lastChosen.isEmpty())
        dialog.setDirectory(saving ? kiemurala::firstSaveFolder() : kiemurala::firstOpenFolder());
    else
        dialog.selectFile(lastChosen);
    kiemurala::addFieldFoldersToSidebar(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Called before the result is looked at, so that a cancelled dialog gives the focus back too.
    hooks_.restoreFocus();
    if (!chosen) return std::nullopt;
    // Written only on acceptance: cancelling leaves the earlier choice as the next starting point.
    lastChosen = dialog.selectedFiles().constFirst();
    return lastChosen.toStdString();
}

std::optional<std::string> FieldFilesFace::chooseSaveFile() {
    return chooseFieldFile(true, lastSaved_);
}

std::optional<std::string> FieldFilesFace::chooseOpenFile() {
    std::optional<std::string> chosen = chooseFieldFile(false, lastOpened_);
    // By now lastOpened_ holds the chosen path. open() calls this hook itself, so a path from here
    // should not be loaded through open() as well, or the hook runs twice.
    if (chosen && hooks_.loading) hooks_.loading(lastOpened_);
    return chosen;
}

std::string FieldFilesFace::writeFile(const std::string& path, const std::string& bytes) {
    return kiemurala::writeFieldFile(QString::fromStdString(path), bytes);
}

std::string FieldFilesFace::readFile(const std::string& path, const kiemurala::ChunkReader& take) {
    return kiemurala::readFieldFile(QString::fromStdString(path), take);
}
