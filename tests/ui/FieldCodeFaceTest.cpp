// Field codes in the editor: Ctrl+C puts the field's code on the clipboard;
// Ctrl+V loads a code, or a field file copied in a file manager, as "Lataa..."
// loads a file, as one step that Ctrl+Z takes back whole. A code that cannot be
// read says why in the error box and changes nothing. A spin box keeps its own
// Ctrl+C and Ctrl+V, and during play the keys take nothing.
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "media/FieldCode.h"
#include "model/Kind.h"
#include "ui/FieldCodeFace.h"

namespace kiemurala::widgets {
namespace {

// A field file as a save writes it, the new game's worm on its cells (columns 2 to 4 of row 2).
std::string savedWithWorm(const std::vector<std::string>& rows, std::int32_t winLength, std::int32_t interval) {
    std::string bytes = testing::fieldBytes(rows, winLength, interval);
    std::size_t at = 0;
    for (std::size_t line = 0; line < FieldFile::CellLines; ++line) {
        const int column = static_cast<int>(line / 40) + 1, row = static_cast<int>(line % 40) + 1;
        // The insert moves the line's own end along, so the search below still starts inside this
        // line and lands on the start of the next one.
        if (row == 2 && column >= 2 && column <= 4) bytes.insert(at, "1");
        at = bytes.find("\r\n", at) + 2;
    }
    return bytes;
}

// Two men and a candy, and settings of its own.
const std::string Pasted = savedWithWorm({"", "", "", "", ".....U...K", ".....U"}, 17, 180);

QString codeOf(const std::string& bytes) {
    return QString::fromStdString(encodeFieldCode(bytes));
}

class FieldCodeFaceTest : public WindowTest {
protected:
    // What a save would write now.
    std::string saved() const {
        // Takes the settings from the live spin boxes, so comparing two results covers the cells
        // and both settings at once.
        return FieldFile::write(form->game().field(), form->SpinEdit1->value(), form->SpinEdit2->value());
    }

    std::size_t steps() const { return form->editor().history().undoCount(); }

    void clipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    void copyKey() { press(Qt::Key_C, Qt::ControlModifier); }
    void pasteKey() { press(Qt::Key_V, Qt::ControlModifier); }

