#include "app/CheckCommand.h"

#include "editor/FieldCheck.h"
#include "editor/HeadlessGame.h"
#include "media/FieldFiles.h"

namespace {

QString cellsText(const std::vector<kiemurala::CheckCell>& cells) {
    QString text;
    for (const kiemurala::CheckCell& cell : cells) text += QStringLiteral(" (%1, %2)").arg(cell.column).arg(cell.row);
    return text;
}

}  // namespace

int runFieldCheck(const QStringList& files, QTextStream& out, QTextStream& err) {
    if (files.isEmpty()) {
        err << QString::fromUtf8("kiemurala --check: anna vähintään yksi kenttätiedosto.") << Qt::endl;
        return 2;
    }
    bool unreadable = false;
    bool unwinnable = false;
    for (const QString& name : files) {
        const kiemurala::HeadlessGame loaded(
            [&](const kiemurala::ChunkReader& take) { return kiemurala::readFieldFile(name, take); });
        if (!loaded.loaded()) {
            err << name << ": " << QString::fromStdString(loaded.loadError()) << Qt::endl;
            unreadable = true;
            continue;
        }
        const kiemurala::FieldCheckResult result = kiemurala::checkField(
            loaded.game().field(), loaded.game().state().Suunta, loaded.winLengthText(), loaded.intervalText());
        unwinnable = unwinnable || !result.canBeWon();
        out << name << ": " << QString::fromStdString(kiemurala::verdictText(result)) << '\n';
        for (const kiemurala::Finding& finding : result.findings) {
            out << "  "
                << (finding.severity == kiemurala::Severity::CannotBeWon ? QStringLiteral("EI VOI VOITTAA: ")
                                                                         : QStringLiteral("varoitus: "))
                << QString::fromStdString(finding.text) << cellsText(finding.cells) << '\n';
        }
        out.flush();
    }
    return unreadable ? 2 : unwinnable ? 1 : 0;
}
