#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "editor/HeadlessGame.h"

// What the command-line faces that take field files share: each named file is
// loaded as "&Lataa..." loads it, onto the worm that a new game lays, and the
// loaded game goes to `each`. A field code may stand wherever a file may; its
// field loads as the file would. A file that cannot be loaded, or a code that
// cannot be read, goes to `err` with its message, and so does a command given
// no file at all. Returns 2 (the exit code of a file that cannot be read) when
// a file could not be loaded or none was named, else 0.
int forEachFieldFile(const QString& option, const QStringList& files, QTextStream& err,
                     const std::function<void(const QString& name, const kiemurala::HeadlessGame& loaded)>& each);

// Whether a command-line argument is a field code: it looks like one, and no
// file of that name exists (which a file named like a code would).
bool isFieldCodeArgument(const QString& argument);

// How a code is named in messages and verdicts: its first characters.
QString fieldCodeName(const QString& code);
