#pragma once

#include <QLabel>
#include <QObject>
#include <functional>

#include "editor/Editor.h"

class FieldCanvas;

// The editor's history in the window: Ctrl+Z and Ctrl+Y, the hints that say a
// step can be undone or redone, and painting strokes by dragging on the field.
class HistoryFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // A spin box holds the focus: Ctrl+Z and Ctrl+Y are its own then.
        std::function<bool()> typingInSpinBox;
        std::function<kiemurala::PaletteKind()> paletteDown;
        // After every change the editor makes: the hints follow, and the field is drawn again.
        std::function<void()> edited;
    };

    HistoryFace(QWidget* window, FieldCanvas* canvas, kiemurala::Editor& editor, Hooks hooks);

    // Shows the hints in editor mode while there is a step to undo or redo.
    void showHints();

    // "Kumoa: Ctrl+Z" and "Tee uudelleen: Ctrl+Y".
    QLabel* undoHint() const { return undoHint_; }
    QLabel* redoHint() const { return redoHint_; }

private:
    bool keysWork() const;
    void undo();
    void redo();

    kiemurala::Editor& editor_;
    Hooks hooks_;
    QLabel* undoHint_ = nullptr;
    QLabel* redoHint_ = nullptr;
};
