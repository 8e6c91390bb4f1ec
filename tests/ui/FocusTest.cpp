// Keyboard focus: which keys reach the game, and which press a button.
#include "WindowTestSupport.h"
#include "editor/Editor.h"
#include "model/Kind.h"

namespace kiemurala::widgets {
namespace {

using Holder = QWidget* (*)(const TForm1&);

// Pairs a control's name with a function that fetches it from a form. Test parameters are shared
// by many tests, each with a form of its own, so they cannot hold a pointer to a control. The name
// also ends up in the test names and must stay a plain identifier.
struct Named {
    const char* name;
    Holder get;
};

// One token serves as both text and member name: HOLDER(Button1) yields the name "Button1" and a
// function returning f.Button1. The lambda captures nothing, which is what lets it convert to the
// plain function pointer Holder.
#define HOLDER(control)                                                 \
    Named {                                                             \
#control, [](const TForm1& f) -> QWidget* { return f.control; } \
    }
const Named OnButton1 = HOLDER(Button1);
const Named OnButton2 = HOLDER(Button2);
const Named OnButton3 = HOLDER(Button3);
const Named OnButton4 = HOLDER(Button4);
const Named OnCheckBox1 = HOLDER(CheckBox1);
const Named OnSpinEdit1 = HOLDER(SpinEdit1);
const Named OnSpinEdit2 = HOLDER(SpinEdit2);
#undef HOLDER

// Base of all the fixtures below. It moves the focus to a chosen control and tells whether any key
// has leaked into the game.
class FocusTest : public WindowTest {
protected:
    // Gives a control the focus as a click or Tab would.
    void focusOn(const Named& holder) {
        QWidget* control = holder.get(*form);
        control->setFocus(Qt::TabFocusReason);
        // The wait is needed because a control gets the keyboard only while its window is active,
        // and activation may arrive later than the request.
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(control); }, 2000))
            << holder.name << ", focus on " << focusName();
    }

    // The game as the window's creation left it: nothing typed has reached it.
    void expectGameUntouched() {
        // These checks work together, since each key leaves a different trace. 8 and 2 change
        // Suunta; 4 and 6 leave it at "oikealle" but clear VoiKaantya; 0 leaves both alone and
        // adds a fireball.
        EXPECT_EQ(form->game().state().Suunta, "oikealle");
        EXPECT_TRUE(form->game().state().VoiKaantya);
        EXPECT_EQ(count(Kind::Fireball), 0u);
        EXPECT_EQ(form->game().state().AmpumisSuunta, "");
    }
};

TEST_F(FocusTest, Button1HoldsTheFocusAtStart) {
    EXPECT_TRUE(form->isActiveWindow());
    EXPECT_EQ(focused(), form->Button1) << "focus on " << focusName();
    // The opposite holds in play, where the window itself has the focus.
    EXPECT_FALSE(form->windowHoldsFocus());
}

TEST_F(FocusTest, OnActivationTheLastFocusedControlOrElseTheFirstInTabOrderTakesTheFocus) {
    // SpinEdit2 is chosen because it is not first in tab order. With Button1, getting the old
    // focus back could not be told from falling back to the first control.
    focusOn(OnSpinEdit2);
    // A second window opens and is activated; the first control in tab order takes the focus.
    TForm1 second;
    // The new form has never had a focused control, so it shows the fallback, while its activation
    // makes the first window inactive.
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_EQ(QApplication::focusWidget(), second.Button1);
    // Back in the first window the control that held the focus gets it back.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The first window has to remember SpinEdit2 by itself; nothing here sets the focus again.
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit2); }, 2000)) << focusName();
}

// --- Editor mode: typed digits go to the control that holds the focus ----------

class DigitsInEditorTest : public FocusTest, public ::testing::WithParamInterface<Named> {};

