// Painting by dragging, Ctrl+Z and Ctrl+Y, and their hints, on the window.
#include "WindowTestSupport.h"
#include "model/Kind.h"

namespace kiemurala::widgets {
namespace {

// The 66 by 40 cells of 10 pixels, without the surface around them. Pictures are compared within
// it because the hints below the field come and go with undo and redo.
const QRect FieldCells(10, 10, 660, 400);

class EditorHistoryTest : public WindowTest {
protected:
    // The tests give points on the client area, but the mouse events go to the window's handle and
    // need the window's coordinates.
    QPoint inWindow(QPoint onField) const { return form->clientArea()->mapTo(form.get(), onField); }

    void pressAt(QPoint point) { QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, inWindow(point)); }
    void moveTo(QPoint point) { QTest::mouseMove(form->windowHandle(), inWindow(point)); }
    void releaseAt(QPoint point) { QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, inWindow(point)); }

    // Needs at least one point. The mouse jumps from point to point with no moves between, so
    // filling the cells on the way is left to the editor.
    void stroke(const std::vector<QPoint>& points) {
        pressAt(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i]);
        releaseAt(points.back());
    }

    // Gives the top left corners in the field's own order, so comparing two results also compares
    // the order of the objects.
    std::vector<Point> cellsOf(std::int32_t kind) const {
        std::vector<Point> cells;
        form->game().field().forEach([&](const ObjectView& object) {
            if (object.Tag == kind) cells.push_back({object.Left, object.Top});
        });
        return cells;
    }

    static QImage fieldPart(const QImage& image) { return image.copy(FieldCells); }
};

TEST_F(EditorHistoryTest, AStrokeFillsALineOfCellsWithoutGapsAndIsUndoneAsOneStep) {
    clickOn(form->TiiliNappi);
    const QImage before = clientImage();
    // Two fast moves: far apart, as a quick hand gives them.
    stroke({{105, 305}, {405, 335}, {405, 395}});
    const std::vector<Point> bricks = cellsOf(Kind::Brick);
    // Every column from 100 to 400 on the slope, then every row down to 390.
    std::vector<Point> expected;
    // Leaves out the starting field's bricks, which lie above or to the left of the stroke. One
    // inside this area would upset the count below.
    for (const Point cell : bricks)
        if (cell.y >= 300 && cell.x >= 100) expected.push_back(cell);
    // The first move covers the columns 100, 110, ... 400, which is 31 cells, and ends in row 330.
    // The second adds the rows 340 to 390, 6 more.
    ASSERT_EQ(expected.size(), 31u + 6u);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const Point a = expected[i - 1], b = expected[i];
        // A step of 10 both across and down is allowed, as the slope drops three rows on its way;
        // cells touching at a corner count as joined.
        EXPECT_LE(std::abs(a.x - b.x), 10) << "a gap after " << a.x << ", " << a.y;
        EXPECT_LE(std::abs(a.y - b.y), 10) << "a gap after " << a.x << ", " << a.y;
        EXPECT_FALSE(a == b);
    }
    EXPECT_EQ(expected.front(), (Point{100, 300}));
    EXPECT_EQ(expected.back(), (Point{400, 390}));
    // They are drawn.
    const QImage painted = clientImage();
    EXPECT_NE(colourAt(painted, 401, 391), colourAt(before, 401, 391));

    EXPECT_TRUE(form->undoHint()->isVisible());
    EXPECT_EQ(form->undoHint()->text(), QStringLiteral("Kumoa: Ctrl+Z"));
    press(Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z takes away all 37 bricks, so the whole stroke is a single step.
    EXPECT_EQ(cellsOf(Kind::Brick).size(), bricks.size() - expected.size());
    EXPECT_EQ(fieldPart(clientImage()), fieldPart(before));
    EXPECT_FALSE(form->undoHint()->isVisible());
    EXPECT_TRUE(form->redoHint()->isVisible());
    EXPECT_EQ(form->redoHint()->text(), QStringLiteral("Tee uudelleen: Ctrl+Y"));

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cellsOf(Kind::Brick), bricks);
    EXPECT_EQ(fieldPart(clientImage()), fieldPart(painted));
    press(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cellsOf(Kind::Brick), bricks);
    // Nothing reached the game as a key.
    EXPECT_EQ(form->game().state().Suunta, "oikealle");
    EXPECT_TRUE(form->game().state().VoiKaantya);
}