    // Ctrl+V with `text` on the clipboard, its error box answered: the box's text, if one opened.
    QString pasteRefused(const QString& text) {
        // The clipboard and the scripted answer must both be ready before the key press, since the
        // box may open while the press is still being handled. An empty result means that no box
        // opened, which fails a comparison with an expected message.
        clipboardText(text);
        ModalScript boxes(form.get());
        boxes.then(answer::click(QMessageBox::Ok));
        pasteKey();
        EXPECT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
        EXPECT_TRUE(boxes.unexpected().empty());
        reactivate();
        return boxes.seen().empty() ? QString() : boxes.seen().front().text;
    }
};

TEST_F(FieldCodeFaceTest, CtrlCPutsTheCodeOfWhatASaveWritesOnTheClipboard) {
    ASSERT_TRUE(editorControlsShown());
    // Known text goes in first, so a code found afterwards can only have come from the key press.
    clipboardText(QStringLiteral("ennen"));
    copyKey();
    const QString code = clipboardText();
    EXPECT_TRUE(code.startsWith(QStringLiteral("KMU1-"))) << code.toStdString();
    EXPECT_FALSE(code.contains(QLatin1Char('\n')));
    // Decoding the copied text again and comparing it with what a save writes checks the whole
    // round trip, not just the prefix.
    const FieldCodeReading reading = decodeFieldCode(code.toStdString());
    ASSERT_TRUE(reading.ok()) << fieldCodeMessage(reading.error);
    EXPECT_TRUE(reading.bytes == saved());
    EXPECT_EQ(steps(), 0u) << "copying is no step";
}

TEST_F(FieldCodeFaceTest, CtrlVLoadsACodeAsOneStepThatCtrlZTakesBack) {
    const std::string before = saved();
    clipboardText(codeOf(Pasted));
    // No answer is scripted here, so a box that opens counts as unexpected.
    ModalScript boxes(form.get());
    pasteKey();
    EXPECT_EQ(form->SpinEdit1->value(), 17);
    EXPECT_EQ(form->SpinEdit2->value(), 180);
    EXPECT_EQ(count(Kind::Man), 2u);
    EXPECT_EQ(count(Kind::Candy), 1u);
    EXPECT_EQ(count(Kind::Apple), 0u) << "the starting field's apples are gone";
    EXPECT_EQ(count(Kind::Segment), 3u) << "the worm stays";
    // An exact match is possible only because Pasted holds the worm's cells too; the worm stays on
    // the field and a save writes it.
    EXPECT_TRUE(saved() == Pasted) << "the field is the code's, byte for byte";
    EXPECT_EQ(steps(), 1u);
    EXPECT_TRUE(form->undoHint()->isVisible());
    // Lets the event loop run briefly, so that a box opened a little late is still noticed.
    QTest::qWait(20);
    EXPECT_TRUE(boxes.unexpected().empty());

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(saved() == before) << "one undo takes back the field and both settings";
    EXPECT_EQ(form->SpinEdit1->value(), 19);
}

TEST_F(FieldCodeFaceTest, CtrlVLoadsAFieldFileCopiedInAFileManager) {
    const QString path = writeTestFile(QStringLiteral("kopioitu.kmu"), Pasted);
    auto* data = new QMimeData;
    // The clipboard carries both the file's URL and its path as text. The path is no field code,
    // so the load has to come from the URL. The clipboard takes ownership of the data object,
    // which is why nothing deletes it here.
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(path);
    QGuiApplication::clipboard()->setMimeData(data);
    pasteKey();
    EXPECT_TRUE(saved() == Pasted);
    EXPECT_EQ(steps(), 1u);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct RefusedPaste {
    const char* name;
    QString clipboard;
    QString message;  // as the error box shows it
};

class FieldCodeFaceRefusal : public FieldCodeFaceTest, public ::testing::WithParamInterface<RefusedPaste> {};

TEST_P(FieldCodeFaceRefusal, ShowsWhyAndChangesNothing) {
    // Compared again after the refusal: neither the cells nor the two settings may differ, and no
    // undo step may appear.
    const std::string before = saved();
    EXPECT_EQ(pasteRefused(GetParam().clipboard), GetParam().message);
    EXPECT_TRUE(saved() == before);
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(editorControlsShown());
}

std::vector<RefusedPaste> refusedPastes() {
    const QString good = codeOf(Pasted);
    // Takes the expected text from the same function as the program does, so these cases check
    // which error is reported, not its wording.
    auto message = [](FieldCodeError error) { return QString::fromStdString(fieldCodeMessage(error)); };
    // The prefix "KMU1-" is 5 characters, so mid(5) is the payload. CutShort keeps about half of
    // it, rounded to a multiple of four: of 100 characters, 100 / 8 * 4 = 48 stay. BadCharacter
    // swaps one character and keeps the length. NotAField is a well-formed code whose content is
    // no field, so it fails only after decoding.
    return {
        {"Nothing", QString(), QString::fromUtf8("Leikepöydällä ei ole kenttäkoodia eikä kenttätiedostoa (.kmu).")},
        {"Words", QString::fromUtf8("hyvää päivää"),
         QString::fromUtf8("Leikepöydällä ei ole kenttäkoodia eikä kenttätiedostoa (.kmu).")},
        {"ALaterVersion", QStringLiteral("KMU2-") + good.mid(5), message(FieldCodeError::UnknownVersion)},
        {"CutShort", good.left(5 + (good.size() - 5) / 8 * 4), message(FieldCodeError::Truncated)},
        {"BadCharacter", good.left(12) + QStringLiteral("*") + good.mid(13), message(FieldCodeError::BadCharacter)},
        {"NotAField", codeOf("hei\r\n"), message(FieldCodeError::NotAField)},
    };
}

INSTANTIATE_TEST_SUITE_P(Clipboards, FieldCodeFaceRefusal, ::testing::ValuesIn(refusedPastes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldCodeFaceTest, AFieldWhoseSettingIsNoNumberGivesTheLoadsOwnMessage) {
    std::string bytes = Pasted;
    // Searches from the end because the interval is written after the cells and the win length.
    // The changed bytes still decode as a code; it is the load that rejects the word.
    bytes.replace(bytes.rfind("180"), 3, "sata");
    EXPECT_EQ(pasteRefused(codeOf(bytes)), QStringLiteral("'sata' is not a valid integer value."));
    EXPECT_EQ(count(Kind::Apple), 14u) << "the starting field stays";
    EXPECT_EQ(count(Kind::Candy), 2u);
    // As a file's load: the win length before the line that is no number is read already, and one undo puts it back.
    EXPECT_EQ(form->SpinEdit1->value(), 17);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->SpinEdit1->value(), 19);
}

TEST_F(FieldCodeFaceTest, ASpinBoxKeepsItsOwnCopyAndPaste) {
    const std::string before = saved();
    form->SpinEdit1->setFocus(Qt::TabFocusReason);
    // Keys go to whichever widget has the focus, so the test must not press any before the spin
    // box really holds it.
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit1); }, 2000));
    press(Qt::Key_A, Qt::ControlModifier);
    copyKey();
    EXPECT_EQ(clipboardText(), QStringLiteral("19"));

    clipboardText(codeOf(Pasted));
    // Selecting everything first makes the paste replace the old "19" instead of being added to
    // it.
    press(Qt::Key_A, Qt::ControlModifier);
    pasteKey();
    EXPECT_EQ(form->SpinEdit1->text(), codeOf(Pasted)) << "the code went into the spin box as text";
    EXPECT_EQ(count(Kind::Apple), 14u) << "nothing loaded";
    EXPECT_EQ(steps(), 0u);
    // The spin box still holds the code as text; a number has to be back before saved() can be
    // compared.
    form->SpinEdit1->setText(QStringLiteral("19"));
    EXPECT_TRUE(saved() == before);
}

