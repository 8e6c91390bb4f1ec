#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solve/GenerationJob.h"
#include "ui/FindingsPanel.h"

class QWidget;

// New fields in the editor: Ctrl+G replaces the field with a new one made from
// the next seed, as one step that undo takes back. The field is made on a
// thread of its own; meanwhile the window goes on, the findings panel says a
// field is being made, and Ctrl+G does nothing. Once loaded, and for as long as
// the field is the one made, the panel names the seed and the grade, so that
// `kiemurala --generate` can make it again.
class GeneratorFace : public QObject {
    Q_OBJECT
public:
    // What the face asks of the window.
    struct Hooks {
        std::function<bool()> editorMode;
        // Loads a field file's bytes as the load command loads a file, as one step.
        std::function<void(const std::string& bytes)> load;
    };

    // The grade of the fields Ctrl+G makes.
    static constexpr kiemurala::Grade FieldGrade = kiemurala::Grade::Keskitaso;

    // The first seed is drawn at random.
    GeneratorFace(QWidget* window, FindingsPanel* panel, Hooks hooks);

    // Ctrl+G: in editor mode and while no field is being made, starts the next one.
    void generate();
    bool working() const { return job_.busy(); }
    // The seed the next Ctrl+G takes; each takes the one after the last.
    std::uint64_t nextSeed() const { return nextSeed_; }
    void setNextSeed(std::uint64_t seed) { nextSeed_ = seed; }
    // The field as a save would write it now: the seed's lines show only while
    // it is the field that was made (again after an undo and a redo).
    void fieldIs(const std::string& saved);

signals:
    // A field was made and loaded, or could not be.
    void finished();

private:
    void arrived();

    FindingsPanel* panel_;
    Hooks hooks_;
    std::uint64_t nextSeed_ = 0;
    kiemurala::GenerationJob job_;
    // The field last made, as a save writes it, and the lines that name it.
    std::string made_;
    std::vector<FindingsPanel::Line> madeLines_;
    bool madeShown_ = false;
};
