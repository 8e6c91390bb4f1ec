// The window's side of the editor's history: painting strokes, Ctrl+Z and
// Ctrl+Y, and the hints that say something can be undone or redone.
#include <QApplication>
#include <QShortcut>

#include "ui/TForm1.h"

// --- Undo, redo and strokes --------------------------------------------------

void TForm1::createHistoryControls() {
    // In the free space right of the spin boxes; hidden until there is something to undo.
    auto hint = [this](const char* text, int y) {
        auto* label = new QLabel(QString::fromUtf8(text), canvas_);
        label->move(560, y);
        label->adjustSize();
        label->hide();
        return label;
    };
    undoHint_ = hint("Kumoa: Ctrl+Z", 424);
    redoHint_ = hint("Tee uudelleen: Ctrl+Y", 440);

    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, this, &TForm1::undoStep);
    auto* redo = new QShortcut(this);
    redo->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QShortcut::activated, this, &TForm1::redoStep);

    canvas_->onDrag = [this](QPoint point) {
        editor_.strokeTo(point.x(), point.y(), paletteDown());
        fieldEdited();
    };
    canvas_->onRelease = [this] { editor_.endStroke(); };
}

void TForm1::fieldEdited() {
    showHistoryHints();
    refresh();
}

void TForm1::showHistoryHints() {
    const bool editorMode = !Button1->isHidden();
    undoHint_->setVisible(editorMode && editor_.canUndo());
    redoHint_->setVisible(editorMode && editor_.canRedo());
}

bool TForm1::historyKeysWork() const {
    // During play they undo nothing and reach no handler; in a spin box they are its own.
    if (Button1->isHidden()) return false;
    const QWidget* focused = QApplication::focusWidget();
    for (const QWidget* spin : {static_cast<QWidget*>(SpinEdit1), static_cast<QWidget*>(SpinEdit2)})
        if (focused != nullptr && (focused == spin || spin->isAncestorOf(focused))) return false;
    return true;
}

void TForm1::undoStep() {
    if (!historyKeysWork()) return;
    editor_.undo();
    fieldEdited();
}

void TForm1::redoStep() {
    if (!historyKeysWork()) return;
    editor_.redo();
    fieldEdited();
}
