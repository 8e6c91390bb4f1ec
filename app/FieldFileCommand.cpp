#include "app/FieldFileCommand.h"

#include "media/FieldFiles.h"

int forEachFieldFile(const QString& option, const QStringList& files, QTextStream& err,
                     const std::function<void(const QString& name, const kiemurala::HeadlessGame& loaded)>& each) {
    if (files.isEmpty()) {
        err << "kiemurala " << option << QString::fromUtf8(": anna vähintään yksi kenttätiedosto.") << Qt::endl;
        return 2;
    }
    int status = 0;
    for (const QString& name : files) {
        const kiemurala::HeadlessGame loaded(
            [&](const kiemurala::ChunkReader& take) { return kiemurala::readFieldFile(name, take); });
        if (!loaded.loaded()) {
            err << name << ": " << QString::fromStdString(loaded.loadError()) << Qt::endl;
            status = 2;
            continue;
        }
        each(name, loaded);
    }
    return status;
}
