#pragma once

class QFileDialog;

namespace kiemurala {

// Sets a file dialog's side bar: the computer, the home folder, the samples and
// the player's folder (those that exist).
void addFieldFoldersToSidebar(QFileDialog& dialog);

}  // namespace kiemurala