// Runs once for each control that can hold the focus in the editor, with the five digits that
// steer or fire in play.
TEST_P(DigitsInEditorTest, NeverReachTheGame) {
    focusOn(GetParam());
    for (Qt::Key digit : {Qt::Key_8, Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_0}) press(digit);
    // And the arrows, which steer in play, move nothing either.
    if (qobject_cast<SpinEdit*>(GetParam().get(*form)) == nullptr) {
        // Spin boxes are left out because Up and Down step their value.
        for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down}) press(arrow);
    }
    // Lets events that the key presses left in the queue run before the state is read.
    QTest::qWait(20);
    expectGameUntouched();
    // A digit must not press the focused button either: had Button1 started play, the editor
    // controls would be gone.
    EXPECT_TRUE(editorControlsShown());
}

// The last argument names each case after its control, as in
// Holders/DigitsInEditorTest.NeverReachTheGame/Button1.
INSTANTIATE_TEST_SUITE_P(Holders, DigitsInEditorTest,
                         ::testing::Values(OnButton1, OnButton2, OnButton3, OnButton4, OnCheckBox1, OnSpinEdit1,
                                           OnSpinEdit2),
                         [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

TEST_F(FocusTest, DigitsTypedIntoASpinBoxBecomeItsText) {
    focusOn(OnSpinEdit1);
    // Emptied first, so that the two digits are the whole text whatever the box held before.
    form->SpinEdit1->setText(QString());
    for (Qt::Key digit : {Qt::Key_4, Qt::Key_2}) press(digit);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("42"));
    EXPECT_EQ(form->SpinEdit1->value(), 42);
    // The digits typed are steering keys: 4 would have used up the turn and 2 would have sent the
    // worm down.
    expectGameUntouched();
}

// --- Play mode: the window holds the focus and every typed key reaches the game --

struct SteeringCase {
    const char* name;
    Qt::Key key;
    const char* heading;  // "oikealle" at start
    // True for every steering key, even one that leaves the heading alone. 4 asks for the reverse
    // of "oikealle" and 6 for the same heading; both keep "oikealle" and still spend the turn.
    bool turnUsed;
    std::size_t fireballs;
};

class SteeringTest : public FocusTest, public ::testing::WithParamInterface<SteeringCase> {};

// Each case starts a fresh game heading "oikealle" and sends a single key, so the heading, the
// turn and the fireballs show the effect of that key alone.
TEST_P(SteeringTest, ReachesTheGameOnceValmisIsPressed) {
    const SteeringCase& c = GetParam();
    startPlay();
    EXPECT_TRUE(form->windowHoldsFocus()) << "focus on " << focusName();
    for (QWidget* control : form->tabOrder()) EXPECT_FALSE(holdsFocus(control)) << nameOf(control);
    press(c.key);
    EXPECT_EQ(form->game().state().Suunta, c.heading);
    // VoiKaantya is true while a turn is still free, hence the negation. Firing leaves it true, as
    // the Digit0Fires case expects.
    EXPECT_EQ(form->game().state().VoiKaantya, !c.turnUsed);
    EXPECT_EQ(count(Kind::Fireball), c.fireballs);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, SteeringTest, ::testing::Values(
    SteeringCase{"Digit2Down",   Qt::Key_2,     "alas",     true,  0},
    SteeringCase{"Digit8Up",     Qt::Key_8,     "ylös",     true,  0},
    SteeringCase{"Digit4Back",   Qt::Key_4,     "oikealle", true,  0},
    SteeringCase{"Digit6Same",   Qt::Key_6,     "oikealle", true,  0},
    SteeringCase{"Digit0Fires",  Qt::Key_0,     "oikealle", false, 1},
    SteeringCase{"ArrowDown",    Qt::Key_Down,  "alas",     true,  0},
    SteeringCase{"ArrowUp",      Qt::Key_Up,    "ylös",     true,  0},
    SteeringCase{"ArrowLeft",    Qt::Key_Left,  "oikealle", true,  0},
    SteeringCase{"ArrowRight",   Qt::Key_Right, "oikealle", true,  0},
    SteeringCase{"LetterNothing", Qt::Key_X,    "oikealle", false, 0}),
    [](const ::testing::TestParamInfo<SteeringCase>& info) { return std::string(info.param.name); });
// clang-format on

class FocusBeforePlayTest : public FocusTest, public ::testing::WithParamInterface<Named> {};

// Alt+V starts play at once, so a digit typed right after it already steers.
TEST_F(FocusTest, ADigitTypedRightAfterAltVSteers) {
    // Unlike the test below, this one does not wait for the editor controls to vanish between the
    // two keys. The 8 must already find the game running.
    press(Qt::Key_V, Qt::AltModifier);
    press(Qt::Key_8);
    EXPECT_EQ(form->game().state().Suunta, "ylös");
}

TEST_P(FocusBeforePlayTest, WhicheverControlHeldTheFocusTheWindowTakesIt) {
    focusOn(GetParam());
    press(Qt::Key_V, Qt::AltModifier);
    // From here on the focus must have left the control that held it, even a spin box, which would
    // otherwise take the 2 below as text.
    ASSERT_TRUE(waitUntil([&] { return editorControlsHidden(); }, 3000));
    EXPECT_TRUE(form->windowHoldsFocus()) << "focus on " << focusName();
    press(Qt::Key_2);
    // This turn also clears VoiKaantya, and that is what makes the game refuse the shot that
    // follows.
    EXPECT_EQ(form->game().state().Suunta, "alas");
    // The shot that follows the turn is refused until the next tick.
    press(Qt::Key_0);
    EXPECT_EQ(count(Kind::Fireball), 0u);
    // Set by hand in place of a tick, so the test need not wait for the timer. The same key then
    // fires, which shows that the first 0 was refused and not lost on its way.
    form->game().state().VoiKaantya = true;
    press(Qt::Key_0);
    EXPECT_EQ(count(Kind::Fireball), 1u);
}

INSTANTIATE_TEST_SUITE_P(Holders, FocusBeforePlayTest,
                         ::testing::Values(OnButton1, OnButton2, OnButton3, OnButton4, OnCheckBox1, OnSpinEdit1,
                                           OnSpinEdit2),
                         [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

// --- Access keys, Enter and space ----------------------------------------------------

enum class Effect { Play, ClearQuestion, SaveDialog, OpenDialog, SoundOff };

// Gives the last part of a test's name. The switch has no default, so compilers that check enum
// switches can point out a missing effect.
std::string effectName(Effect effect) {
    switch (effect) {
        case Effect::Play:
            return "Play";
        case Effect::ClearQuestion:
            return "ClearQuestion";
        case Effect::SaveDialog:
            return "SaveDialog";
        case Effect::OpenDialog:
            return "OpenDialog";
        case Effect::SoundOff:
            return "SoundOff";
    }
    return {};
}

// One row of the tables below: which control holds the focus, which key is pressed with which
// modifiers, and what must come of it.
struct KeyCase {
    Named holder;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Effect effect;
};

// Builds names such as Button1_AltV_Play or CheckBox1_Space_SoundOff. GoogleTest accepts only
// letters, digits and underscores here and needs each name to be unique within its table. Of the
// modifiers only Alt shows, so two rows differing in another modifier alone would clash.
std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    const KeyCase& c = info.param;
    std::string key = QKeySequence(c.key).toString().toStdString();
    if (key == " " || c.key == Qt::Key_Space) key = "Space";
    return std::string(c.holder.name) + "_" + (c.modifiers & Qt::AltModifier ? "Alt" : "") + key + "_" +
           effectName(c.effect);
}

class KeyPressesButtonTest : public FocusTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPressesButtonTest, RunsTheButtonsCommand) {
    const KeyCase& c = GetParam();
    focusOn(c.holder);
    ModalScript boxes(form.get());
    // Answers are queued before the key is pressed, because a modal box may hold up the press
    // until it is closed. Every answer is a refusal, No or cancel, so the field and the files stay
    // as they were.
    switch (c.effect) {
        case Effect::ClearQuestion:
            boxes.then(answer::click(QMessageBox::No));
            break;
        case Effect::SaveDialog:
        case Effect::OpenDialog:
            boxes.then(answer::cancelDialog());
            break;
        // Play and SoundOff open no box, so nothing is queued for them.
        default:
            break;
    }
    press(c.key, c.modifiers);
    switch (c.effect) {
        case Effect::Play:
            EXPECT_TRUE(waitUntil([&] { return editorControlsHidden(); }, 3000));
            EXPECT_TRUE(form->borderShown());
            break;
        case Effect::ClearQuestion:
            // Must be an ASSERT: the lines after it read the first box seen, and there is none if
            // the wait fails.
            ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
            EXPECT_EQ(boxes.seen().at(0).className, QStringLiteral("QMessageBox"));
            EXPECT_EQ(boxes.seen().at(0).text, qs(ClearQuestion));
            EXPECT_EQ(count(Kind::Apple), 14u) << "answered No: the field stays";
            break;
        case Effect::SaveDialog:
        case Effect::OpenDialog:
            ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
            EXPECT_EQ(boxes.seen().at(0).className, QStringLiteral("QFileDialog"));
            // Both dialogs are of class QFileDialog; only savesFile tells saving from loading.
            EXPECT_EQ(boxes.seen().at(0).savesFile, c.effect == Effect::SaveDialog);
            break;
        case Effect::SoundOff:
            EXPECT_FALSE(form->CheckBox1->isChecked());
            // The box and the game's own sound flag must change together.
            EXPECT_FALSE(form->game().state().Aanet);
            break;
    }
    QTest::qWait(150);  // a button pressed by key clicks a moment later
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.unexpected().empty()) << boxes.unexpected().front().title.toStdString();
    // Play is left out because it hides the editor controls and gives the focus to the window.
    if (c.effect != Effect::Play) {
        EXPECT_TRUE(editorControlsShown());
        // Without Alt the key acted where the focus was, and the focus stays there.
        if (!(c.modifiers & Qt::AltModifier)) {
            // Closing a dialog can leave the window inactive, and then no control in it would hold
            // the focus.
            reactivate();
            EXPECT_TRUE(waitUntil([&] { return holdsFocus(c.holder.get(*form)); }, 2000))
                << "the focus comes back to " << c.holder.name << ", not " << focusName();
        }
    }
    // Checked for every effect, Play included: the key that gives the command must not steer as
    // well.
    EXPECT_EQ(form->game().state().Suunta, "oikealle");
}

