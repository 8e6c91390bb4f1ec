/*
 * Runs the field checker over each loaded field and prints a verdict line with its findings below.
 * forEachFieldFile does the loading and reports load errors; the callback here only sees fields
 * that loaded, and one shared flag remembers whether any of them cannot be won.
 */
#include "app/CheckCommand.h"

#include "app/FieldFileCommand.h"
#include "editor/FieldCheck.h"
#include "ui/Translation.h"

namespace {

// Cells at (4, 2) and (5, 2) give " (4, 2) (5, 2)"; no cells give an empty text.
QString cellsText(const std::vector<kiemurala::CheckCell>& cells) {
    QString text;
    for (const kiemurala::CheckCell& cell : cells) text += QStringLiteral(" (%1, %2)").arg(cell.column).arg(cell.row);
    return text;
}

}  // namespace

int runFieldCheck(const QStringList& files, QTextStream& out, QTextStream& err) {
    bool unwinnable = false;
    const int read =
        forEachFieldFile(QStringLiteral("--check"), files, err, [&](const QString& name, const auto& loaded) {
            const kiemurala::FieldCheckResult result = kiemurala::checkField(
                loaded.game().field(), loaded.game().state().Suunta, loaded.winLengthText(), loaded.intervalText());
            unwinnable = unwinnable || !result.canBeWon();
            out << name << ": " << translation::ruleText(kiemurala::verdictText(result)) << '\n';
            for (const kiemurala::Finding& finding : result.findings) {
                out << "  "
                    << (finding.severity == kiemurala::Severity::CannotBeWon
                            ? translation::translated("CommandLine", "EI VOI VOITTAA: ")
                            : translation::translated("CommandLine", "varoitus: "))
                    << translation::ruleText(finding.text) << cellsText(finding.cells) << '\n';
            }
            out.flush();
        });
    // A load failure outranks an unwinnable field, so 1 means every file was read.
    return read != 0 ? read : unwinnable ? 1 : 0;
}
