// How a game ends on the window: death, win, the new-game question and what
// each answer does, and a failure while the new worm is made.
#include <QSignalSpy>

#include "WindowTestSupport.h"
#include "media/SpriteFiles.h"
#include "model/Kind.h"
#include "play/Messages.h"

namespace kiemurala::widgets {
namespace {

const QString NewGameText = QStringLiteral(
    "Valitse Retry, jos haluat avata jonkin tallennetun kentän.\n"
    "Valitse Cancel, jos haluat poistua ohjelmasta.");

class GameEndTest : public WindowTest {
protected:
    // Unsteered, the starting worm runs into the right border on its 63rd tick.
    void runIntoTheBorder(ModalScript& boxes) {
        startPlay(19, 1);
        ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000))
            << boxes.seen().size() << " boxes seen, head at " << head().x << ", " << head().y;
    }

    void expectNewGameBox(const BoxSeen& box) {
        EXPECT_EQ(box.className, QStringLiteral("QMessageBox"));
        EXPECT_EQ(box.text, NewGameText);
        EXPECT_EQ(box.title, QStringLiteral("Warning"));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton, QMessageBox::Retry);
        EXPECT_EQ(box.escapeButton, QMessageBox::Cancel);
        // Moved to (125, 25), not centred; Qt counts a window's position by its frame.
        EXPECT_EQ(box.position, QPoint(125, 25));
        EXPECT_FALSE(box.movementTimerActive);
        EXPECT_FALSE(box.editorControlsShown);
    }

    void expectEditorModeAfterRetry() {
        EXPECT_EQ(windowColour(), buttonFace());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
        EXPECT_TRUE(editorControlsShown());
        EXPECT_FALSE(form->borderShown());
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_FALSE(form->movementTimerRunning());
        // A fresh three-segment worm heading right.
        EXPECT_EQ(head(), (Point{40, 20}));
        EXPECT_EQ(count(Kind::Segment), 3u);
        EXPECT_EQ(form->game().state().Pituus, 3);
        EXPECT_EQ(form->game().state().Suunta, "oikealle");
    }
};

TEST_F(GameEndTest, DeathTurnsTheWindowBlackAndShowsTheMessageWhileTheQuestionIsOpen) {
    ModalScript boxes(form.get());
    boxes.then(answer::key(Qt::Key_Escape));
    runIntoTheBorder(boxes);
    ASSERT_EQ(boxes.seen().size(), 1u);
    const BoxSeen& box = boxes.seen().front();
    expectNewGameBox(box);
    EXPECT_EQ(box.windowColour, QColor(0, 0, 0));
    EXPECT_EQ(box.windowCaption, qs(Text::DeathBorder));
    EXPECT_EQ(box.windowCaption, QStringLiteral("KUOLEMA: Osuit pelialueen reunaan"));
}

TEST_F(GameEndTest, EscapeInTheNewGameQuestionClosesTheWindow) {
    ModalScript boxes(form.get());
    boxes.then(answer::key(Qt::Key_Escape));
    runIntoTheBorder(boxes);
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, 3000));
    QTest::qWait(50);
    EXPECT_TRUE(boxes.unexpected().empty()) << "no load dialog after Cancel";
}

TEST_F(GameEndTest, CancelInTheNewGameQuestionClosesTheWindow) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Cancel));
    runIntoTheBorder(boxes);
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, 3000));
    QTest::qWait(50);
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(GameEndTest, TheQuestionsCloseButtonClosesTheWindow) {
    ModalScript boxes(form.get());
    boxes.then([](QWidget* box) { box->close(); });
    runIntoTheBorder(boxes);
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, 3000));
}

TEST_F(GameEndTest, EnterChoosesRetryWhichReturnsToEditorModeAndOffersTheLoadDialog) {
    // The focus sat in a spin box before play; it does not count any more afterwards.
    form->SpinEdit2->setFocus(Qt::TabFocusReason);
    ModalScript boxes(form.get());
    boxes.then(answer::key(Qt::Key_Return)).then([this](QWidget* dialog) {
        // The new worm and editor mode are there before the load dialog opens.
        EXPECT_EQ(windowColour(), buttonFace());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
        EXPECT_TRUE(form->Button1->isVisible());
        answer::cancelDialog()(dialog);
    });
    runIntoTheBorder(boxes);
    ASSERT_EQ(boxes.seen().size(), 2u);
    expectNewGameBox(boxes.seen()[0]);
    EXPECT_EQ(boxes.seen()[1].className, QStringLiteral("QFileDialog"));
    EXPECT_FALSE(boxes.seen()[1].savesFile);
    expectEditorModeAfterRetry();
    // A cancelled load leaves the field as the game left it: the starting objects stay.
    EXPECT_EQ(count(Kind::Apple), 14u);
    EXPECT_EQ(count(Kind::Block), 21u);
    reactivate();
    EXPECT_TRUE(waitUntil([&] { return focused() == form->Button1; }, 2000)) << "focus on " << focusName();
    // The window stays open in editor mode.
    QTest::qWait(100);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(editorControlsShown());
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(GameEndTest, ANewGameAfterRetryPlaysAgain) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
    runIntoTheBorder(boxes);
    reactivate();
    boxes.then(answer::click(QMessageBox::Cancel));
    form->Button1->click();
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000));
    ASSERT_EQ(boxes.seen().size(), 3u);
    EXPECT_EQ(boxes.seen()[2].windowCaption, qs(Text::DeathBorder));
}

