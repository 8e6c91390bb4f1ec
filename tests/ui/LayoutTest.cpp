// The window's controls as laid out at start: place, size, text, hints, tab
// order, what each mode shows, and the length display.
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QToolTip>

#include "WindowTestSupport.h"
#include "model/Kind.h"

namespace kiemurala::widgets {
namespace {

// Compares a live TForm1 with expected values written out in the tests. One parameterized test
// takes a table row per control, fetches the control from the form through the row's function
// pointer, and checks geometry, text and hint. The other tests drive the form from the WindowTest
// fixture with clicks, keys or direct calls to its handlers, then read back its widgets, timers
// and game state. The fixture is expected to hand over a visible form in editor mode with Button1
// focused, and several tests assert that before they go on.
constexpr const char* WinLengthHint =
    "Kuinka pitkä madon on oltava, että peli voitetaan (Huomaa, että madon aloituspituus on 3)";
constexpr const char* IntervalHint = "Kuinka nopeasti mato liikkuu yhden pykälän (1000 ms = 1 s)";

// The control is reached through a function, not a pointer, because the table is built when the
// tests are registered, before the form it will be checked on exists.
struct ControlCase {
    const char* name;
    QWidget* (*widget)(const TForm1&);
    int x, y;
    // Only the width is tested for the marker, so the height is ignored in a self-sizing row.
    int width, height;  // -1: the control sizes itself to its text
    const char* text;   // nullptr: a control without text
    const char* hint;   // "" when it has none
};

// Fills the first two fields of a ControlCase from one identifier: CONTROL(Label1) gives the
// string "Label1" and a lambda returning form.Label1. The lambda captures nothing, which is what
// lets it convert to the plain function pointer. The string also becomes the test's name suffix,
// so it has to be unique in the table.
#define CONTROL(name) #name, [](const TForm1& form) -> QWidget* { return form.name; }

// Tries each widget class in turn, since they share no common text accessor. Push buttons, tool
// buttons and check boxes all match QAbstractButton. Mnemonic ampersands stay in the result, so a
// table row has to spell "&Valmis!" and not "Valmis!".
QString textOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* spin = qobject_cast<SpinEdit*>(control)) return spin->text();
    // A visible placeholder makes a row for some other kind of widget fail with a readable message
    // instead of matching an empty expected text.
    return QStringLiteral("<no text>");
}

class ControlLayoutTest : public WindowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlLayoutTest, SitsWhereTheDesignPutsItWithItsTextAndHint) {
    const ControlCase& c = GetParam();
    QWidget* control = c.widget(*form);
    // Fatal, because everything below dereferences the control.
    ASSERT_NE(control, nullptr);
    // Positions are pixels of the window's client area.
    EXPECT_EQ(control->mapTo(form.get(), QPoint(0, 0)), QPoint(c.x, c.y));
    // Together with the check against the form this also pins the client area's origin to the
    // form's own: an offset between the two, as a menu or tool bar would bring, fails one of them.
    EXPECT_EQ(control->mapTo(form->clientArea(), QPoint(0, 0)), QPoint(c.x, c.y));
    if (c.width >= 0) {
        EXPECT_EQ(control->size(), QSize(c.width, c.height));
    } else {
        EXPECT_EQ(control->size(), control->sizeHint()) << "sizes itself to its text";
    }
    // Null skips the comparison, whereas "" is compared: the palette rows use "" and so require
    // that those buttons carry no text at all.
    if (c.text != nullptr) {
        EXPECT_EQ(textOf(control), QString::fromUtf8(c.text));
    }
    // Also covers the rows without a hint: a tooltip that was never set is a null QString, which
    // compares equal to an empty one.
    EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.hint));
    if (*c.hint != '\0') {
        EXPECT_EQ(control->toolTipDuration(), 5000) << "a hint vanishes after 5 s";
    }
    EXPECT_TRUE(control->isVisible());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Controls, ControlLayoutTest, ::testing::Values(
    ControlCase{CONTROL(OmenaNappi),   8, 424, 23, 22, "", "Omena"},
    ControlCase{CONTROL(UkkoNappi),   40, 424, 23, 22, "", "Ukko"},
    ControlCase{CONTROL(TiiliNappi),  72, 424, 23, 22, "", "Tiili"},
    ControlCase{CONTROL(PalikkaNappi), 104, 424, 23, 22, "", "Palikka"},
    ControlCase{CONTROL(KarkkiNappi), 136, 424, 23, 22, "", "Karkki"},
    ControlCase{CONTROL(Label1),     384, 424, -1, -1, "Voittoon tarvittava madon pituus:", WinLengthHint},
    ControlCase{CONTROL(Label2),     384, 472, -1, -1, "Madon nopeus (millisekunteja):", IntervalHint},
    ControlCase{CONTROL(PituusLabel), 682, 20, -1, -1, "3 / 19", ""},
    ControlCase{CONTROL(Button1),    256, 424, 75, 22, "&Valmis!", ""},
    ControlCase{CONTROL(Button2),    176, 424, 75, 22, "&Tyhjennä", "Tyhjentää koko kentän."},
    ControlCase{CONTROL(SpinEdit1),  384, 442, 161, 22, "19", WinLengthHint},
    ControlCase{CONTROL(SpinEdit2),  384, 490, 161, 22, "200", IntervalHint},
    ControlCase{CONTROL(CheckBox1),  384, 520, 65, 17, "Äänet", ""},
    ControlCase{CONTROL(Button3),    176, 457, 75, 22, "T&allenna...", ""},
    ControlCase{CONTROL(Button4),    256, 457, 75, 22, "&Lataa...", ""}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });
