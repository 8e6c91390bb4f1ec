#include "media/AssetFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiemurala {

QString assetFolderFor(const QString& fromEnvironment, const QString& programFolder) {
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    const QString beside = QDir::cleanPath(programFolder + QStringLiteral("/assets"));
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/kiemurala"));
}

QString assetFolder() {
    return assetFolderFor(qEnvironmentVariable("KIEMURALA_ASSETS"), QCoreApplication::applicationDirPath());
}

QString assetPath(const QString& fileName) {
    return QDir::cleanPath(assetFolder() + QLatin1Char('/') + fileName);
}

}  // namespace kiemurala