TEST_F(EditorHistoryTest, AStrokeWithoutAPaletteButtonPlacesOnlyThePressesObject) {
    const std::size_t objects = form->game().field().size();
    stroke({{505, 305}, {605, 305}});
    EXPECT_EQ(form->game().field().size(), objects + 1);
    // The press leaves one object of kind None in its cell, and the 100 pixels of dragging after
    // it add nothing.
    EXPECT_EQ(cellsOf(Kind::None), (std::vector<Point>{{500, 300}}));
}

TEST_F(EditorHistoryTest, APressOnAnObjectOrBesideTheFieldStartsNoStroke) {
    clickOn(form->OmenaNappi);
    const std::size_t objects = form->game().field().size();
    // A block of the starting field, then the bare surface below the field.
    stroke({{135, 85}, {335, 85}});
    // Both strokes go on over the field after a press that places nothing, so it is the press that
    // decides whether moves paint.
    stroke({{600, 415}, {600, 300}, {300, 300}});
    EXPECT_EQ(form->game().field().size(), objects);
    EXPECT_FALSE(form->undoHint()->isVisible());
}

TEST_F(EditorHistoryTest, NothingIsPaintedOrUndoneDuringPlay) {
    clickOn(form->KarkkiNappi);
    // Gives the history a step. Without one, Ctrl+Z during play would have nothing to undo and the
    // test would prove nothing.
    stroke({{505, 305}, {525, 305}});
    const std::size_t objects = form->game().field().size();
    startPlay();
    EXPECT_FALSE(form->undoHint()->isVisible());
    // Inside the field the border takes the press; beside it a press reaches the window but places nothing.
    stroke({{505, 355}, {605, 355}});
    stroke({{700, 450}, {300, 300}, {300, 200}});
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->game().field().size(), objects);
    EXPECT_TRUE(form->game().state().VoiKaantya) << "no key reached the game";
}

TEST_F(EditorHistoryTest, InASpinBoxCtrlZIsTheSpinBoxsOwn) {
    clickOn(form->UkkoNappi);
    const auto startingMen = cellsOf(Kind::Man);
    // Covers the cells 500, 510, 520 and 530: four men in one step.
    stroke({{505, 305}, {535, 305}});
    const auto men = cellsOf(Kind::Man);
    ASSERT_EQ(men.size(), startingMen.size() + 4);
    form->SpinEdit1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit1); }, 2000));
    // Puts the cursor behind "19", so that the typed 5 makes "195" and the spin box has an edit of
    // its own to undo.
    press(Qt::Key_End);
    press(Qt::Key_5);
    ASSERT_EQ(form->SpinEdit1->text(), QStringLiteral("195"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("19"));
    // Had the field taken the key, the four men would be gone.
    EXPECT_EQ(cellsOf(Kind::Man), men);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cellsOf(Kind::Man), men);
    // With a button holding the focus it is the field's again, and the access keys still work.
    form->Button1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Z, Qt::ControlModifier);
    // The stroke's step has waited unchanged while the spin box used the same keys.
    EXPECT_EQ(cellsOf(Kind::Man), startingMen);
    ModalScript boxes(form.get());
    boxes.then(answer::cancelDialog());
    press(Qt::Key_L);
    EXPECT_TRUE(boxes.finished()) << "L opened the load dialog";
    EXPECT_EQ(cellsOf(Kind::Man), startingMen);
}

