// Replays in the window: a replay file, opened from the command line or dropped
// on the editor, plays as a demonstration (its caption, Escape, the editor as
// it was afterwards); one that does not win plays to its end all the same; one
// whose field is not the one it names, or whose route is damaged, says why in
// the error box and changes nothing.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "media/ReplayFile.h"
#include "model/Kind.h"
#include "ui/DemoFace.h"
#include "ui/ReplayFace.h"

namespace kiemurala::widgets {
namespace {

// Apples along the worm's row; it turns down after two ticks and runs into the block below.
const std::string Field = testing::fieldBytes({"", ".SSH..O..O", "", "", "", "", ".....P"}, 19, 60);

// The route holds a single turn, so the worm keeps its first heading until then. With 2 ticks the
// head goes from column 3 of the drawn row to column 5, straight above the P, and has four empty
// rows to cross before it hits it. With 40 the turn comes too late to matter to the tests that
// stop early.
Route turningDownAfter(std::int64_t ticks) {
    Route route;
    route.add(ticks, '2');
    return route;
}

class ReplayFaceTest : public WindowTest {
protected:
    // The hold is set on the form that the base SetUp creates, so it must come second. A test that
    // calls openWindow() again gets a new form and has to set it again.
    void SetUp() override {
        WindowTest::SetUp();
        form->demo()->setHold(10);
    }

    // Field, win length and interval go into one string of bytes, so comparing two results shows a
    // change in any of the three.
    std::string saved() const {
        return FieldFile::write(form->game().field(), form->SpinEdit1->value(), form->SpinEdit2->value());
    }

    QString replayFile(const QString& name, const std::string& text) { return writeTestFile(name, text); }

    // Plays both halves of a drop by hand, and sends the drop only if the drag was accepted on
    // entering, as Qt does. Both events start as not accepted, so true can only come from a
    // handler. The mime data must outlive both events, which hold just a pointer to it; sendEvent
    // returns after handling, so a local is enough.
    bool drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(form->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(form->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setAccepted(false);
        QApplication::sendEvent(form.get(), &dropped);
        return dropped.isAccepted();
    }

    // Watches a replay that cannot be read: the error box's text.
    QString refused(const QString& path) {
        ModalScript boxes(form.get());
        // The answer is queued before the replay is opened, because a modal box runs its own event
        // loop and the script has to answer from inside it.
        boxes.then(answer::click(QMessageBox::Ok));
        form->watchReplay(path);
        EXPECT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
        EXPECT_TRUE(boxes.unexpected().empty());
        reactivate();
        // With no box seen the result is an empty string, so the caller's comparison fails instead
        // of front() being called on an empty vector.
        return boxes.seen().empty() ? QString() : boxes.seen().front().text;
    }
};

TEST_F(ReplayFaceTest, AReplayPlaysAsADemonstrationAndEscapeGivesTheEditorBack) {
    const std::string before = saved();
    const QString caption = form->windowTitle();
    form->watchReplay(replayFile(QStringLiteral("toisto.kmr"), writeReplay(Field, turningDownAfter(40))));
    ASSERT_TRUE(waitUntil([&] { return form->demo()->running(); }, 5000));
    EXPECT_EQ(form->windowTitle(), DemoFace::caption());
    EXPECT_TRUE(editorControlsHidden());
    // Addresses are compared, not contents: the field on show must be another object than the
    // game's, even though its cells might be equal.
    EXPECT_NE(&form->clientArea()->shownField(), &form->game().field()) << "the replay's own field is shown";
    ASSERT_TRUE(waitUntil([&] { return form->demo()->ticks() >= 2; }, 5000)) << "the worm moves";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !form->demo()->running(); }, 5000));
    EXPECT_EQ(form->demo()->lastOutcome(), DemoFace::Outcome::Stopped);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(editorControlsShown());
    EXPECT_TRUE(saved() == before) << "the editor's field and settings are as they were";
    EXPECT_EQ(form->editor().history().undoCount(), 0u);
}