TEST_F(FieldCodeFaceTest, DuringPlayTheKeysTakeNothing) {
    startPlay(19, 0);
    ASSERT_TRUE(editorControlsHidden());
    ASSERT_TRUE(form->windowHoldsFocus());
    // One clipboard text serves both checks: a copy would replace it with the code of the field in
    // play, and a paste would load it and remove the apples.
    clipboardText(codeOf(Pasted));
    ModalScript boxes(form.get());
    copyKey();
    EXPECT_EQ(clipboardText(), codeOf(Pasted)) << "no code was copied";
    pasteKey();
    QTest::qWait(20);
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_EQ(count(Kind::Apple), 14u) << "nothing loaded";
    EXPECT_EQ(count(Kind::Candy), 2u);
    EXPECT_TRUE(editorControlsHidden()) << "still playing";
    EXPECT_EQ(form->game().state().Suunta, "oikealle");
}

TEST_F(FieldCodeFaceTest, ACodeOnTheCommandLineLoadsAsAFileWould) {
    form->openFieldCode(codeOf(Pasted));
    // The load need not be done when the call returns, so the test waits for it. The value 17
    // works as the signal because the editor starts at 19.
    ASSERT_TRUE(waitUntil([&] { return form->SpinEdit1->value() == 17; }, 5000));
    EXPECT_TRUE(saved() == Pasted);
    EXPECT_EQ(steps(), 1u);
}

TEST_F(FieldCodeFaceTest, ABadCodeOnTheCommandLineShowsWhy) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok));
    // The prefix is right but only four characters of payload follow, which must be reported as a
    // code cut short.
    form->openFieldCode(QStringLiteral("KMU1-eNrt"));
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, QString::fromStdString(fieldCodeMessage(FieldCodeError::Truncated)));
    EXPECT_EQ(count(Kind::Apple), 14u);
}

}  // namespace
}  // namespace kiemurala::widgets
