/*
 * Both functions put the same test to drag or clipboard data, differing only in the suffix, and
 * answer with an absolute path or an empty string.
 */
#include "ui/FieldDrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kiemurala {

namespace {

// One local file, not a folder, whose name ends in "." and `suffix`.
QString droppedFile(const QMimeData* data, const QString& suffix) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    const QString path = urls.constFirst().toLocalFile();
    const QFileInfo info(path);
    // The suffix is what follows the last dot, so "a.b.KMU" passes; so does a name with no file
    // behind it.
    if (info.suffix().compare(suffix, Qt::CaseInsensitive) != 0 || info.isDir()) return {};
    return info.absoluteFilePath();
}

}  // namespace

QString droppedFieldFile(const QMimeData* data) {
    return droppedFile(data, QStringLiteral("kmu"));
}

QString droppedReplayFile(const QMimeData* data) {
    return droppedFile(data, QStringLiteral("kmr"));
}

}  // namespace kiemurala
