// The spin boxes: whole numbers without limits, and text that is not a number reads 0.
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "WindowTestSupport.h"

namespace kiemurala::widgets {
namespace {

// One text and the number it must read as. A leading sign or blanks are accepted, a trailing blank
// is not. "$1F" is hexadecimal, 1 * 16 + 15 = 31, and "0x10" gives 16. "2147483648", one past the
// largest 32-bit value, reads 0 and does not wrap.
struct ReadCase {
    const char* text;
    std::int32_t value;
};

// Needs no main window: each case makes a spin box of its own.
class SpinEditReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SpinEditReadTest, ReadsItsTextAsAWholeNumberOrZero) {
    SpinEdit spin;
    spin.setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(spin.text(), QString::fromUtf8(GetParam().text)) << "any text may stand in the box";
    EXPECT_EQ(spin.value(), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, SpinEditReadTest, ::testing::Values(
    ReadCase{"19", 19},
    ReadCase{"200", 200},
    ReadCase{"-7", -7},
    ReadCase{"+5", 5},
    ReadCase{"  7", 7},
    ReadCase{"100000", 100000},
    ReadCase{"2147483647", 2147483647},
    ReadCase{"-2147483648", INT32_MIN},
    ReadCase{"$1F", 31},
    ReadCase{"0x10", 16},
    ReadCase{"", 0},
    ReadCase{"abc", 0},
    ReadCase{"12x", 0},
    ReadCase{"7 ", 0},
    ReadCase{"1.5", 0},
    ReadCase{"-", 0},
    ReadCase{"2147483648", 0},
    ReadCase{"Äänet", 0}));
// clang-format on

struct StepCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* before;
    Qt::Key key;
    int presses;
    const char* after;
};

class SpinEditStepTest : public WindowTest, public ::testing::WithParamInterface<StepCase> {};

// Each press reads the text as a number, moves it by one and writes it back. "1" pressed down
// three times goes 0, -1, -2; "abc" counts as 0, so one press up gives "1". At either end of the
// 32-bit range the value wraps to the other end.
TEST_P(SpinEditStepTest, UpAndDownAddOrSubtractOneWithoutLimits) {
    const StepCase& c = GetParam();
    for (SpinEdit* spin : {form->SpinEdit1, form->SpinEdit2}) {
        spin->setFocus(Qt::TabFocusReason);
        // Keys are sent to the window and reach whatever holds the focus, so pressing before the
        // focus has arrived would step another control.
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(spin); }, 2000));
        spin->setText(QString::fromUtf8(c.before));
        for (int i = 0; i < c.presses; ++i) press(c.key);
        EXPECT_EQ(spin->text(), QString::fromUtf8(c.after)) << nameOf(spin);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, SpinEditStepTest, ::testing::Values(
    StepCase{"UpFrom19",            "19",          Qt::Key_Up,   1, "20"},
    StepCase{"PastNinetyNine",      "99",          Qt::Key_Up,   3, "102"},
    StepCase{"DownFrom200",         "200",         Qt::Key_Down, 1, "199"},
    StepCase{"BelowZero",           "1",           Qt::Key_Down, 3, "-2"},
    StepCase{"NotANumberCountsAs0", "abc",         Qt::Key_Up,   1, "1"},
    StepCase{"EmptyCountsAs0",      "",            Qt::Key_Down, 1, "-1"},
    StepCase{"WrapsAtTheTop",       "2147483647",  Qt::Key_Up,   1, "-2147483648"},
    StepCase{"WrapsAtTheBottom",    "-2147483648", Qt::Key_Down, 1, "2147483647"}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });
// clang-format on

using SpinEditButtonsTest = WindowTest;

// The spin box's arrow button, where the mouse would press it.
QPoint arrowButton(SpinEdit* spin, QStyle::SubControl which) {
    // The option describes the box to the style as it would be when drawn, since where the arrows
    // lie depends on the style, the frame and the button symbols.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    option.frame = true;
    // Both directions are marked as enabled, whatever the value, as the box has no limit at which
    // an arrow would go dead.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.buttonSymbols = spin->buttonSymbols();
    // The rectangle is in the spin box's own coordinates, so its centre can be passed to a click
    // sent to that box.
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, which, spin).center();
}

// The starting values 99 and 0 are the default limits of a QSpinBox: a box that kept them would
// stay at 99 and at 0 instead of reaching 100 and -1.
TEST_F(SpinEditButtonsTest, TheArrowButtonsStepByOneWithoutLimits) {
    SpinEdit* spin = form->SpinEdit1;
    spin->setValue(99);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, arrowButton(spin, QStyle::SC_SpinBoxUp));
    EXPECT_EQ(spin->value(), 100);
    spin->setValue(0);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, arrowButton(spin, QStyle::SC_SpinBoxDown));
    EXPECT_EQ(spin->value(), -1);
}

using SpinEditFocusTest = WindowTest;

TEST_F(SpinEditFocusTest, TextThatIsNotANumberStaysWhenTheFocusLeaves) {
    form->SpinEdit1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit1); }, 2000));
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Y}) press(key);
    // Exactly "xy" is expected, so the letters must replace the number that stood there, not be
    // added to it.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("xy"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit2); }, 2000));
    // Losing the focus must not tidy the text: the box still shows "xy", while its value is read
    // as 0.
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("xy"));
    EXPECT_EQ(form->SpinEdit1->value(), 0);
}

// --- What "&Valmis!" reads from the spin boxes ------------------------------------

struct SettingsCase {
    const char* winLength;
    const char* interval;
    std::int32_t expectedWinLength;
    // Unsigned, unlike the win length: an interval of -1 keeps its bits and becomes 4294967295,
    // while a win length of -4 stays -4.
    std::uint32_t expectedInterval;
};

class ValmisReadsTheSpinBoxesTest : public WindowTest, public ::testing::WithParamInterface<SettingsCase> {};

// The texts are set directly, so the button's click has to turn them into numbers. "$10" gives a
// win length of 16, and an empty interval gives 0.
TEST_P(ValmisReadsTheSpinBoxesTest, AsWinLengthAndInterval) {
    const SettingsCase& c = GetParam();
    form->SpinEdit1->setText(QString::fromUtf8(c.winLength));
    form->SpinEdit2->setText(QString::fromUtf8(c.interval));
    clickOn(form->Button1);
    EXPECT_EQ(form->game().state().VoittoPituus, c.expectedWinLength);
    EXPECT_EQ(form->movementTimerInterval(), c.expectedInterval);
    // Holds for an interval of 0 as well: the timer counts as running though it never ticks.
    EXPECT_TRUE(form->movementTimerRunning());
    // Stops the movement before the event loop can run a tick in a game this test has finished
    // with.
    form->stopMovementTimer();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, ValmisReadsTheSpinBoxesTest, ::testing::Values(
    SettingsCase{"19",   "200",  19,   200u},
    SettingsCase{"250",  "5000", 250,  5000u},
    SettingsCase{"abc",  "50",   0,    50u},
    SettingsCase{"-4",   "x",    -4,   0u},
    SettingsCase{"7",    "-1",   7,    4294967295u},
    SettingsCase{"$10",  "",     16,   0u}));
// clang-format on

}  // namespace
}  // namespace kiemurala::widgets
