// Pausing a game: P and Pause stop both timers and the field, keys wait, and
// going on keeps the time each timer had left. A sign over the field says the
// game is paused, only while it is.
#include <QPainter>

#include "WindowTestSupport.h"
#include "model/Kind.h"
#include "play/Messages.h"
#include "solve/Route.h"
#include "support/SmallFields.h"
#include "ui/DemoFace.h"
#include "ui/PauseFace.h"
#include "ui/PauseSign.h"

namespace kiemurala::widgets {
namespace {

const QString PausedCaption = QString::fromUtf8("Kiemurala – peli on tauolla. Jatka painamalla P.");

struct PauseKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const PauseKey LowerP{"LowerP", Qt::Key_P, Qt::NoModifier};
const PauseKey UpperP{"UpperP", Qt::Key_P, Qt::ShiftModifier};
const PauseKey PauseKeyItself{"Pause", Qt::Key_Pause, Qt::NoModifier};

class PauseTest : public WindowTest {
protected:
    void press(const PauseKey& key) { WindowTest::press(key.key, key.modifiers); }
    using WindowTest::press;

    bool paused() const { return form->pause()->paused(); }

    // A fireball flying left along row 300, far from everything.
    ObjectId launchFireball(Point at = {600, 300}) {
        Field& field = form->game().field();
        const ObjectId ball = field.create();
        field.setTag(ball, Kind::Fireball);
        field.setPicture(ball, form->game().loadSprite(Sprite::Fireball));
        field.setAutoSize(ball);
        field.setHelpKeyword(ball, "vasemmalle");
        field.setPosition(ball, at);
        return ball;
    }

    Point positionOf(ObjectId id) const { return form->game().field().position(id); }

    QColor canvasColour(QPalette::ColorRole role) const {
        return eightBit(form->clientArea()->palette().color(role));
    }

    // The sign in a picture of the client area: its raised edges all the way
    // along, and text of the window's colour in both of its lines.
    ::testing::AssertionResult signIn(const QImage& image) const {
        const QRect area = pauseSign::area();
        const QColor light = canvasColour(QPalette::Light), dark = canvasColour(QPalette::Dark);
        const QColor text = canvasColour(QPalette::WindowText);
        for (int x = area.left(); x < area.right(); ++x) {
            if (colourAt(image, x, area.top()) != light)
                return ::testing::AssertionFailure() << "no raised edge above, at x " << x;
            if (colourAt(image, x + 1, area.bottom()) != dark)
                return ::testing::AssertionFailure() << "no shadow below, at x " << x + 1;
        }
        auto textPixels = [&](int top, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = area.left() + 2; x < area.right() - 1; ++x) count += colourAt(image, x, y) == text;
            return count;
        };
        const int title = textPixels(area.top() + 2, area.top() + 58);
        const int howToGoOn = textPixels(area.top() + 58, area.bottom() - 1);
        if (title < 40 || howToGoOn < 20)
            return ::testing::AssertionFailure() << "too little text: " << title << " and " << howToGoOn << " pixels";
        return ::testing::AssertionSuccess() << "the sign is there";
    }

    // The part of a picture that the sign covers.
    static QImage signArea(const QImage& image) { return image.copy(pauseSign::area()); }

    // A game whose worm moves every `interval` ms, with a fireball in flight.
    ObjectId playWithFireball(std::int32_t interval) {
        const ObjectId ball = launchFireball();
        startPlay(19, interval);
        return ball;
    }
};

class PauseKeyTest : public PauseTest, public ::testing::WithParamInterface<PauseKey> {};

TEST_P(PauseKeyTest, StopsBothTimersAndTheFieldUntilPressedAgain) {
    const ObjectId ball = playWithFireball(250);
    press(GetParam());
    ASSERT_TRUE(paused());
    EXPECT_EQ(form->windowTitle(), PausedCaption);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->TuliPalloTimer->isActive());
    // Still a game: the editor stays hidden and the border shown.
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(form->borderShown());

    const Point headBefore = head();
    const Point ballBefore = positionOf(ball);
    const QImage before = clientImage();
    QTest::qWait(800);  // more than three movement and two fireball intervals
    EXPECT_EQ(head(), headBefore);
    EXPECT_EQ(positionOf(ball), ballBefore);
    EXPECT_EQ(clientImage(), before) << "nothing on the field moved";

    press(GetParam());
    EXPECT_FALSE(paused());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->TuliPalloTimer->isActive());
    EXPECT_TRUE(waitUntil([&] { return head().x > headBefore.x; }, 3000)) << "the worm moves on";
    EXPECT_TRUE(waitUntil([&] { return positionOf(ball).x < ballBefore.x; }, 3000)) << "the fireball flies on";
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeyTest, ::testing::Values(LowerP, UpperP, PauseKeyItself),
                         [](const ::testing::TestParamInfo<PauseKey>& info) { return std::string(info.param.name); });

