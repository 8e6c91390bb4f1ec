#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "editor/HeadlessGame.h"

// What the command-line faces that take field files share: each named file is
// loaded as "&Lataa..." loads it, onto the worm that a new game lays, and the
// loaded game goes to `each`. A file that cannot be loaded goes to `err` with
// the load's message, and so does a command given no file at all.
// Returns 2 (the exit code of a file that cannot be read) when a file could
// not be loaded or none was named, else 0.
int forEachFieldFile(const QString& option, const QStringList& files, QTextStream& err,
                     const std::function<void(const QString& name, const kiemurala::HeadlessGame& loaded)>& each);
