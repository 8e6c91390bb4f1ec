/*
 * Works out where field files are kept and where a dialog starts when no earlier file is known.
 * Asking for the player's folder only builds its path; the folder is created when a save is about
 * to start there, or when opening finds neither a field of the player's nor the samples.
 */
#include "ui/FieldFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/AssetFolder.h"

namespace kiemurala {

QString playerFieldsFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/kiemurala/tallennukset"));
}

QString sampleFieldsFolder() {
    return assetPath(QStringLiteral("tallennukset"));
}

QString makePlayerFieldsFolder() {
    const QString folder = playerFieldsFolder();
    // mkpath() also succeeds when the folder already exists, so an empty result means only that it
    // could not be made.
    return QDir().mkpath(folder) ? folder : QString();
}

QString firstSaveFolder() {
    const QString own = makePlayerFieldsFolder();
    return own.isEmpty() ? QDir::homePath() : own;
}

QString firstOpenFolder() {
    const QString own = playerFieldsFolder();
    // A folder that does not exist lists as empty, so it needs no test of its own.
    const bool holdsAField =
        !QDir(own).entryList({QStringLiteral("*.kmu")}, QDir::Files | QDir::Readable | QDir::Hidden).isEmpty();
    if (holdsAField) return own;
    const QString samples = sampleFieldsFolder();
    return QFileInfo(samples).isDir() ? samples : firstSaveFolder();
}

void addFieldFoldersToSidebar(QFileDialog& dialog) {
    // Qt's own first places, the computer and the home folder, then ours. Not
    // what the dialog remembers from earlier runs, where these folders may have
    // been elsewhere.
    QList<QUrl> urls{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const QString& folder : {sampleFieldsFolder(), playerFieldsFolder()}) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (QFileInfo(folder).isDir() && !urls.contains(url)) urls.append(url);
    }
    dialog.setSidebarUrls(urls);
}

}  // namespace kiemurala