// clang-format on
#undef CONTROL

using StartTest = WindowTest;

// Ties each spin box to the value it stands for: 19 appears in SpinEdit1 and in the length
// display, 200 in SpinEdit2 and as Timer1's interval. The interval is already set although the
// timer is idle until play starts.
TEST_F(StartTest, OpensMaximizedInEditorModeWithTheStartingValues) {
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    EXPECT_EQ(windowColour(), buttonFace());
    EXPECT_TRUE(editorControlsShown());
    EXPECT_FALSE(form->borderShown()) << "Reuna is hidden in editor mode";
    EXPECT_TRUE(form->PituusLabel->isVisible());
    EXPECT_EQ(form->PituusLabel->text(), QStringLiteral("3 / 19"));
    EXPECT_EQ(form->SpinEdit1->value(), 19);
    EXPECT_EQ(form->SpinEdit2->value(), 200);
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->game().state().Aanet);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 200);
    EXPECT_EQ(form->game().field().size(), 64u) << "the starting field";
    // The layout needs a client area of 749 x 537.
    EXPECT_GE(form->clientArea()->width(), 749);
    // The height follows from the lowest control in the table: CheckBox1 at y 520 with a height of
    // 17 ends at 537.
    EXPECT_GE(form->clientArea()->height(), 537);
}

// The comparison is between vectors, so it fixes the order of editorControls() as well as its
// members. Reordering that list in the form breaks this test even when the same controls are
// shown.
TEST_F(StartTest, EditorModeShowsTheFourteenEditorControls) {
    const auto controls = form->editorControls();
    const std::vector<QWidget*> expected{form->Button1,   form->Button2,     form->Button3,    form->Button4,
                                         form->CheckBox1, form->OmenaNappi,  form->TiiliNappi, form->PalikkaNappi,
                                         form->UkkoNappi, form->KarkkiNappi, form->Label1,     form->Label2,
                                         form->SpinEdit1, form->SpinEdit2};
    EXPECT_EQ(std::vector<QWidget*>(controls.begin(), controls.end()), expected);
    for (QWidget* control : controls) EXPECT_TRUE(control->isVisible()) << nameOf(control);
}

TEST_F(StartTest, ValmisSwitchesToPlayMode) {
    // Both values differ from the starting 200 and 19, and are set before the click, so the checks
    // below can tell values read at the start of play from defaults.
    form->SpinEdit2->setValue(750);
    form->SpinEdit1->setValue(25);
    clickOn(form->Button1);
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(form->borderShown());
    EXPECT_TRUE(form->PituusLabel->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 750) << "the interval comes from SpinEdit2";
    EXPECT_EQ(form->game().state().VoittoPituus, 25);
    // The length display keeps its text until the first tick.
    EXPECT_EQ(form->PituusLabel->text(), QStringLiteral("3 / 19"));
}

