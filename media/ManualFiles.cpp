/*
 * Finds the manual by joining a folder, chosen from an override or the program's location, with a
 * page chosen by the desktop language.
 */
#include "media/ManualFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "media/DesktopLanguage.h"

namespace kiemurala {

QString manualFolderFor(const QString& fromEnvironment, const QString& programFolder) {
    // A relative override is resolved against the current directory.
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    const QString folder = QDir::cleanPath(programFolder);
    const QString beside = folder + QStringLiteral("/docs");
    // Only docs/ is checked for existence; otherwise a program in /usr/bin gets
    // /usr/share/help/C/kiemurala, whether or not it is there.
    if (QFileInfo(beside).isDir()) return beside;
    // bin/ and games/ alike lie beside share/.
    return QDir::cleanPath(folder + QStringLiteral("/../share/help/C/kiemurala"));
}

QString manualFolder() {
    return manualFolderFor(qEnvironmentVariable("KIEMURALA_MANUAL"), QCoreApplication::applicationDirPath());
}

QString manualFileIn(const QString& folder, bool english) {
    return QDir::cleanPath(folder + (english ? QStringLiteral("/manual/en.md") : QStringLiteral("/manual/fi.md")));
}

QString manualFile() {
    return manualFileIn(manualFolder(), desktopWantsEnglish());
}

}  // namespace kiemurala