constexpr auto Alt = Qt::AltModifier;
constexpr auto None = Qt::NoModifier;

// clang-format off
INSTANTIATE_TEST_SUITE_P(AccessKeys, KeyPressesButtonTest, ::testing::Values(
    // With Alt, wherever the focus is.
    KeyCase{OnButton1,   Qt::Key_V, Alt,  Effect::Play},
    KeyCase{OnSpinEdit1, Qt::Key_V, Alt,  Effect::Play},
    KeyCase{OnButton1,   Qt::Key_T, Alt,  Effect::ClearQuestion},
    KeyCase{OnSpinEdit2, Qt::Key_T, Alt,  Effect::ClearQuestion},
    KeyCase{OnButton1,   Qt::Key_A, Alt,  Effect::SaveDialog},
    KeyCase{OnSpinEdit1, Qt::Key_A, Alt,  Effect::SaveDialog},
    KeyCase{OnButton1,   Qt::Key_L, Alt,  Effect::OpenDialog},
    KeyCase{OnCheckBox1, Qt::Key_L, Alt,  Effect::OpenDialog},
    // Alone, while a push button or the check box holds the focus.
    KeyCase{OnButton1,   Qt::Key_V, None, Effect::Play},
    KeyCase{OnButton2,   Qt::Key_V, None, Effect::Play},
    KeyCase{OnButton3,   Qt::Key_V, None, Effect::Play},
    KeyCase{OnButton4,   Qt::Key_V, None, Effect::Play},
    KeyCase{OnCheckBox1, Qt::Key_V, None, Effect::Play},
    KeyCase{OnButton1,   Qt::Key_T, None, Effect::ClearQuestion},
    KeyCase{OnButton4,   Qt::Key_T, None, Effect::ClearQuestion},
    KeyCase{OnCheckBox1, Qt::Key_T, None, Effect::ClearQuestion},
    KeyCase{OnButton2,   Qt::Key_A, None, Effect::SaveDialog},
    KeyCase{OnCheckBox1, Qt::Key_A, None, Effect::SaveDialog},
    KeyCase{OnButton3,   Qt::Key_L, None, Effect::OpenDialog},
    KeyCase{OnCheckBox1, Qt::Key_L, None, Effect::OpenDialog}),
    keyCaseName);

