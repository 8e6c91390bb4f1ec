#include "ui/RecordsText.h"

#include <QDateTime>

namespace recordsText {

namespace {

QString counted(std::int64_t count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

QString timeAtSpeed(std::int64_t ticksPlayed, std::int32_t intervalMs) {
    return ticks(ticksPlayed) + QStringLiteral(" eli ") + duration(ticksPlayed * intervalMs);
}

}  // namespace

QString ticks(std::int64_t count) {
    return counted(count, "tikki", "tikkiä");
}

QString duration(std::int64_t milliseconds) {
    const std::int64_t tenths = (milliseconds + 50) / 100;
    const std::int64_t minutes = tenths / 600;
    const std::int64_t rest = tenths % 600;
    const QString seconds = QStringLiteral("%1,%2 s").arg(rest / 10).arg(rest % 10);
    return minutes == 0 ? seconds : QStringLiteral("%1 min ").arg(minutes) + seconds;
}

QString date(const std::string& started) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(started), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString playedLine(const kiemurala::FieldRecords& records) {
    return QString::fromUtf8("Tällä kentällä ") + counted(records.played, "peli", "peliä") + QStringLiteral(", ") +
           counted(records.won, "voitto", "voittoa");
}

QString bestLine(const kiemurala::BestWin& best) {
    return QStringLiteral("Paras: ") + timeAtSpeed(best.ticks, best.intervalMs) + QStringLiteral(" (") +
           date(best.started) + QLatin1Char(')');
}

QString playLine(const kiemurala::BestWin& best) {
    return QString::fromUtf8("Ennätys: ") + timeAtSpeed(best.ticks, best.intervalMs);
}

QString newBestLine(std::int64_t ticksPlayed, std::int32_t intervalMs, const kiemurala::BestWin* before) {
    QString line = QString::fromUtf8("Uusi ennätys: ") + timeAtSpeed(ticksPlayed, intervalMs);
    if (before != nullptr) line += QStringLiteral(" (ennen %1)").arg(before->ticks);
    return line;
}

QString cannotWriteLine() {
    return QString::fromUtf8("Pelejä ei voi tallentaa: levy on täynnä tai kirjoitussuojattu.");
}

QString movedAsideLine(const QString& fileName) {
    return QString::fromUtf8("Pelien tietokanta oli vioittunut; se siirrettiin nimelle ") + fileName + QLatin1Char('.');
}

}  // namespace recordsText