TEST_F(ReplayFaceTest, AReplayThatDoesNotWinPlaysToItsEnd) {
    // Down after two ticks, into the block at row 7: a death, no box.
    form->watchReplay(replayFile(QStringLiteral("kuolema.kmr"), writeReplay(Field, turningDownAfter(2))));
    ASSERT_TRUE(waitUntil([&] { return form->demo()->running(); }, 5000));
    // A script without answers acts as a watch: a box that opens is recorded as unexpected and
    // closed, so it cannot block the test.
    ModalScript boxes(form.get());
    ASSERT_TRUE(waitUntil([&] { return !form->demo()->running(); }, 10000));
    EXPECT_EQ(form->demo()->lastOutcome(), DemoFace::Outcome::Died);
    // The script polls every 5 ms, so this wait lets it notice a box that opens just after the
    // demonstration ends.
    QTest::qWait(20);
    EXPECT_TRUE(boxes.unexpected().empty()) << "no box at its end";
    EXPECT_TRUE(editorControlsShown());
}

TEST_F(ReplayFaceTest, AReplayDroppedOnTheEditorPlaysAndDuringPlayIsRefused) {
    const QString path = replayFile(QStringLiteral("pudotettu.kmr"), writeReplay(Field, turningDownAfter(40)));
    // An interval of 0 never ticks, so the game cannot end by itself before the drop.
    startPlay(19, 0);
    EXPECT_FALSE(drop(path)) << "refused during play";
    // Gives a demonstration that would start a little later, from the event loop, time to show
    // itself.
    QTest::qWait(50);
    EXPECT_FALSE(form->demo()->running());
    // A fresh window replaces the one in play, so the same file is now dropped on an editor.
    openWindow();
    form->demo()->setHold(10);
    EXPECT_TRUE(drop(path));
    ASSERT_TRUE(waitUntil([&] { return form->demo()->running(); }, 5000));
    EXPECT_EQ(form->windowTitle(), DemoFace::caption());
    form->demo()->stop();
}

struct BadReplay {
    const char* name;
    std::string text;
    const char* message;  // the start of the error box's text
};

std::vector<BadReplay> badReplays() {
    const std::string good = writeReplay(Field, turningDownAfter(40));
    const std::string other = testing::fieldBytes({"", "", "", "..O"}, 19, 60);
    std::string otherHash = good;
    // Swaps only the 64 hex digits of the SHA-256, leaving the field and the route untouched, so
    // the mismatch is the one thing wrong. If the hash were not in the text, find would give npos
    // and replace would throw.
    otherHash.replace(otherHash.find(fieldHash(Field)), 64, fieldHash(other));
    return {
        {"AnotherFieldsHash", otherHash, "Toiston kenttä ei vastaa sen tunnistetta (SHA-256)"},
        {"ARouteWithAWrongKey", good + "50: 9\n", "Toiston reitti on virheellinen: rivi "},
        {"NoReplayAtAll", "35: 2\n48: 4\n", "Tiedosto ei ole toisto"},
    };
}

class ReplayFaceRefusal : public ReplayFaceTest, public ::testing::WithParamInterface<BadReplay> {};

TEST_P(ReplayFaceRefusal, SaysWhyAndChangesNothing) {
    const std::string before = saved();
    const QString text = refused(replayFile(QStringLiteral("huono.kmr"), GetParam().text));
    // Only the start is compared, so the line number after "rivi " and any further detail stay
    // open.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().message))) << text.toStdString();
    EXPECT_FALSE(form->demo()->running());
    EXPECT_TRUE(editorControlsShown());
    EXPECT_TRUE(saved() == before);
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayFaceRefusal, ::testing::ValuesIn(badReplays()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayFaceTest, SavingWritesAReplayThatPlaysTheSameGame) {
    // The process id keeps test programs running side by side off each other's file, and a
    // leftover is removed so that the dialog has nothing to ask about overwriting.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("kiemurala-toisto-%1.kmr").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    ModalScript boxes(form.get());
    boxes.then([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (dialog == nullptr) return answer::closeInstead(box, "a save dialog");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("kmr"));
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, while in QDialog it is public. The call is
        // virtual, so the file dialog's own accept() still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(form->replays()->save(Field, turningDownAfter(3), QStringLiteral("kentta-paras.kmr"), {"paras peli"}));
    ASSERT_TRUE(boxes.finished());
    const ReplayReading reading = readReplayFile(path);
    // The file is already read into memory, so it can go before the checks on its contents, which
    // might end the test early.
    QFile::remove(path);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_TRUE(reading.fieldBytes == Field);
    EXPECT_EQ(reading.route, turningDownAfter(3));
}

}  // namespace
}  // namespace kiemurala::widgets
