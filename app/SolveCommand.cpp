/*
 * Solves each loaded field within a time limit and prints the verdict, the reason, the search
 * figures and the route. forEachFieldFile loads the games; each is written back to field bytes,
 * and those same bytes go to the solver and into the replay, so the route and the field beside it
 * match. Flags shared by all files collect the outcomes for the exit code.
 */
#include "app/SolveCommand.h"

#include "app/FieldFileCommand.h"
#include "editor/FieldFile.h"
#include "media/FieldFiles.h"
#include "media/ReplayFile.h"
#include "solve/Solver.h"
#include "ui/Translation.h"

namespace {

QString statesText(const kiemurala::SolveResult& result) {
    const double seconds = std::chrono::duration<double>(result.elapsed).count();
    // A search too short for the clock gives 0 seconds; the rate is then shown as 0 instead of
    // dividing by zero.
    const double perSecond = seconds > 0 ? static_cast<double>(result.statesExplored) / seconds : 0;
    return QString::fromUtf8("%1 tilaa tutkittu (%2 nähty), %3 s, %4 tilaa sekunnissa")
        .arg(result.statesExplored)
        .arg(result.statesSeen)
        .arg(QString::number(seconds, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))
        .arg(static_cast<qulonglong>(perSecond));
}

}  // namespace

int runFieldSolve(const QStringList& files, std::chrono::milliseconds timeLimit, QTextStream& out, QTextStream& err,
                  const QString& replay) {
    bool unwinnable = false, undecided = false, unwritten = false;
    const int read =
        forEachFieldFile(QStringLiteral("--solve"), files, err, [&](const QString& name, const auto& loaded) {
            // The field as a save would write it: the solver works on its own copy.
            kiemurala::SolveOptions options;
            // The limit is set anew for each field, so several files can take that many times
            // longer.
            options.timeLimit = timeLimit;
            const std::string fieldBytes = kiemurala::FieldFile::write(loaded.game().field(), loaded.winLength(),
                                                                       static_cast<std::int32_t>(loaded.interval()));
            const kiemurala::SolveResult result = kiemurala::solveField(fieldBytes, options);
            unwinnable = unwinnable || result.verdict == kiemurala::SolveVerdict::CannotBeWon;
            undecided = undecided || result.verdict == kiemurala::SolveVerdict::Undecided;
            const std::vector<std::string> comments{
                name.toStdString() + ": " + kiemurala::solveVerdictText(result),
                result.reason,
                statesText(result).toStdString(),
            };
            out << QString::fromStdString(kiemurala::writeRoute(result.route, comments));
            out.flush();
            // Without a replay path the work for this file ends here; the return leaves only the
            // callback, and the next file follows.
            if (replay.isEmpty()) return;
            if (result.verdict != kiemurala::SolveVerdict::Won) {
                err << "kiemurala --replay: " << name
                    << translation::translated("CommandLine",
                                               ": voittavaa reittiä ei löytynyt, joten toistoa ei kirjoitettu.")
                    << Qt::endl;
                return;
            }
            // Every winning field would write to this same path, which is why solveFields accepts
            // a replay for a single field only. The search figures, comments[2], are left out of
            // the replay.
            const std::string error = kiemurala::writeFieldFile(
                replay, kiemurala::writeReplay(fieldBytes, result.route, {comments[0], comments[1]}));
            if (!error.empty()) {
                err << "kiemurala --replay: " << translation::ruleText(error) << Qt::endl;
                unwritten = true;
            }
        });
    // The worst outcome wins: unreadable or unwritten first, then unwinnable, then undecided. One
    // unwinnable and one undecided field give 1.
    return read != 0 || unwritten ? 2 : unwinnable ? 1 : undecided ? 3 : 0;
}