TEST_F(PauseTest, EitherKeyGoesOnFromAPauseTheOtherBegan) {
    startPlay(19, 250);
    press(LowerP);
    ASSERT_TRUE(paused());
    press(PauseKeyItself);
    EXPECT_FALSE(paused());
    press(PauseKeyItself);
    ASSERT_TRUE(paused());
    press(UpperP);
    EXPECT_FALSE(paused());
}

TEST_F(PauseTest, KeysWhilePausedDoNothingAndUseUpNoTurn) {
    startPlay();  // no movement ticks: the turn stays free until a key uses it
    press(LowerP);
    ASSERT_TRUE(paused());
    for (Qt::Key key : {Qt::Key_2, Qt::Key_8, Qt::Key_4, Qt::Key_6, Qt::Key_0, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                        Qt::Key_Right, Qt::Key_X, Qt::Key_Space, Qt::Key_Return})
        press(key);
    EXPECT_EQ(form->game().state().Suunta, "oikealle");
    EXPECT_TRUE(form->game().state().VoiKaantya) << "no turn was used up";
    EXPECT_EQ(count(Kind::Fireball), 0u);
    EXPECT_EQ(form->game().state().AmpumisSuunta, "");
    EXPECT_TRUE(paused()) << "only P or Pause goes on";

    press(LowerP);
    ASSERT_FALSE(paused());
    // The turn that waited is there to use.
    press(Qt::Key_2);
    EXPECT_EQ(form->game().state().Suunta, "alas");
    EXPECT_FALSE(form->game().state().VoiKaantya);
}

TEST_F(PauseTest, PausingAndGoingOnUseUpNoTurnEither) {
    startPlay();
    press(LowerP);
    press(LowerP);
    ASSERT_FALSE(paused());
    EXPECT_TRUE(form->game().state().VoiKaantya);
    press(Qt::Key_8);
    EXPECT_EQ(form->game().state().Suunta, "ylös");
}

TEST_F(PauseTest, AKeyHeldDownDoesNotTogglePauseAtEveryRepeat) {
    startPlay(19, 250);
    QTest::keyPress(form->windowHandle(), Qt::Key_P);
    ASSERT_TRUE(paused());
    // Key repeats of the P still held.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
        QApplication::sendEvent(form->clientArea(), &repeat);
    }
    QTest::keyRelease(form->windowHandle(), Qt::Key_P);
    EXPECT_TRUE(paused());
}

TEST_F(PauseTest, GoingOnKeepsTheTimeEachTimerHadLeft) {
    const ObjectId ball = playWithFireball(1000);
    // Part of the way into the first interval.
    ASSERT_TRUE(waitUntil([&] { return form->Timer1->remainingTime() <= 600; }, 3000));
    const int movementLeft = form->Timer1->remainingTime();
    const int fireballLeft = form->TuliPalloTimer->remainingTime();
    press(LowerP);
    ASSERT_TRUE(paused());
    const Point headBefore = head();
    QTest::qWait(1200);  // longer than a whole interval of either timer
    ASSERT_EQ(head(), headBefore);

    press(LowerP);
    ASSERT_FALSE(paused());
    // The rest of each interval, neither a whole one nor none.
    const int movementRest = form->Timer1->remainingTime();
    const int fireballRest = form->TuliPalloTimer->remainingTime();
    EXPECT_LE(movementRest, movementLeft);
    EXPECT_GE(movementRest, movementLeft - 60);
    EXPECT_LE(fireballRest, fireballLeft);
    EXPECT_GE(fireballRest, fireballLeft - 60);

    // After the first tick each timer runs at its own interval again.
    const Point ballBefore = positionOf(ball);
    ASSERT_TRUE(waitUntil([&] { return positionOf(ball) != ballBefore; }, 2000));
    EXPECT_EQ(form->TuliPalloTimer->interval(), 300);
    ASSERT_TRUE(waitUntil([&] { return head() != headBefore; }, 3000));
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_GT(form->Timer1->remainingTime(), 650) << "a whole interval, not the rest again";
    EXPECT_EQ(form->movementTimerInterval(), 1000u);
}

TEST_F(PauseTest, AnotherApplicationTakingTheFocusPausesAndOnlyPGoesOn) {
    startPlay(19, 250);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(paused());
    EXPECT_EQ(form->windowTitle(), PausedCaption);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->TuliPalloTimer->isActive());
    // Coming back is not enough.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    reactivate();
    EXPECT_TRUE(paused());
    press(LowerP);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(form->Timer1->isActive());
}

TEST_F(PauseTest, TheGamesOwnBoxesDoNotPause) {
    startPlay(19, 250);
    ModalScript boxes(form.get());
    bool windowActiveUnderTheBox = true;
    boxes.then([&](QWidget* box) {
        QTimer::singleShot(300, box, [&, box] {
            windowActiveUnderTheBox = form->isActiveWindow();
            static_cast<QMessageBox*>(box)->accept();
        });
    });
    form->showError("Cannot open file \"x\".");
    ASSERT_TRUE(boxes.finished());
    EXPECT_FALSE(windowActiveUnderTheBox) << "the box took the window's activation";
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_FALSE(paused());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_TRUE(form->Timer1->isActive());
}

