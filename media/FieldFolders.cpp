/*
 * Works out where field files are kept and where the file dialogs start. Asking for the player's
 * folder only builds a path; the save route creates it, and the open route does so only as a last
 * resort.
 */
#include "media/FieldFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "media/AssetFolder.h"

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
    return QDir().mkpath(folder) ? folder : QString();
}

QString firstSaveFolder() {
    const QString own = makePlayerFieldsFolder();
    return own.isEmpty() ? QDir::homePath() : own;
}

QString firstOpenFolder() {
    const QString own = playerFieldsFolder();
    // A folder that does not exist yet lists nothing, so it counts as holding no field.
    const bool holdsAField =
        !QDir(own).entryList({QStringLiteral("*.kmu")}, QDir::Files | QDir::Readable | QDir::Hidden).isEmpty();
    if (holdsAField) return own;
    const QString samples = sampleFieldsFolder();
    return QFileInfo(samples).isDir() ? samples : firstSaveFolder();
}

}  // namespace kiemurala
