/*
 * Saves a game as a replay file and plays such a file back. Saving goes from the file dialog
 * through writeReplay, which makes the text, to writeFieldFile; watching goes from readReplayFile
 * to the play hook. The window is reached only through the hooks, and the folder of the last
 * chosen file is remembered for the next save.
 */
#include "ui/ReplayFace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "media/FieldFiles.h"
#include "media/FieldFolders.h"
#include "media/ReplayFile.h"
#include "ui/FieldDialogs.h"

ReplayFace::ReplayFace(QWidget* window, Hooks hooks) : QObject(window), window_(window), hooks_(std::move(hooks)) {}

bool ReplayFace::save(const std::string& fieldBytes, const kiemurala::Route& route, const QString& name,
                      const std::vector<std::string>& comments) {
    QFileDialog dialog(window_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QCoreApplication::translate("ReplayFace", "Kiemuralan toisto (*.kmr)"));
    dialog.setDefaultSuffix(QStringLiteral("kmr"));
    const QString folder = lastSaved_.isEmpty() ? kiemurala::firstSaveFolder() : QFileInfo(lastSaved_).absolutePath();
    dialog.setDirectory(folder);
    dialog.selectFile(QDir(folder).filePath(name));
    kiemurala::addFieldFoldersToSidebar(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Focus goes back before the early return, so a cancelled dialog restores it too.
    hooks_.restoreFocus();
    if (!chosen) return false;
    lastSaved_ = dialog.selectedFiles().constFirst();
    const std::string text = kiemurala::writeReplay(fieldBytes, route, comments);
    // An empty string means the write succeeded; otherwise it is the message for the error box.
    if (const std::string error = kiemurala::writeFieldFile(lastSaved_, text); !error.empty()) {
        hooks_.showError(error);
        return false;
    }
    return true;
}

void ReplayFace::watch(const QString& path) {
    // Outside editor mode the call does nothing, without even reading the file, so a demonstration
    // cannot break into a game.
    if (!hooks_.editorMode()) return;
    const kiemurala::ReplayReading replay = kiemurala::readReplayFile(path);
    if (!replay.ok()) return hooks_.showError(replay.error);
    hooks_.play(replay.fieldBytes, replay.route);
}