// Key_Return is the main key and Key_Enter the one on the keypad, which is why the latter carries
// KeypadModifier. The check box has a row for Space only, the key that toggles a check box in Qt.
INSTANTIATE_TEST_SUITE_P(EnterAndSpace, KeyPressesButtonTest, ::testing::Values(
    KeyCase{OnButton1,   Qt::Key_Return, None, Effect::Play},
    KeyCase{OnButton1,   Qt::Key_Enter,  Qt::KeypadModifier, Effect::Play},
    KeyCase{OnButton1,   Qt::Key_Space,  None, Effect::Play},
    KeyCase{OnButton2,   Qt::Key_Return, None, Effect::ClearQuestion},
    KeyCase{OnButton2,   Qt::Key_Space,  None, Effect::ClearQuestion},
    KeyCase{OnButton3,   Qt::Key_Return, None, Effect::SaveDialog},
    KeyCase{OnButton3,   Qt::Key_Space,  None, Effect::SaveDialog},
    KeyCase{OnButton4,   Qt::Key_Return, None, Effect::OpenDialog},
    KeyCase{OnButton4,   Qt::Key_Space,  None, Effect::OpenDialog},
    KeyCase{OnCheckBox1, Qt::Key_Space,  None, Effect::SoundOff}),
    keyCaseName);
