/*
 * Works out the asset folder anew at each call and builds file paths on it.
 */
#include "media/AssetFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiemurala {

QString assetFolderFor(const QString& fromEnvironment, const QString& programFolder) {
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    // Cleaned first: with a trailing slash left on, fileName() below would be empty and the games/
    // test would fail.
    const QString folder = QDir::cleanPath(programFolder);
    const QString beside = folder + QStringLiteral("/assets");
    if (QFileInfo(beside).isDir()) return beside;
    if (QFileInfo(folder).fileName() == QStringLiteral("games"))
        return QDir::cleanPath(folder + QStringLiteral("/../share/games/kiemurala"));
    // The ".." is resolved in the text alone: /usr/bin gives /usr/share/kiemurala.
    return QDir::cleanPath(folder + QStringLiteral("/../share/kiemurala"));
}

QString assetFolder() {
    return assetFolderFor(qEnvironmentVariable("KIEMURALA_ASSETS"), QCoreApplication::applicationDirPath());
}

QString assetPath(const QString& fileName) {
    return QDir::cleanPath(assetFolder() + QLatin1Char('/') + fileName);
}

}  // namespace kiemurala