TEST_F(GameEndTest, WinTurnsTheWindowPurpleAndKeepsTheCaption) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Cancel));
    // A win length of 3: the first tick wins.
    startPlay(3, 1);
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 10000));
    ASSERT_EQ(boxes.seen().size(), 2u);
    const BoxSeen& win = boxes.seen()[0];
    EXPECT_EQ(win.className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(win.text, QStringLiteral("Hienoa! Voitit!"));
    EXPECT_EQ(win.buttons, QMessageBox::Ok);
    EXPECT_EQ(win.windowColour, QColor(128, 0, 128));
    EXPECT_EQ(win.windowCaption, QStringLiteral("Kiemurala"));
    EXPECT_FALSE(win.movementTimerActive);
    // Centred on the screen.
    const QPoint screenCentre = form->screen()->geometry().center();
    EXPECT_LE((win.geometry.center() - screenCentre).manhattanLength(), 2)
        << win.geometry.center().x() << ", " << win.geometry.center().y();
    // The new-game question follows, with the window still purple.
    expectNewGameBox(boxes.seen()[1]);
    EXPECT_EQ(boxes.seen()[1].windowColour, QColor(128, 0, 128));
    EXPECT_EQ(boxes.seen()[1].windowCaption, QStringLiteral("Kiemurala"));
    EXPECT_EQ(head(), (Point{50, 20})) << "one tick was played";
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, 3000));
}

TEST_F(GameEndTest, AMissingHeadSpriteStopsTheNewGameHalfWay) {
    const auto assets = assetsWithout(QStringLiteral("Punainen10x10Pää.bmp"));
    ASSERT_TRUE(assets->isValid());
    const QString missing = assets->filePath(QStringLiteral("Punainen10x10Pää.bmp"));
    ScopedAssetFolder folder(assets->path());

    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Retry)).then(answer::click(QMessageBox::Ok));
    runIntoTheBorder(boxes);
    ASSERT_EQ(boxes.seen().size(), 2u);
    const BoxSeen& error = boxes.seen()[1];
    EXPECT_EQ(error.className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    // The reader's message, with a full stop added.
    EXPECT_EQ(error.text, cannotOpenFileMessage(missing) + QLatin1Char('.'));
    EXPECT_TRUE(error.text.contains(QDir::toNativeSeparators(missing))) << error.text.toStdString();
    EXPECT_FALSE(error.text.endsWith(QStringLiteral(".."))) << error.text.toStdString();

    // Colour and caption are back and the old worm is gone, but the window stays
    // in play mode without its timer: no game can be started any more.
    QTest::qWait(400);  // the fireball timer goes on meanwhile
    EXPECT_EQ(windowColour(), buttonFace());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(form->borderShown());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->game().field().head().has_value());
    EXPECT_TRUE(form->TuliPalloTimer->isActive());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(boxes.unexpected().empty()) << "no load dialog: the new game stopped before it";
}

// --- The movement timer -----------------------------------------------------------------

class NeverFiringIntervalTest : public WindowTest, public ::testing::WithParamInterface<std::int32_t> {};

// 0, and negative values, which are 2^31 ms or more as an unsigned interval.
TEST_P(NeverFiringIntervalTest, KeepsTheGameInPlayModeWithTheWormStandingStill) {
    QSignalSpy ticks(form->Timer1, &QTimer::timeout);
    ModalScript boxes(form.get());
    startPlay(19, GetParam());
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(form->borderShown());
    EXPECT_TRUE(form->movementTimerRunning());
    EXPECT_EQ(form->movementTimerInterval(), static_cast<std::uint32_t>(GetParam()));
    QTest::qWait(400);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(head(), (Point{40, 20}));
    EXPECT_EQ(form->PituusLabel->text(), QStringLiteral("3 / 19"));
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(boxes.unexpected().empty());
}

INSTANTIATE_TEST_SUITE_P(Intervals, NeverFiringIntervalTest, ::testing::Values(0, -1, -200, INT32_MIN));

TEST_F(WindowTest, AShortIntervalMovesTheWormEveryTick) {
    QSignalSpy ticks(form->Timer1, &QTimer::timeout);
    startPlay(19, 30);
    EXPECT_EQ(form->Timer1->interval(), 30);
    ASSERT_TRUE(waitUntil([&] { return ticks.count() >= 2; }, 5000));
    form->Timer1->stop();
    EXPECT_EQ(head().x, 40 + 10 * static_cast<int>(ticks.count()));
    EXPECT_EQ(head().y, 20);
}

}  // namespace
}  // namespace kiemurala::widgets
