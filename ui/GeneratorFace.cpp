/*
 * Makes one field at a time on a background job and reports on it in the panel's Note section.
 * generate() starts the job, whose callback has arrived() run on the window's thread; that loads
 * the field, shows the error, or clears the note if the editor was left. Afterwards fieldIs()
 * compares the current field with made_ and shows or hides the lines that name it.
 */
#include "ui/GeneratorFace.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QRandomGenerator>
#include <QShortcut>
#include <QWidget>

#include "ui/FindingsPanel.h"
#include "ui/Translation.h"

namespace {

// The grade's word as the command line takes it: Finnish in every language.
QString gradeText() {
    const std::string_view word = kiemurala::gradeWord(GeneratorFace::FieldGrade);
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

QString fieldName(std::uint64_t seed) {
    const std::string_view word = kiemurala::gradeWord(GeneratorFace::FieldGrade);
    return QCoreApplication::translate("GeneratorFace", "siemen %1, %2").arg(seed).arg(translation::ruleText(word));
}

QColor generatorColour() {
    return QColor(0, 70, 140);
}

}  // namespace

GeneratorFace::GeneratorFace(QWidget* window, FindingsPanel* panel, Hooks hooks)
    : QObject(window), panel_(panel), hooks_(std::move(hooks)), nextSeed_(QRandomGenerator::global()->generate64()) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window);
    connect(shortcut, &QShortcut::activated, this, &GeneratorFace::generate);
}

void GeneratorFace::generate() {
    if (!hooks_.editorMode() || job_.busy()) return;
    const std::uint64_t seed = nextSeed_;
    // The result comes back on the job's thread; it is taken on the window's.
    if (!job_.start(seed, FieldGrade, [this] { QMetaObject::invokeMethod(this, [this] { arrived(); }); })) return;
    // Moves on only once the job has started, so a refused start leaves the same seed for the next
    // try.
    nextSeed_ = seed + 1;
    panel_->setSection(
        FindingsPanel::Section::Note,
        {{QCoreApplication::translate("GeneratorFace", "Luodaan uutta kenttää (%1)…").arg(fieldName(seed)),
          generatorColour()}});
}

void GeneratorFace::arrived() {
    const std::optional<kiemurala::GenerateResult> result = job_.take();
    if (!result) return;
    // An empty made_ turns fieldIs() off, so after a failure the error text stays in the note.
    made_.clear();
    madeShown_ = false;
    if (!result->ok()) {
        panel_->setSection(FindingsPanel::Section::Note,
                           {{translation::ruleText(result->error), FindingsPanel::warningColour()}});
    } else if (!hooks_.editorMode()) {
        // Play started meanwhile: the game's field stays as it is.
        panel_->setSection(FindingsPanel::Section::Note, {});
    } else {
        made_ = result->field.bytes;
        madeLines_ = {
            {QCoreApplication::translate("GeneratorFace", "Uusi kenttä: %1").arg(fieldName(result->field.seed)),
             generatorColour(), true},
            {QString::fromUtf8("kiemurala --generate %1 --grade %2").arg(result->field.seed).arg(gradeText()),
             generatorColour()}};
        // Set before the load, so that a fieldIs() call arising from it would already compare with
        // the new field.
        madeShown_ = true;
        panel_->setSection(FindingsPanel::Section::Note, madeLines_);
        hooks_.load(result->field.bytes);
    }
    emit finished();
}

void GeneratorFace::fieldIs(const std::string& saved) {
    // While a job runs, the note holds the progress text, which must not be overwritten.
    if (made_.empty() || job_.busy()) return;
    const bool same = saved == made_;
    // The panel is touched only when the answer changes, as when an undo leaves the made field or
    // a redo brings it back.
    if (same == madeShown_) return;
    madeShown_ = same;
    panel_->setSection(FindingsPanel::Section::Note, same ? madeLines_ : std::vector<FindingsPanel::Line>{});
}
