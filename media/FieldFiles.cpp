#include "media/FieldFiles.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <vector>

#include "media/SpriteFiles.h"

namespace kiemurala {

namespace {

// The file's own permission, not the caller's access: root may write anything,
// yet a file that nobody may write is not replaced.
bool mayBeReplaced(const QFileInfo& info) {
    constexpr QFileDevice::Permissions AnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isFile() && info.isWritable() && (info.permissions() & AnyWrite);
}

// Whether the folder can hold a file of this name at all. The file is written
// under a temporary name and renamed, so a name too long would only fail at the end.
bool nameFits(const QFileInfo& info) {
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    errno = 0;
    const long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax > 0 && name.size() > nameMax) return false;
    const long pathMax = ::pathconf(folder.constData(), _PC_PATH_MAX);
    return !(pathMax > 0 && folder.size() + 1 + name.size() >= pathMax);
}

}  // namespace

std::string writeFieldFile(const QString& path, const std::string& bytes) {
    const std::string cannotCreate =
        QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)).toStdString();
    const QFileInfo info(path);
    if (info.exists() && !mayBeReplaced(info)) return cannotCreate;
    if (!nameFits(info)) return cannotCreate;
    // Written beside the old file and swapped in, so a failed write never leaves half a field.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return cannotCreate;
    // The write only fills a buffer; the disk says it is full when the buffer is
    // flushed or synced, and then the old file must stay.
    const bool written =
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        file.flush() && ::fsync(file.handle()) == 0;
    if (!written) {
        file.cancelWriting();
        return "Stream write error";
    }
    if (!file.commit()) return "Stream write error";
    return {};
}

std::string readFieldFile(const QString& path, const ChunkReader& take) {
    QFile file(path);
    // Only a regular file has an end to read to.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return cannotOpenFileMessage(path).toStdString();
    std::vector<char> buffer(FieldFileChunkSize);
    for (;;) {
        const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
        // At the end, or on a read error, the file has given what it can.
        if (got <= 0) break;
        if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
    }
    return {};
}

}  // namespace kiemurala