TEST_F(PauseTest, TheEditorIgnoresPAndPause) {
    // Focus on a spin box: the p goes into its text, as it always did.
    form->SpinEdit1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit1); }, 2000));
    form->SpinEdit1->setText(QString());
    press(LowerP);
    press(PauseKeyItself);
    EXPECT_FALSE(paused());
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("p"));
    // Losing the focus pauses nothing either.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(paused());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_TRUE(form->TuliPalloTimer->isActive());
    EXPECT_TRUE(editorControlsShown());
}

TEST_F(PauseTest, AGameOverIsNotPaused) {
    // Death at the first tick: the caption is the death message while the question is open.
    ModalScript boxes(form.get());
    QString captionWhileAsked;
    boxes.then([&](QWidget* box) {
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        captionWhileAsked = form->windowTitle();
        static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
    });
    Field& field = form->game().field();
    const ObjectId block = field.create();
    field.setTag(block, Kind::Block);
    field.setPosition(block, {50, 20});
    startPlay(19, 20);
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    EXPECT_EQ(captionWhileAsked, qs(Text::DeathBlock));
    EXPECT_FALSE(paused());
}

TEST_F(PauseTest, AGameNeverPausedKeepsItsIntervalsTickAfterTick) {
    startPlay(19, 120);
    const int startX = head().x;
    ASSERT_TRUE(waitUntil([&] { return head().x >= startX + 40; }, 5000));
    EXPECT_EQ(form->Timer1->interval(), 120);
    EXPECT_EQ(form->TuliPalloTimer->interval(), 300);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_FALSE(paused());
}

// --- The sign over the field -------------------------------------------------

enum class WayToPause { P, Pause, AnotherApplication };

class PauseSignTest : public PauseTest, public ::testing::WithParamInterface<WayToPause> {
protected:
    void pauseThatWay() {
        switch (GetParam()) {
            case WayToPause::P:
                return press(LowerP);
            case WayToPause::Pause:
                return press(PauseKeyItself);
            case WayToPause::AnotherApplication:
                emit qApp->applicationStateChanged(Qt::ApplicationInactive);
                return;
        }
    }
};

TEST_P(PauseSignTest, ShowsOverTheFieldWhilePausedAndGoesWithP) {
    // No movement ticks: the field stands still without a pause, and only the sign differs.
    startPlay(19, 0);
    const QImage before = clientImage();
    ASSERT_FALSE(signIn(before));

    pauseThatWay();
    ASSERT_TRUE(paused());
    EXPECT_TRUE(form->clientArea()->pauseSignShown());
    const QImage whilePaused = clientImage();
    EXPECT_TRUE(signIn(whilePaused));
    // Nothing else changed: outside the sign the window is as it was.
    QImage outside = whilePaused;
    QPainter(&outside).drawImage(pauseSign::area().topLeft(), signArea(before));
    EXPECT_EQ(outside, before);

    press(LowerP);
    ASSERT_FALSE(paused());
    EXPECT_FALSE(form->clientArea()->pauseSignShown());
    const QImage after = clientImage();
    EXPECT_FALSE(signIn(after));
    EXPECT_EQ(signArea(after), signArea(before)) << "the field under the sign shows again";
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseSignTest,
                         ::testing::Values(WayToPause::P, WayToPause::Pause, WayToPause::AnotherApplication),
                         [](const ::testing::TestParamInfo<WayToPause>& info) {
                             switch (info.param) {
                                 case WayToPause::P:
                                     return std::string("P");
                                 case WayToPause::Pause:
                                     return std::string("Pause");
                                 case WayToPause::AnotherApplication:
                                     break;
                             }
                             return std::string("AnotherApplication");
                         });

TEST_F(PauseTest, NoSignInTheEditor) {
    const QImage before = clientImage();
    // With the focus on the window itself, where keys of play would go.
    form->clientArea()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(form->windowHoldsFocus());
    press(LowerP);
    press(PauseKeyItself);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    form->pause()->pause();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(form->clientArea()->pauseSignShown());
    const QImage after = clientImage();
    EXPECT_FALSE(signIn(after));
    EXPECT_EQ(signArea(after), signArea(before));
}

TEST_F(PauseTest, NoSignInADemonstration) {
    // A worm that runs right along its row for a while: the demonstration is still on below.
    const Route route = readRoute("0: 6\n").route;
    ASSERT_TRUE(form->demo()->play(testing::fieldBytes({"", "", ".......O"}, 19, 500), route));
    ASSERT_TRUE(form->demo()->running());
    press(LowerP);
    press(PauseKeyItself);
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    form->pause()->pause();
    EXPECT_TRUE(form->demo()->running());
    EXPECT_FALSE(paused());
    EXPECT_FALSE(form->clientArea()->pauseSignShown());
    EXPECT_FALSE(signIn(clientImage()));
    EXPECT_EQ(form->windowTitle(), DemoFace::caption());
    form->demo()->stop();
}

}  // namespace
}  // namespace kiemurala::widgets
