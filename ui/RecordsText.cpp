/*
 * Turns the numbers kept of a field's games into the Finnish sentences the window shows. Small
 * helpers build a count with its word, a duration and a local date, and the longer lines are put
 * together from these, so a time reads the same in each line that has one. Nothing is stored
 * between calls. Each text goes through translate under the context "RecordsText", and its numbers
 * are filled in after the lookup, or by it where %n stands.
 */
#include "ui/RecordsText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <limits>

namespace recordsText {

namespace {

// A count and its word: the word for one, or the word for any other number.
QString counted(std::int64_t count, const QString& one, const QString& many) {
    // Only exactly 1 takes the first word; 0 takes the other, as in "0 voittoa".
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// Ticks times milliseconds per tick is multiplied in 64 bits: 143 ticks at 200 ms are 28600 ms,
// "143 tikkiä eli 28,6 s".
QString timeAtSpeed(std::int64_t ticksPlayed, std::int32_t intervalMs) {
    return QCoreApplication::translate("RecordsText", "%1 eli %2")
        .arg(ticks(ticksPlayed), duration(ticksPlayed * intervalMs));
}

}  // namespace

QString ticks(std::int64_t count) {
    return counted(count, QCoreApplication::translate("RecordsText", "tikki"),
                   QCoreApplication::translate("RecordsText", "tikkiä"));
}

QString duration(std::int64_t milliseconds) {
    // Rounding to tenths comes before the split into minutes, so the seconds never read 60,0:
    // 59960 ms become 600 tenths, which is "1 min 0,0 s".
    const std::int64_t tenths = (milliseconds + 50) / 100;
    const std::int64_t minutes = tenths / 600;
    const std::int64_t rest = tenths % 600;
    // Whole seconds and the tenth are separate integers, which puts the decimal comma in the text
    // itself: 123400 ms leave 34 tenths after 2 minutes, "3,4 s".
    const QString seconds = QCoreApplication::translate("RecordsText", "%1,%2 s").arg(rest / 10).arg(rest % 10);
    return minutes == 0 ? seconds : QCoreApplication::translate("RecordsText", "%1 min %2").arg(minutes).arg(seconds);
}

QString date(const std::string& started) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(started), Qt::ISODateWithMs);
    // A time that cannot be parsed gives an empty string. The day shown is the player's local one,
    // which near midnight can differ from the UTC day in the record.
    return time.isValid() ? time.toLocalTime().toString(QCoreApplication::translate("RecordsText", "d.M.yyyy"))
                          : QString();
}

QString playedLine(const kiemurala::FieldRecords& records) {
    return QCoreApplication::translate("RecordsText", "Tällä kentällä %1, %2")
        .arg(counted(records.played, QCoreApplication::translate("RecordsText", "peli"),
                     QCoreApplication::translate("RecordsText", "peliä")),
             counted(records.won, QCoreApplication::translate("RecordsText", "voitto"),
                     QCoreApplication::translate("RecordsText", "voittoa")));
}

QString bestLine(const kiemurala::BestWin& best) {
    return QCoreApplication::translate("RecordsText", "Paras: %1 (%2)")
        .arg(timeAtSpeed(best.ticks, best.intervalMs), date(best.started));
}

QString playLine(const kiemurala::BestWin& best) {
    return QCoreApplication::translate("RecordsText", "Ennätys: %1").arg(timeAtSpeed(best.ticks, best.intervalMs));
}

QString newBestLine(std::int64_t ticksPlayed, std::int32_t intervalMs, const kiemurala::BestWin* before) {
    const QString time = timeAtSpeed(ticksPlayed, intervalMs);
    // With no earlier win to compare with, before is null and the part in parentheses is left out.
    // The old best is given as bare ticks, without its time.
    return before != nullptr
               ? QCoreApplication::translate("RecordsText", "Uusi ennätys: %1 (ennen %2)").arg(time).arg(before->ticks)
               : QCoreApplication::translate("RecordsText", "Uusi ennätys: %1").arg(time);
}

QString shortestLine(std::int64_t ticksPlayed, const kiemurala::FieldShortest* shortest, bool seeking) {
    // The %n of translate takes an int, so a larger count is capped before the cast. Only the
    // number shown is capped; the comparisons below use the full ticksPlayed.
    const int n = static_cast<int>(std::min<std::int64_t>(ticksPlayed, std::numeric_limits<int>::max()));
    // A null shortest becomes Unknown, so the cases that read shortest->ticks are reached only
    // with a real pointer.
    const kiemurala::ShortestKind kind = shortest != nullptr ? shortest->kind : kiemurala::ShortestKind::Unknown;
    switch (kind) {
        case kiemurala::ShortestKind::Shortest:
            // Never fewer than the proven shortest; were it so, the win is the shortest all the same.
            if (ticksPlayed <= shortest->ticks)
                return QCoreApplication::translate("RecordsText", "Voitit %n tikissä: lyhyemmin ei voi voittaa!",
                                                   nullptr, n);
            // With 68 proven, a win in 74 ticks ends up here, and one in 68 is told above that it
            // cannot be beaten.
            return QCoreApplication::translate("RecordsText", "Voitit %n tikissä; lyhin mahdollinen on %1.", nullptr, n)
                .arg(shortest->ticks);
        // A found route is no proof, so the win may be shorter than it, as long or longer, and
        // none of the three texts claims that nothing shorter exists.
        case kiemurala::ShortestKind::Found:
            if (ticksPlayed < shortest->ticks)
                return QCoreApplication::translate(
                           "RecordsText", "Voitit %n tikissä, lyhyemmin kuin ratkaisijan lyhin löydetty reitti (%1).",
                           nullptr, n)
                    .arg(shortest->ticks);
            if (ticksPlayed == shortest->ticks)
                return QCoreApplication::translate(
                    "RecordsText", "Voitit %n tikissä, yhtä lyhyesti kuin ratkaisijan lyhin löydetty reitti.", nullptr,
                    n);
            return QCoreApplication::translate(
                       "RecordsText",
                       "Voitit %n tikissä; ratkaisijan lyhin löydetty reitti on %1, lyhintä mahdollista ei tiedetä.",
                       nullptr, n)
                .arg(shortest->ticks);
        // These kinds give no length to compare with. They are listed instead of a default, so
        // that a compiler can warn when a new kind is left out.
        case kiemurala::ShortestKind::CannotBeWon:
        case kiemurala::ShortestKind::Undecided:
        case kiemurala::ShortestKind::Unknown:
            break;
    }
    return seeking ? QCoreApplication::translate("RecordsText",
                                                 "Voitit %n tikissä; ratkaisija etsii lyhintä mahdollista…", nullptr, n)
                   : QCoreApplication::translate("RecordsText", "Voitit %n tikissä; lyhintä mahdollista ei tiedetä.",
                                                 nullptr, n);
}

QString cannotWriteLine() {
    return QCoreApplication::translate("RecordsText", "Pelejä ei voi tallentaa: levy on täynnä tai kirjoitussuojattu.");
}

QString movedAsideLine(const QString& fileName) {
    return QCoreApplication::translate("RecordsText", "Pelien tietokanta oli vioittunut; se siirrettiin nimelle %1.")
        .arg(fileName);
}

}  // namespace recordsText
