#pragma once

#include <QIcon>
#include <QString>

namespace kiemurala {

// The game's one reverse-DNS name: its desktop entry, metadata, icon and window.
inline const QString ApplicationId = QStringLiteral("fi.kiemurala.Kiemurala");

// The game's icon at every size it is drawn in, built into the program.
QIcon applicationIcon();

}  // namespace kiemurala
