/*
 * Names a field by the SHA-256 of its file's bytes, as 64 lowercase hex digits; a field in memory
 * goes through FieldFile::write first, so equal bytes give equal keys either way.
 */
#include "records/RecordKey.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include "editor/FieldFile.h"

namespace kiemurala {

std::string recordKey(std::string_view fieldFileBytes) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(fieldFileBytes.data(), static_cast<qsizetype>(fieldFileBytes.size())),
                                 QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

std::string recordKey(const Field& field, std::int32_t winLength, std::int32_t tickInterval) {
    return recordKey(FieldFile::write(field, winLength, tickInterval));
}

}  // namespace kiemurala
