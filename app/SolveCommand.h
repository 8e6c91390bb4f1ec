#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <chrono>

// `kiemurala --solve FILE...`: each field file is loaded as "&Lataa..." loads
// it, onto the worm that a new game lays, and solved (solve/Solver.h), with
// `timeLimit` for each. For each file a line "# FILE: VERDICT" and a few more
// "#" lines go to `out`, then, when a route wins, the route in the route
// format ("N: KEYS" a line). A file that cannot be loaded goes to `err` with
// the load's message. Returns the exit code: 2 when a file cannot be read as a
// field file, else 1 when one cannot be won, else 3 when one was left
// undecided, else 0. Needs no display.
// With `replay` (--replay OUT.kmr), a route that wins is also written there as
// a replay (media/ReplayFile), with the "#" lines; a file that cannot be
// written is 2, and when no route wins nothing is written and `err` says so.
int runFieldSolve(const QStringList& files, std::chrono::milliseconds timeLimit, QTextStream& out, QTextStream& err,
                  const QString& replay = {});
