#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "records/FieldShortest.h"
#include "records/GameRecord.h"

// The records' words in the window, in Finnish.
namespace recordsText {

// "1 tikki", "143 tikkiä".
QString ticks(std::int64_t count);
// A game's time at its speed: "0,2 s", "28,6 s", "2 min 3,4 s", to a tenth of a second.
QString duration(std::int64_t milliseconds);
// The local date of a UTC time as the records keep it: "17.12.2026".
QString date(const std::string& started);

// The panel's lines: "Tällä kentällä 5 peliä, 2 voittoa" and
// "Paras: 143 tikkiä eli 28,6 s (17.12.2026)".
QString playedLine(const kiemurala::FieldRecords& records);
QString bestLine(const kiemurala::BestWin& best);
// The line under the length display: "Ennätys: 143 tikkiä eli 28,6 s", and
// after a win that beats it "Uusi ennätys: 120 tikkiä eli 24,0 s (ennen 143)".
QString playLine(const kiemurala::BestWin& best);
QString newBestLine(std::int64_t ticks, std::int32_t intervalMs, const kiemurala::BestWin* before);

// After a win, the line under the records' line: how the win compares with the
// field's shortest, "Voitit 74 tikissä; lyhin mahdollinen on 68.", or "Voitit 68
// tikissä: lyhyemmin ei voi voittaa!"; with a shortest only found, not proven,
// the win is held to that; `seeking` while nothing is known and the solver is at it.
QString shortestLine(std::int64_t ticks, const kiemurala::FieldShortest* shortest, bool seeking);

// Once, when games cannot be written: a read-only or full disk.
QString cannotWriteLine();
// A damaged database renamed aside: its new name.
QString movedAsideLine(const QString& fileName);

}  // namespace recordsText
