/*
 * Connects undo and redo keys and mouse drags on the canvas to the editor. Each undo, redo or drag
 * step changes the editor first and then calls the edited hook, so that the window can redraw and
 * refresh the hints from the new state.
 */
#include "ui/HistoryFace.h"

#include <QCoreApplication>
#include <QShortcut>

#include "ui/FieldCanvas.h"

HistoryFace::HistoryFace(QWidget* window, FieldCanvas* canvas, kiemurala::Editor& editor, Hooks hooks)
    : QObject(window), editor_(editor), hooks_(std::move(hooks)) {
    // In the free space right of the spin boxes; hidden until there is something to undo.
    auto hint = [canvas](const QString& text, int y) {
        auto* label = new QLabel(text, canvas);
        label->move(560, y);
        label->adjustSize();
        label->hide();
        return label;
    };
    undoHint_ = hint(QCoreApplication::translate("HistoryFace", "Kumoa: Ctrl+Z"), 424);
    redoHint_ = hint(QCoreApplication::translate("HistoryFace", "Tee uudelleen: Ctrl+Y"), 440);

    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), window);
    connect(undo, &QShortcut::activated, this, &HistoryFace::undo);
    auto* redo = new QShortcut(window);
    // Both key sequences belong to one shortcut, so either leads to the same redo().
    redo->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QShortcut::activated, this, &HistoryFace::redo);

    // The palette is asked anew at each drag step, not once per stroke. These callbacks capture
    // this, so the canvas must not call them after this object is gone.
    canvas->onDrag = [this](QPoint point) {
        editor_.strokeTo(point.x(), point.y(), hooks_.paletteDown());
        hooks_.edited();
    };
    // Ends the stroke without calling edited(), as the drag steps have already reported their
    // changes.
    canvas->onRelease = [this] { editor_.endStroke(); };
}

void HistoryFace::showHints() {
    const bool editorMode = hooks_.editorMode();
    // Hidden outside editor mode even if steps remain, since the keys do nothing there.
    undoHint_->setVisible(editorMode && editor_.canUndo());
    redoHint_->setVisible(editorMode && editor_.canRedo());
}

bool HistoryFace::keysWork() const {
    // During play they undo nothing and reach no handler; in a spin box they are its own.
    return hooks_.editorMode() && !hooks_.typingInSpinBox();
}

void HistoryFace::undo() {
    if (!keysWork()) return;
    editor_.undo();
    hooks_.edited();
}

void HistoryFace::redo() {
    if (!keysWork()) return;
    editor_.redo();
    hooks_.edited();
}
