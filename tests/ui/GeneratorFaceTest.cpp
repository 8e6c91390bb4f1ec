// Ctrl+G in the editor: the field of the next seed replaces the field as one
// step, with its settings in the spin boxes; the panel says while it is being
// made and then names its seed; a second Ctrl+G meanwhile does nothing.
#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "solve/Generator.h"
#include "ui/FindingsPanel.h"
#include "ui/GeneratorFace.h"

namespace kiemurala::widgets {
namespace {

class GeneratorFaceTest : public WindowTest {
protected:
    GeneratorFace* face() const { return form->generator(); }

    // The field and both settings as a save would write them now.
    std::string saved() const {
        return FieldFile::write(form->game().field(), static_cast<std::int32_t>(form->SpinEdit1->value()),
                                static_cast<std::int32_t>(form->SpinEdit2->value()));
    }

    QStringList topLines() const { return form->findingsPanel()->sectionLines(FindingsPanel::Section::Note); }

    // Ctrl+G, then the event loop until the field has come.
    void generateAndWait() {
        press(Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([this] { return !face()->working(); }, 60000));
    }
};

TEST_F(GeneratorFaceTest, CtrlGLoadsTheFieldOfTheNextSeedAsOneStep) {
    const std::string start = saved();
    const QString startWin = form->SpinEdit1->text(), startInterval = form->SpinEdit2->text();
    face()->setNextSeed(7);
    const GenerateResult expected = generateField(7, GeneratorFace::FieldGrade);
    ASSERT_TRUE(expected.ok()) << expected.error;

    // What Ctrl+G runs; the field comes back only through the event loop, so it is under way here
    // however fast it is made: the panel says so, and another Ctrl+G takes no seed.
    face()->generate();
    EXPECT_TRUE(face()->working());
    EXPECT_EQ(topLines(), QStringList{QString::fromUtf8("Luodaan uutta kenttää (siemen 7, keskitaso)…")});
    face()->generate();
    EXPECT_EQ(face()->nextSeed(), 8u);
    ASSERT_TRUE(waitUntil([this] { return !face()->working(); }, 60000));

    EXPECT_EQ(saved(), expected.field.bytes);
    EXPECT_EQ(form->SpinEdit1->text(), QString::number(expected.field.winLength));
    EXPECT_EQ(form->SpinEdit2->text(), QString::number(expected.field.interval));
    EXPECT_EQ(topLines(), (QStringList{QString::fromUtf8("Uusi kenttä: siemen 7, keskitaso"),
                                       QStringLiteral("kiemurala --generate 7 --grade keskitaso")}));
    // The check beside it agrees that it can be won.
    EXPECT_TRUE(form->findingsPanel()->result().canBeWon());
    EXPECT_TRUE(form->undoHint()->isVisible());

    // One step: undo gives back the field and both settings, redo the new field.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(saved(), start);
    EXPECT_EQ(form->SpinEdit1->text(), startWin);
    EXPECT_EQ(form->SpinEdit2->text(), startInterval);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(saved(), expected.field.bytes);

    // The next Ctrl+G takes the next seed.
    const GenerateResult next = generateField(8, GeneratorFace::FieldGrade);
    generateAndWait();
    EXPECT_EQ(saved(), next.field.bytes);
    EXPECT_EQ(face()->nextSeed(), 9u);
    EXPECT_EQ(topLines().value(0), QString::fromUtf8("Uusi kenttä: siemen 8, keskitaso"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(saved(), expected.field.bytes);
}

TEST_F(GeneratorFaceTest, TheWindowGoesOnWhileAFieldIsMade) {
    clickOn(form->OmenaNappi);
    face()->setNextSeed(11);
    face()->generate();
    // Ctrl+G has returned to the window before the field is made: the window can place an apple meanwhile.
    ASSERT_TRUE(face()->working());
    const std::size_t before = form->game().field().size();
    form->FormMouseDown(605, 395);
    EXPECT_EQ(form->game().field().size(), before + 1);
    ASSERT_TRUE(waitUntil([this] { return !face()->working(); }, 60000));
    // The new field replaced everything, the apple too; undo takes the field back to the apple.
    EXPECT_EQ(saved(), generateField(11, GeneratorFace::FieldGrade).field.bytes);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->game().field().size(), before + 1);
}

// The seed's lines name the field that was made, so they go once the field or a
// setting is changed, and come back when undo or redo returns to that field.
TEST_F(GeneratorFaceTest, TheSeedIsNamedOnlyWhileTheFieldIsTheOneMade) {
    face()->setNextSeed(5);
    generateAndWait();
    const QStringList named{QString::fromUtf8("Uusi kenttä: siemen 5, keskitaso"),
                            QStringLiteral("kiemurala --generate 5 --grade keskitaso")};
    ASSERT_EQ(topLines(), named);

    clickOn(form->OmenaNappi);
    form->FormMouseDown(605, 395);
    EXPECT_EQ(topLines(), QStringList{});
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(topLines(), named);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(topLines(), QStringList{});
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(topLines(), named);

    // A setting is part of what the seed makes.
    const QString interval = form->SpinEdit2->text();
    form->SpinEdit2->setValue(form->SpinEdit2->value() + 10);
    EXPECT_EQ(topLines(), QStringList{});
    form->SpinEdit2->setText(interval);
    EXPECT_EQ(topLines(), named);
}

TEST_F(GeneratorFaceTest, DuringPlayCtrlGDoesNothing) {
    face()->setNextSeed(3);
    startPlay();
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(face()->working());
    EXPECT_EQ(face()->nextSeed(), 3u);
}

TEST_F(GeneratorFaceTest, TheFirstSeedIsDrawnAtRandom) {
    const std::uint64_t first = face()->nextSeed();
    openWindow();
    const std::uint64_t second = face()->nextSeed();
    openWindow();
    // Three windows drawing the same 64-bit seed would be a fault, not chance.
    EXPECT_FALSE(first == second && second == face()->nextSeed());
}

}  // namespace
}  // namespace kiemurala::widgets
