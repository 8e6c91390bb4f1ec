#pragma once

#include <QString>

namespace kiemurala {

// The folder that holds the player's manual, manual/fi.md and manual/en.md, with
// the pictures they show beside manual/, decided at run time from where the
// program lies, as the asset folder is:
//   1. the environment variable KIEMURALA_MANUAL when it is set and not empty;
//   2. a docs/ folder beside the program (a build tree has one);
//   3. the installed copy, share/help/C/kiemurala beside the program's bin/ or
//      games/, where desktops keep the help of their programs.
QString manualFolderFor(const QString& fromEnvironment, const QString& programFolder);
QString manualFolder();

// The manual to show: the English one when the desktop speaks English, the
// Finnish one everywhere else.
QString manualFileIn(const QString& folder, bool english);
QString manualFile();

}  // namespace kiemurala
