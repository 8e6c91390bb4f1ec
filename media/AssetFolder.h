#pragma once

#include <QString>

namespace kiemurala {

// The folder that every sprite and sound cue is read from, decided at run time
// from where the program lies, never from a path built into it:
//   1. the environment variable KIEMURALA_ASSETS when it is set and not empty;
//   2. an assets/ folder beside the program (a build tree has one);
//   3. the installed copy: share/kiemurala beside the program's bin/, or, as a
//      distribution lays out its games, share/games/kiemurala beside games/.
QString assetFolder();

// The same choice for a given variable and program folder.
QString assetFolderFor(const QString& fromEnvironment, const QString& programFolder);

// The full, cleaned path of a file in the asset folder.
QString assetPath(const QString& fileName);

}  // namespace kiemurala