TEST_F(StartTest, TheFireballTimerTicksEvery300MsFromCreation) {
    // A second form that is never shown, so its timer's state can only come from construction.
    TForm1 fresh;
    EXPECT_TRUE(fresh.TuliPalloTimer->isActive()) << "running before the window is shown";
    EXPECT_EQ(fresh.TuliPalloTimer->interval(), 300);
    EXPECT_FALSE(fresh.Timer1->isActive());
    // It keeps running in play mode.
    startPlay();
    EXPECT_TRUE(form->TuliPalloTimer->isActive());
    EXPECT_EQ(form->TuliPalloTimer->interval(), 300);
}

TEST_F(StartTest, TheFireballTimerFliesFireballsInEditorModeToo) {
    // The key handler, called directly, shoots from the starting worm's tail to the left.
    form->FormKeyPress('0');
    ASSERT_EQ(count(Kind::Fireball), 1u);
    // Its first flight takes it out of the field at x 0, and it is gone.
    EXPECT_TRUE(waitUntil([&] { return count(Kind::Fireball) == 0; }, 5000));
    EXPECT_TRUE(editorControlsShown());
    // With Timer1 idle, the worm's clock cannot have moved the fireball; its flight and removal
    // came from the other timer.
    EXPECT_FALSE(form->Timer1->isActive());
}

// Walks the order with real key presses, while TheTabOrderListsTheFocusableControls checks the
// list the form reports. Each step waits for the focus before the next key, as a key sent too
// early would start from the wrong control.
TEST_F(StartTest, TabMovesThroughTheControlsInTheirTabOrder) {
    ASSERT_EQ(focused(), form->Button1);
    // Starts at the control after Button1, which has the focus already, and ends with Button1 to
    // prove that Tab wraps round.
    const std::vector<QWidget*> order{form->Button2, form->SpinEdit1, form->SpinEdit2, form->CheckBox1,
                                      form->Button3, form->Button4,   form->Button1};
    for (QWidget* next : order) {
        press(Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(next); }, 2000))
            << "expected " << nameOf(next) << ", focus on " << focusName();
    }
    // The forward walk ended on Button1, the last entry, so the way back skips it and runs from
    // Button4 down to Button2.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*it); }, 2000))
            << "expected " << nameOf(*it) << ", focus on " << focusName();
    }
}

TEST_F(StartTest, TheTabOrderListsTheFocusableControls) {
    const auto order = form->tabOrder();
    const std::vector<QWidget*> expected{form->Button1,   form->Button2, form->SpinEdit1, form->SpinEdit2,
                                         form->CheckBox1, form->Button3, form->Button4};
    EXPECT_EQ(std::vector<QWidget*>(order.begin(), order.end()), expected);
    // Tests the bit and not equality, since policies such as StrongFocus contain TabFocus along
    // with other flags.
    for (QWidget* control : order) EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0);
    // The casts give the braced list a single element type; tool buttons and labels mixed together
    // would not deduce one.
    for (QWidget* never : {static_cast<QWidget*>(form->OmenaNappi), static_cast<QWidget*>(form->UkkoNappi),
                           static_cast<QWidget*>(form->TiiliNappi), static_cast<QWidget*>(form->PalikkaNappi),
                           static_cast<QWidget*>(form->KarkkiNappi), static_cast<QWidget*>(form->Label1),
                           static_cast<QWidget*>(form->Label2), static_cast<QWidget*>(form->PituusLabel)})
        EXPECT_EQ(never->focusPolicy(), Qt::NoFocus) << nameOf(never);
}

// --- The length display --------------------------------------------------------

using LengthDisplayTest = WindowTest;

