// The window's side of field files: the save and open dialogs, reading and
// writing through the bounded field-file routines, the spin boxes' settings,
// and a field file named on the command line or dropped on the window.
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

#include "ui/Boxes.h"
#include "ui/FieldDialogs.h"
#include "ui/FieldDrop.h"
#include "media/FieldFiles.h"
#include "media/FieldFolders.h"
#include "ui/TForm1.h"

void TForm1::openFieldFile(const QString& path) {
    editor_.loadFieldFile(QFileInfo(path).absoluteFilePath().toStdString());
    fieldEdited();
}

// --- Dropped field files ---------------------------------------------------

QString TForm1::droppableField(const QMimeData* data) const {
    // Editor mode is when the editor's controls are shown.
    if (Button1->isHidden()) return {};
    return kiemurala::droppedFieldFile(data);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (droppableField(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (droppableField(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = droppableField(event->mimeData());
    if (path.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    // Loaded once the drop has finished, so that the source is not kept waiting on an error box.
    QTimer::singleShot(0, this, [this, path] {
        if (Button1->isHidden()) return;  // play began meanwhile
        activateWindow();
        openFieldFile(path);
    });
}

// --- The editor's port -----------------------------------------------------

bool TForm1::askClear() {
    refresh();
    const bool yes = boxes::askClear(this);
    restoreFocus();
    return yes;
}

std::optional<std::string> TForm1::chooseFieldFile(bool saving, QString& lastChosen) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts a name of a file that does not exist too; opening it then fails.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The two descriptions differ by one letter, as they always have.
    dialog.setNameFilter(saving ? QStringLiteral("Kiemuralan tallennusmuoto (*.kmu)")
                                : QStringLiteral("Kiemuralan tallenusmuoto (*.kmu)"));
    dialog.setDefaultSuffix(QStringLiteral("kmu"));
    if (saving) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (lastChosen.isEmpty())
        dialog.setDirectory(saving ? kiemurala::firstSaveFolder() : kiemurala::firstOpenFolder());
    else
        dialog.selectFile(lastChosen);
    kiemurala::addFieldFoldersToSidebar(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    restoreFocus();
    if (!chosen) return std::nullopt;
    lastChosen = dialog.selectedFiles().constFirst();
    return lastChosen.toStdString();
}

std::optional<std::string> TForm1::chooseSaveFile() {
    return chooseFieldFile(true, lastSaved_);
}

std::optional<std::string> TForm1::chooseOpenFile() {
    return chooseFieldFile(false, lastOpened_);
}

std::string TForm1::writeFile(const std::string& path, const std::string& bytes) {
    return kiemurala::writeFieldFile(QString::fromStdString(path), bytes);
}

std::string TForm1::readFile(const std::string& path, const kiemurala::ChunkReader& take) {
    return kiemurala::readFieldFile(QString::fromStdString(path), take);
}

std::string TForm1::settingText(kiemurala::Setting setting) {
    const SpinEdit* spin = setting == kiemurala::Setting::WinLength ? SpinEdit1 : SpinEdit2;
    return spin->text().toStdString();
}

void TForm1::setSettingValue(kiemurala::Setting setting, std::int32_t value) {
    (setting == kiemurala::Setting::WinLength ? SpinEdit1 : SpinEdit2)->setValue(value);
}

void TForm1::restoreSettingText(kiemurala::Setting setting, const std::string& text) {
    // Undo gives back the text as it was, also one that is not a number.
    (setting == kiemurala::Setting::WinLength ? SpinEdit1 : SpinEdit2)->setText(QString::fromStdString(text));
}
