#pragma once

#include <QString>

namespace kiemurala {

// Where field files are kept: the player's own fields in their data folder
// ($XDG_DATA_HOME/kiemurala/tallennukset), never inside the installation, and
// the sample fields that come with the game in the asset folder's tallennukset/.
QString playerFieldsFolder();
QString sampleFieldsFolder();

// The player's folder, made when it does not exist yet; empty when it cannot be made.
QString makePlayerFieldsFolder();

// Where a dialog opens the first time: the save dialog in the player's folder;
// the open dialog there when it holds a field, else at the samples.
QString firstSaveFolder();
QString firstOpenFolder();

}  // namespace kiemurala
