#pragma once

#include <QString>

class QMimeData;

namespace kiemurala {

// The field file that a drag carries: one local file whose name ends in
// ".kmu" (in any case). Empty for anything else: several files, a folder,
// another kind of file, a remote address, text.
QString droppedFieldFile(const QMimeData* data);

// The same for a replay: one local file whose name ends in ".kmr".
QString droppedReplayFile(const QMimeData* data);

}  // namespace kiemurala
