#pragma once

#include <QString>

namespace kiemurala {

// The folder that every sprite and sound cue is read from: the environment
// variable KIEMURALA_ASSETS when it is set and not empty; otherwise the
// source tree's assets/ when it exists (a developer's build); otherwise the
// installed copy, share/kiemurala beside the program's bin/.
QString assetFolder();

// The full, cleaned path of a file in the asset folder.
QString assetPath(const QString& fileName);

}  // namespace kiemurala