TEST_F(LengthDisplayTest, IsBoldSerif29PixelsHighSizedToItsText) {
    QLabel* label = form->PituusLabel;
    // QFontInfo describes the font that was actually matched on this machine, while label->font()
    // is only what was requested. The family can differ between systems, hence the list of
    // accepted serifs.
    const QFontInfo info(label->font());
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(label->font().pixelSize(), 29);
    EXPECT_EQ(info.pixelSize(), 29);
    const QStringList serifs{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                             QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")};
    EXPECT_TRUE(serifs.contains(info.family(), Qt::CaseInsensitive)) << info.family().toStdString();
    // Every other control keeps the window's font.
    EXPECT_NE(form->Button1->font(), label->font());
    EXPECT_EQ(form->Button1->font().pixelSize(), 11);
    EXPECT_EQ(form->Label1->font().pixelSize(), 11);
    EXPECT_EQ(label->size(), label->sizeHint());
}

TEST_F(LengthDisplayTest, ChangesOnlyAtTheEndOfATickAndGrowsToTheRight) {
    const QSize before = form->PituusLabel->size();
    // 1000 is longer in print than the starting 19, which is what makes the label wider after the
    // tick.
    startPlay(1000);
    // Starting play and changing the win length's spin box leave it alone.
    form->SpinEdit1->setValue(5);
    EXPECT_EQ(form->PituusLabel->text(), QStringLiteral("3 / 19"));
    // Calls the tick handler directly, so the test need not wait for the timer.
    form->Timer1Timer();
    EXPECT_EQ(form->PituusLabel->text(), QStringLiteral("3 / 1000"));
    // The left edge stays at 682, so all the extra width goes to the right.
    EXPECT_EQ(form->PituusLabel->pos(), QPoint(682, 20));
    EXPECT_EQ(form->PituusLabel->size(), form->PituusLabel->sizeHint());
    EXPECT_GT(form->PituusLabel->width(), before.width());
    EXPECT_EQ(form->PituusLabel->height(), before.height());
}

// --- Palette buttons -----------------------------------------------------------

using PaletteTest = WindowTest;

// Left to right as on screen, at x 8, 40, 72, 104 and 136.
std::vector<QToolButton*> palette(const TForm1& form) {
    return {form.OmenaNappi, form.UkkoNappi, form.TiiliNappi, form.PalikkaNappi, form.KarkkiNappi};
}

TEST_F(PaletteTest, NoneIsDownAtStart) {
    for (QToolButton* button : palette(*form)) {
        EXPECT_TRUE(button->isCheckable());
        EXPECT_FALSE(button->isChecked()) << button->toolTip().toStdString();
    }
    EXPECT_EQ(form->paletteDown(), PaletteKind::None);
}

TEST_F(PaletteTest, FormOneRadioGroupThatNeverTakesTheFocus) {
    const std::vector<std::pair<QToolButton*, PaletteKind>> kinds{{form->OmenaNappi, PaletteKind::Apple},
                                                                  {form->UkkoNappi, PaletteKind::Man},
                                                                  {form->TiiliNappi, PaletteKind::Brick},
                                                                  {form->PalikkaNappi, PaletteKind::Block},
                                                                  {form->KarkkiNappi, PaletteKind::Candy}};
    ASSERT_EQ(focused(), form->Button1);
    // Each kind is clicked while the previous one is still down, so every round after the first
    // also checks that the old button is released.
    for (const auto& [pressed, kind] : kinds) {
        clickOn(pressed);
        for (QToolButton* button : palette(*form))
            EXPECT_EQ(button->isChecked(), button == pressed) << button->toolTip().toStdString();
        EXPECT_EQ(form->paletteDown(), kind);
        EXPECT_EQ(focused(), form->Button1) << "a palette button never takes the focus";
        // Pressing the one that is down leaves it down.
        clickOn(pressed);
        EXPECT_TRUE(pressed->isChecked());
        // A button that toggled off on the second click would report PaletteKind::None here.
        EXPECT_EQ(form->paletteDown(), kind);
    }
}

TEST_F(PaletteTest, HoveringShowsTheKindsName) {
    for (QToolButton* button : palette(*form)) {
        const QPoint centre = button->rect().center();
        // Sends the tooltip event straight to the button, which avoids moving the pointer and
        // waiting for the hover delay.
        QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &hover);
        EXPECT_TRUE(QToolTip::isVisible());
        // Visibility alone would not show whose tip it is; the text ties it to this button.
        EXPECT_EQ(QToolTip::text(), button->toolTip());
        QToolTip::hideText();
    }
}

TEST_F(PaletteTest, GlyphsAreCentredWithoutCaption) {
    for (QToolButton* button : palette(*form)) {
        // Either condition is enough to keep a caption from being drawn beside the glyph.
        EXPECT_TRUE(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(form->OmenaNappi->iconSize(), QSize(10, 10));
    EXPECT_EQ(form->TiiliNappi->iconSize(), QSize(11, 11));
    EXPECT_EQ(form->PalikkaNappi->iconSize(), QSize(11, 11));
}

}  // namespace
}  // namespace kiemurala::widgets
