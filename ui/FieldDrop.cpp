#include "ui/FieldDrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kiemurala {

QString droppedFieldFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    const QString path = urls.constFirst().toLocalFile();
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("kmu"), Qt::CaseInsensitive) != 0 || info.isDir()) return {};
    return info.absoluteFilePath();
}

}  // namespace kiemurala
