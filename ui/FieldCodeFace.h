#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QShortcut;
class QWidget;

// Field codes in the editor: Ctrl+C puts the field's code on the clipboard, and
// Ctrl+V loads the field a code on the clipboard holds, or a field file copied
// in a file manager, as "Lataa..." loads a file (one step, settings included).
// A code that cannot be read shows why in the error box, and nothing changes.
// While a spin box holds the focus the two keys are its own, and during play
// they are not taken at all: they reach the game as they always did.
class FieldCodeFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // A spin box holds the focus: Ctrl+C and Ctrl+V are its own then.
        std::function<bool()> typingInSpinBox;
        // The bytes a save would write now.
        std::function<std::string()> saveBytes;
        // Loads a field file's bytes as the load command loads a file: one step; a failure is shown.
        std::function<void(const std::string& bytes)> loadBytes;
        // Loads a field file as the load command does once its dialog has given it.
        std::function<void(const QString& path)> loadFile;
        // The window's error box.
        std::function<void(const std::string& message)> showError;
    };

    FieldCodeFace(QWidget* window, Hooks hooks);

    // The keys are taken in editor mode only.
    void setEditorMode(bool editor);

    // Ctrl+C: the field's code onto the clipboard.
    void copy();
    // Ctrl+V: a field file or a code from the clipboard.
    void paste();
    // Loads the field of a code as the load command loads a file.
    void open(const QString& code);

    // The code of the field as it stands.
    QString currentCode() const;

private:
    bool keysWork() const;

    Hooks hooks_;
    QShortcut* copy_;
    QShortcut* paste_;
};
