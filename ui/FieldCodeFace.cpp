#include "ui/FieldCodeFace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <QWidget>

#include "media/FieldCode.h"
#include "ui/FieldDrop.h"

namespace {

// The clipboard holds neither a code nor a field file.
std::string nothingToPaste() {
    // Shown through the error box, which translates it as the rules' texts.
    return QT_TRANSLATE_NOOP("Rules", "Leikepöydällä ei ole kenttäkoodia eikä kenttätiedostoa (.kmu).");
}

}  // namespace

FieldCodeFace::FieldCodeFace(QWidget* window, Hooks hooks)
    : QObject(window),
      hooks_(std::move(hooks)),
      copy_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), window)),
      paste_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_V), window)) {
    connect(copy_, &QShortcut::activated, this, &FieldCodeFace::copy);
    connect(paste_, &QShortcut::activated, this, &FieldCodeFace::paste);
}

void FieldCodeFace::setEditorMode(bool editor) {
    // A shortcut that is off lets its key through, so a game sees Ctrl+C and Ctrl+V as before.
    copy_->setEnabled(editor);
    paste_->setEnabled(editor);
}

bool FieldCodeFace::keysWork() const {
    return hooks_.editorMode() && !hooks_.typingInSpinBox();
}

QString FieldCodeFace::currentCode() const {
    return QString::fromStdString(kiemurala::encodeFieldCode(hooks_.saveBytes()));
}

void FieldCodeFace::copy() {
    if (!keysWork()) return;
    QGuiApplication::clipboard()->setText(currentCode());
}

void FieldCodeFace::paste() {
    if (!keysWork()) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A file copied in a file manager comes as its address.
    if (const QString file = kiemurala::droppedFieldFile(data); !file.isEmpty()) return hooks_.loadFile(file);
    const QString text = data != nullptr && data->hasText() ? data->text() : QString();
    if (!kiemurala::looksLikeFieldCode(text.toStdString())) return hooks_.showError(nothingToPaste());
    open(text);
}

void FieldCodeFace::open(const QString& code) {
    const kiemurala::FieldCodeReading reading = kiemurala::decodeFieldCode(code.toStdString());
    if (!reading.ok()) return hooks_.showError(kiemurala::fieldCodeMessage(reading.error));
    hooks_.loadBytes(reading.bytes);
}
