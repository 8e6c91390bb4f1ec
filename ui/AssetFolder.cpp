/*
 * Finds the asset folder by taking the first place that applies, and joins file names to it.
 * Nothing is cached, so each call looks again.
 */
#include "ui/AssetFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiemurala {

QString assetFolder() {
    const QString fromEnvironment = qEnvironmentVariable("KIEMURALA_ASSETS");
    // A relative value is resolved against the current working directory.
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
#ifdef KIEMURALA_SOURCE_ASSETS
    const QString sourceAssets = QStringLiteral(KIEMURALA_SOURCE_ASSETS);
    if (QFileInfo(sourceAssets).isDir()) return QDir::cleanPath(sourceAssets);
#endif
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kiemurala"));
}

QString assetPath(const QString& fileName) {
    return QDir::cleanPath(assetFolder() + QLatin1Char('/') + fileName);
}

}  // namespace kiemurala