TEST_F(EditorHistoryTest, UndoingALoadGivesBackTheObjectsAndTheSpinBoxesTextsAsTheyWere) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one.kmu"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int line = 0; line < 2640; ++line) file.write(line == 0 ? "8\r\n" : "\r\n");
    file.write("25\r\n150\r\n");
    file.close();
    // Neither text is what the spin box would write for a number: "0019" has the value 19 and
    // "abc" has none. Undo must therefore keep the texts, as bringing back values would lose both.
    form->SpinEdit1->setText(QStringLiteral("0019"));
    form->SpinEdit2->setText(QStringLiteral("abc"));
    const QImage before = clientImage();
    const std::size_t objects = form->game().field().size();

    ModalScript boxes(form.get());
    boxes.then([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (dialog == nullptr) return answer::closeInstead(box, "the open dialog");
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    form->Button4->click();
    ASSERT_TRUE(boxes.finished());
    reactivate();
    // The worm's three segments stay through a load, and the file adds the one object in its first
    // cell.
    ASSERT_EQ(form->game().field().size(), 3u + 1u);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("25"));

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->game().field().size(), objects);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("0019"));
    EXPECT_EQ(form->SpinEdit2->text(), QStringLiteral("abc"));
    EXPECT_EQ(fieldPart(clientImage()), fieldPart(before));
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->game().field().size(), 3u + 1u);
    EXPECT_EQ(form->SpinEdit2->text(), QStringLiteral("150"));
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(EditorHistoryTest, TheHintsStayOutOfTheWayOfEveryControlAndTheField) {
    for (QLabel* hint : {form->undoHint(), form->redoHint()}) {
        // Hidden at the start, with nothing to undo or redo, but the hints already have their
        // places, so the geometry can be checked.
        EXPECT_TRUE(hint->isHidden());
        EXPECT_EQ(hint->focusPolicy(), Qt::NoFocus);
        for (QWidget* control : form->editorControls()) EXPECT_NE(control, hint);
        const QRect area = hint->geometry();
        EXPECT_GE(area.left(), 560);
        EXPECT_GE(area.top(), 415);
        // The rectangle reaches down to y = 416, so a hint that begins left of x = 722 must start
        // at 417 or lower, which is stricter than the 415 above.
        EXPECT_FALSE(area.intersects(QRect(10, 8, 712, 409))) << "the field and its lines";
        for (QWidget* control : form->editorControls())
            EXPECT_FALSE(area.intersects(control->geometry())) << control->metaObject()->className();
        EXPECT_FALSE(area.intersects(form->PituusLabel->geometry()));
        EXPECT_LE(area.right(), 748);
    }
    // After one of several steps is undone there is something both to undo and to redo, so the two
    // need separate places.
    EXPECT_FALSE(form->undoHint()->geometry().intersects(form->redoHint()->geometry()));
}

TEST_F(EditorHistoryTest, AGameIsUndoneToTheFieldAsItWasWhenPlayStarted) {
    // An apple in the worm's way, eaten at the second tick.
    clickOn(form->OmenaNappi);
    // Pressing and releasing on the same spot places a single apple, the fifteenth, as one step.
    stroke({{65, 25}, {65, 25}});
    const QImage beforePlay = clientImage();
    const std::size_t objects = form->game().field().size();

    ModalScript boxes(form.get());
    // Retry answers the box that ends the game, and the dialog after it is cancelled, so the field
    // stays as the game left it.
    boxes.then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
    startPlay(19, 1);
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000));
    reactivate();
    EXPECT_EQ(count(Kind::Apple), 14u) << "eaten";
    EXPECT_TRUE(form->undoHint()->isVisible());

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(count(Kind::Apple), 15u);
    EXPECT_EQ(form->game().field().size(), objects);
    // The picture covers the worm too, so undo has to bring it back to where it started as well as
    // restore the apple.
    EXPECT_EQ(fieldPart(clientImage()), fieldPart(beforePlay));
    // And the apple's own step comes next.
    press(Qt::Key_Z, Qt::ControlModifier);
    // Again 14, but for another reason than after the game: there the apple was eaten, here its
    // placing is undone. The 15 in between tells the two steps apart.
    EXPECT_EQ(count(Kind::Apple), 14u);
    EXPECT_FALSE(form->undoHint()->isVisible());
    EXPECT_TRUE(boxes.unexpected().empty());
}

}  // namespace
}  // namespace kiemurala::widgets
