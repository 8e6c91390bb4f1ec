#pragma once

#include <QStringList>
#include <QTextStream>

// `kiemurala --check FILE...`: each field file is loaded as "&Lataa..." loads
// it, onto the worm that a new game lays (head at column 4, row 2, heading
// right), and checked. For each file one verdict line and one line per finding
// go to `out`; a file that cannot be loaded goes to `err` with the load's
// message. Returns the exit code: 0 when every file can be won, 1 when one
// cannot, 2 when one cannot be read as a field file. Needs no display.
int runFieldCheck(const QStringList& files, QTextStream& out, QTextStream& err);
