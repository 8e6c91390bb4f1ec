/*
 * Opens a single manual window on F1 and reuses it until it closes. The first press checks the
 * file, builds the window and ties its signals to the hooks; later presses go straight to showing
 * it.
 */
#include "ui/ManualFace.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "media/ManualFiles.h"

ManualFace::ManualFace(QWidget* window, Hooks hooks) : QObject(window), window_(window), hooks_(std::move(hooks)) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    connect(shortcut, &QShortcut::activated, this, &ManualFace::open);
}

void ManualFace::open() {
    // Asked at every press, so during a running game F1 does not raise a manual that is already
    // open either.
    if (!hooks_.editorMode() && !hooks_.paused()) return;
    if (manual_ == nullptr) {
        const QString file = kiemurala::manualFile();
        const QFileInfo info(file);
        if (!info.isFile()) {
            hooks_.showError(tr("Käyttöohjetta ei voi näyttää: tiedostoa %1 ei löydy").arg(file).toStdString());
            return;
        }
        if (!info.isReadable()) {
            hooks_.showError(tr("Käyttöohjetta ei voi näyttää: tiedostoa %1 ei voi lukea").arg(file).toStdString());
            return;
        }
        manual_ = new ManualWindow(window_, file);
        connect(manual_, &ManualWindow::activated, this, [this] { hooks_.pauseGame(); });
        // The game's window takes the focus back, to the control that held it.
        connect(manual_, &ManualWindow::closed, this, [this] {
            // Gone for F1 at once, though deleted only later.
            manual_.clear();
            window_->activateWindow();
        });
    }
    // New and open windows both come through here. Activation makes the window emit activated, so
    // that signal is connected before this.
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}
