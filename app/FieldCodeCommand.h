#pragma once

#include <QStringList>
#include <QTextStream>

// `kiemurala --code FILE...`: each field file (or code) is loaded as
// "&Lataa..." loads it, onto the worm a new game lays, and the code of what a
// save of it writes goes to `out`, one line each, in the order given. A file
// that cannot be loaded goes to `err` with the load's message. Returns the exit
// code: 0, or 2 when a file cannot be read as a field file. Needs no display.
int runFieldCodes(const QStringList& files, QTextStream& out, QTextStream& err);