// clang-format on

class AccessLetterInSpinBoxTest : public FocusTest, public ::testing::WithParamInterface<Qt::Key> {};

// Counterpart of the rows above in which a letter alone presses a button. Those rows use only
// buttons and the check box as holders, since in a spin box the letter is text.
TEST_P(AccessLetterInSpinBoxTest, IsJustALetterThere) {
    focusOn(OnSpinEdit1);
    ModalScript boxes(form.get());
    press(GetParam());
    // Longer than the 150 ms allowed above for a delayed click, so a button wrongly pressed would
    // have shown its effect by now.
    QTest::qWait(200);
    EXPECT_TRUE(boxes.unexpected().empty()) << boxes.unexpected().front().title.toStdString();
    EXPECT_TRUE(editorControlsShown());
    const QString letter = QKeySequence(GetParam()).toString();
    // QKeySequence spells the key as a capital, while the text may hold a small letter, so case is
    // ignored.
    EXPECT_TRUE(form->SpinEdit1->text().contains(letter, Qt::CaseInsensitive)) << form->SpinEdit1->text().toStdString();
    // The value does not fall back to the digits still in the text: one letter among them makes it
    // 0.
    EXPECT_EQ(form->SpinEdit1->value(), 0) << "no longer a number";
}

// The access letters of Button1 to Button4, in that order.
INSTANTIATE_TEST_SUITE_P(Letters, AccessLetterInSpinBoxTest,
                         ::testing::Values(Qt::Key_V, Qt::Key_T, Qt::Key_A, Qt::Key_L));

TEST_F(FocusTest, TheAccessLettersAreUnderlinedInTheCaptions) {
    // "&" marks the access key; the button shows it underlined.
    const std::vector<std::pair<QPushButton*, QKeySequence>> buttons{
        {form->Button1, QKeySequence(Qt::ALT | Qt::Key_V)},
        {form->Button2, QKeySequence(Qt::ALT | Qt::Key_T)},
        {form->Button3, QKeySequence(Qt::ALT | Qt::Key_A)},
        {form->Button4, QKeySequence(Qt::ALT | Qt::Key_L)}};
    // Qt takes a button's shortcut from the letter after "&" when its text is set, so comparing
    // shortcuts checks where the mark stands without repeating the captions.
    for (const auto& [button, sequence] : buttons)
        EXPECT_EQ(button->shortcut(), sequence) << button->text().toStdString();
}

}  // namespace
}  // namespace kiemurala::widgets
