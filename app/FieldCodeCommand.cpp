#include "app/FieldCodeCommand.h"

#include "app/FieldFileCommand.h"
#include "editor/FieldFile.h"
#include "media/FieldCode.h"

int runFieldCodes(const QStringList& files, QTextStream& out, QTextStream& err) {
    return forEachFieldFile(QStringLiteral("--code"), files, err, [&](const QString&, const auto& loaded) {
        // The field as a save writes it, so that the code loads to exactly that.
        const std::string saved = kiemurala::FieldFile::write(loaded.game().field(), loaded.winLength(),
                                                              static_cast<std::int32_t>(loaded.interval()));
        out << QString::fromStdString(kiemurala::encodeFieldCode(saved)) << '\n';
        out.flush();
    });
}
