// The line that tells a new player how to play: where it lies, what it says,
// that it covers nothing, takes nothing and shows only in the editor.
#include "WindowTestSupport.h"
#include "model/Kind.h"
#include "ui/FindingsPanel.h"
#include "ui/FirstStepsLine.h"

namespace kiemurala::widgets {
namespace {

// Checks the one-line help label under the field, read through form->firstSteps() on each use.
// lineRect is compared with rectangles, mouse positions and grabbed images of the client area, so
// these all share one coordinate system. Most tests look at the form in editor mode; the last one
// plays a game that dies at once.
class FirstStepsTest : public WindowTest {
protected:
    QLabel* line() const { return form->firstSteps()->label(); }
    QRect lineRect() const { return line()->geometry(); }

    // A block in front of the head: the first tick dies.
    void dieAtTheFirstTick() {
        // Must run before play starts, so that the block already stands in the field when the head
        // makes its first move.
        Field& field = form->game().field();
        const ObjectId block = field.create();
        field.setTag(block, Kind::Block);
        field.setPosition(block, {50, 20});
    }
};

TEST_F(FirstStepsTest, SaysHowToSteerFireStartAndPause) {
    ASSERT_TRUE(line()->isVisible());
    EXPECT_EQ(lineRect().topLeft(), QPoint(8, 552));
    const QString text = line()->text();
    // Only these fragments are pinned: the steering digits, the arrows, the fire key, the start
    // button and the pause key. The wording around them may change freely.
    for (const char* part : {"8, 2, 4, 6", "nuolet", "Ammu: 0", "Valmis!", "Tauko: P"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << "one line";
    EXPECT_EQ(line()->size(), line()->sizeHint()) << "the whole text shows";
}

TEST_F(FirstStepsTest, LiesInFreeSpaceVisibleInA1024By768Window) {
    struct Taken {
        const char* what;
        QRect rect;
    };
    // Places with a widget are read from it, the others are written out. The 2000 wide panel
    // rectangle runs far past a 1024 pixel window, so everything right of its left edge counts as
    // taken in those rows. The two-point QRect includes both corners: 176 to 331 is 156 wide, 485
    // to 512 is 28 high.
    std::vector<Taken> taken{
        {"the field and its lines", QRect(0, 0, 720, 417)},
        {"the length display", form->PituusLabel->geometry()},
        {"the findings panel", QRect(FindingsPanel::Left, FindingsPanel::Top, 2000, FindingsPanel::Bottom)},
        {"the undo hint", form->undoHint()->geometry()},
        {"the redo hint", form->redoHint()->geometry()},
        {"the button for fields to come", QRect(QPoint(176, 485), QPoint(331, 512))},
        // The design's three sound players are never shown, but their places stay theirs.
        {"OmenaAani", QRect(32, 499, 113, 30)},
        {"AmpumisAani", QRect(144, 499, 113, 30)},
        {"KuolemanAani", QRect(256, 499, 113, 30)},
    };
    for (QWidget* control : form->editorControls()) taken.push_back({"an editor control", control->geometry()});
    for (const Taken& t : taken)
        EXPECT_FALSE(lineRect().intersects(t.rect)) << t.what << " at " << t.rect.x() << ", " << t.rect.y() << " "
                                                    << t.rect.width() << " x " << t.rect.height();
    // A maximized 1024 x 768 window keeps a title bar and a panel's worth of room.
    EXPECT_LE(lineRect().right(), 1023 - 8);
    // QRect::bottom is the last row inside, so the line may reach down to row 708.
    EXPECT_LE(lineRect().bottom(), 768 - 60);
}

TEST_F(FirstStepsTest, TakesNoFocusAndNoPress) {
    EXPECT_EQ(line()->focusPolicy(), Qt::NoFocus);
    const QPoint centre = lineRect().center();
    // childAt passes over widgets that are transparent to the mouse, so a null result fits a label
    // that is visible there.
    EXPECT_EQ(form->clientArea()->childAt(centre), nullptr) << "a press there lands on the window's surface";
    const std::size_t objects = form->game().field().size();
    clickOn(line());
    EXPECT_EQ(focused(), form->Button1) << "focus on " << focusName();
    EXPECT_EQ(form->game().field().size(), objects);
}

TEST_F(FirstStepsTest, ChangesNoPixelOutsideItself) {
    const QImage with = clientImage();
    line()->hide();
    const QImage without = clientImage();
    ASSERT_EQ(with.size(), without.size());
    int inside = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            // Equal pixels are skipped, so only a changed one has to lie inside the line's
            // rectangle.
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ASSERT_TRUE(lineRect().contains(x, y)) << "pixel " << x << ", " << y << " changed";
            ++inside;
        }
    // Guards against an empty comparison: a line that drew nothing would change no pixel and pass
    // the loop above.
    EXPECT_GT(inside, 100) << "the text itself is drawn";
}

TEST_F(FirstStepsTest, HidesDuringPlayAndComesBackWithTheEditor) {
    dieAtTheFirstTick();
    ModalScript boxes(form.get());
    // Both flags start at the value the test rejects, so an answer that never ran fails it.
    bool shownAtTheQuestion = true;
    bool shownAtTheLoadDialog = false;
    boxes
        .then([&](QWidget* box) {
            // Read before the answer is given, because the answer closes the box and the program
            // moves on.
            shownAtTheQuestion = line()->isVisible();
            answer::click(QMessageBox::Retry)(box);
        })
        .then([&](QWidget* dialog) {
            shownAtTheLoadDialog = line()->isVisible();
            answer::cancelDialog()(dialog);
        });
    startPlay(19, 250);
    EXPECT_FALSE(line()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    EXPECT_FALSE(shownAtTheQuestion) << "a game that is over is no editor yet";
    EXPECT_TRUE(shownAtTheLoadDialog) << "back with the editor before the load dialog";
    EXPECT_TRUE(line()->isVisible());
}

}  // namespace
}  // namespace kiemurala::widgets
