// Watching a route: Ctrl+R, or a click on the panel's first line, plays the
// route the solver found as a demonstration. It ends, won or stopped with
// Escape, with no box, and the editor is back exactly as it was; nothing else
// the player does reaches it, and nothing of it is recorded.
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sstream>

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "records/RecordsStore.h"
#include "support/SmallFields.h"
#include "ui/DemoFace.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsFace.h"
#include "ui/SolverFace.h"

namespace kiemurala::widgets {
namespace {

// Apples in reach of a few turns.
const std::vector<std::string> Apples{"", ".SSH..O..O", "", "......O"};

// The number of games in the records database, read through a connection of the test's own.
int recordedGames() {
    const QString path = RecordsStore::defaultPath();
    if (!QFileInfo::exists(path)) return 0;
    int games = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-test"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM games")) && query.next())
            games = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-test"));
    return games;
}

// Everything of the editor that a demonstration must leave as it was.
struct EditorState {
    std::string saved;    // the bytes a save writes
    std::string objects;  // every object, its id, kind, place and name, in order
    QString winLength, interval;
    std::size_t undo = 0, redo = 0;
    QString caption;
    QColor colour;
    friend bool operator==(const EditorState&, const EditorState&) = default;
};

class DemoFaceTest : public WindowTest {
protected:
    DemoFace* demo() const { return form->demo(); }

    void load(const std::vector<std::string>& rows, std::int32_t winLength, std::int32_t interval) {
        openSmallField(rows, winLength, interval);
        ASSERT_TRUE(waitUntil([&] { return form->solver()->answer() != nullptr; }, 30000));
        ASSERT_EQ(form->solver()->answer()->verdict, SolveVerdict::Won);
        demo()->setHold(50);
    }

    EditorState editorState() const {
        EditorState state;
        state.saved = FieldFile::write(form->game().field(), form->SpinEdit1->value(), form->SpinEdit2->value());
        std::ostringstream objects;
        form->game().field().forEach([&](const ObjectView& o) {
            objects << o.id << ' ' << o.Tag << ' ' << o.Left << ',' << o.Top << ' ' << o.Name << ' ' << o.Visible
                    << '\n';
        });
        state.objects = objects.str();
        state.winLength = form->SpinEdit1->text();
        state.interval = form->SpinEdit2->text();
        state.undo = form->editor().history().undoCount();
        state.redo = form->editor().history().redoCount();
        state.caption = form->windowTitle();
        state.colour = windowColour();
        return state;
    }

    Point demoHead() const {
        const Game* game = demo()->game();
        if (game == nullptr) return {-1, -1};
        const auto id = game->field().head();
        return id ? game->field().position(*id) : Point{-1, -1};
    }
};

TEST_F(DemoFaceTest, ADemonstrationReachesTheWinWithNoBoxAndLeavesTheEditorAsItWas) {
    load(Apples, 6, 40);
    // A step of history to keep: an apple placed, undone, so there is a redo too.
    clickOn(form->OmenaNappi);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      form->clientArea()->mapTo(form.get(), QPoint(305, 305)));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      form->clientArea()->mapTo(form.get(), QPoint(325, 305)));
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return form->solver()->answer() != nullptr; }, 30000));
    const SolveResult won = *form->solver()->answer();
    ASSERT_EQ(won.verdict, SolveVerdict::Won);
    const EditorState before = editorState();
    ASSERT_GT(before.undo, 0u);
    ASSERT_EQ(before.redo, 1u);
    const int gamesBefore = recordedGames();
    const QImage editorLook = clientImage();
    ModalScript boxes(form.get());

    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(demo()->running());
    EXPECT_EQ(form->windowTitle(), DemoFace::caption());
    EXPECT_EQ(form->windowTitle(), qs("Kiemurala – esittely. Lopeta painamalla Esc."));
    EXPECT_TRUE(editorControlsHidden());
    EXPECT_TRUE(form->borderShown());
    // The field shown is the demonstration's, and its worm moves across it.
    EXPECT_EQ(&form->clientArea()->shownField(), &demo()->game()->field());
    const Point start = demoHead();
    ASSERT_TRUE(waitUntil([&] { return demo()->ticks() >= 2; }));
    if (demo()->running()) {
        EXPECT_NE(demoHead(), start);
    }
    // Meanwhile the window's own field is untouched.
    EXPECT_EQ(FieldFile::write(form->game().field(), 6, 40), before.saved);

    ASSERT_TRUE(waitUntil([&] { return !demo()->running(); }, 20000));
    EXPECT_EQ(demo()->lastOutcome(), DemoFace::Outcome::Won);
    EXPECT_EQ(demo()->ticks(), won.ticks);
    EXPECT_TRUE(boxes.unexpected().empty()) << boxes.unexpected().front().title.toStdString();
    EXPECT_TRUE(editorControlsShown());
    EXPECT_FALSE(form->borderShown());
    EXPECT_EQ(&form->clientArea()->shownField(), &form->game().field());
    EXPECT_TRUE(editorState() == before);
    EXPECT_EQ(editorState().saved, before.saved);
    EXPECT_EQ(editorState().objects, before.objects);
    EXPECT_EQ(form->windowTitle(), before.caption);
    EXPECT_EQ(windowColour(), before.colour);
    EXPECT_EQ(clientImage(), editorLook);
    // The answer still holds: the field is the same.
    ASSERT_NE(form->solver()->answer(), nullptr);
    // Nothing of it is recorded.
    QTest::qWait(50);
    EXPECT_TRUE(form->records()->settled());
    EXPECT_EQ(recordedGames(), gamesBefore);
    // Redo still redoes the apple: the history is the one from before.
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(FieldFile::write(form->game().field(), 6, 40), before.saved);
}

TEST_F(DemoFaceTest, OtherKeysClicksAndDroppedFilesDoNothingDuringADemonstration) {
    load(Apples, 6, 60);
    const SolveResult won = *form->solver()->answer();
    clickOn(form->OmenaNappi);
    const EditorState before = editorState();
    ModalScript boxes(form.get());

    // A click on the panel's first line starts it.
    FindingsPanel* panel = form->findingsPanel();
    QPoint onLine;
    for (int y = 0; y < panel->height() && onLine.isNull(); ++y)
        if (panel->sectionLineAt(FindingsPanel::Section::Top, QPoint(5, y)) == 0) onLine = QPoint(5, y);
    ASSERT_FALSE(onLine.isNull());
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, panel->mapTo(form.get(), onLine));
    ASSERT_TRUE(demo()->running());

    // Steering, fire, pause, undo, the access key of "Valmis!", Ctrl+R again, and presses on the field.
    for (const Qt::Key key :
         {Qt::Key_2, Qt::Key_8, Qt::Key_4, Qt::Key_6, Qt::Key_5, Qt::Key_P, Qt::Key_Space, Qt::Key_Return})
        press(key);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_V, Qt::AltModifier);
    press(Qt::Key_R, Qt::ControlModifier);
    for (const QPoint point : {QPoint(305, 305), QPoint(45, 25), QPoint(75, 45)})
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          form->clientArea()->mapTo(form.get(), point));
    // A field file dropped on the window loads nothing.
    const QString path =
        writeTestFile(QStringLiteral("pudotettu.kmu"), testing::fieldBytes({"", ".SSH", "", "U"}, 25, 120));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent dropped(QPointF(form->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &dropped);
    QTest::qWait(20);
    EXPECT_TRUE(demo()->running());
    EXPECT_EQ(editorState().saved, before.saved);

    // The route was steered by itself alone: it wins at its own tick.
    ASSERT_TRUE(waitUntil([&] { return !demo()->running(); }, 20000));
    EXPECT_EQ(demo()->lastOutcome(), DemoFace::Outcome::Won);
    EXPECT_EQ(demo()->ticks(), won.ticks);
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_TRUE(editorState() == before);
    // The palette button is still down: a press on the field places again.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      form->clientArea()->mapTo(form.get(), QPoint(305, 305)));
    EXPECT_NE(editorState().saved, before.saved);
}

TEST_F(DemoFaceTest, EscapeEndsADemonstrationAtOnce) {
    load(Apples, 6, 1000);
    const EditorState before = editorState();
    ModalScript boxes(form.get());
    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(demo()->running());
    press(Qt::Key_Escape);
    EXPECT_FALSE(demo()->running());
    EXPECT_EQ(demo()->lastOutcome(), DemoFace::Outcome::Stopped);
    EXPECT_TRUE(editorControlsShown());
    EXPECT_TRUE(editorState() == before);
    QTest::qWait(50);
    EXPECT_TRUE(boxes.unexpected().empty());
    // Keys reach the editor again.
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(demo()->running());
    press(Qt::Key_Escape);
    EXPECT_FALSE(demo()->running());
}

TEST_F(DemoFaceTest, AnyRouteCanBePlayedAndOneThatRunsOutEndsWithoutABox) {
    // A route that never turns: the worm runs into the border, and the editor comes back.
    const std::string bytes = testing::fieldBytes(Apples, 6, 20);
    demo()->setHold(10);
    ModalScript boxes(form.get());
    const EditorState before = editorState();
    ASSERT_TRUE(demo()->play(bytes, Route{}));
    ASSERT_TRUE(waitUntil([&] { return !demo()->running(); }, 20000));
    EXPECT_EQ(demo()->lastOutcome(), DemoFace::Outcome::Died);
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_TRUE(editorState() == before);
    // Bytes that are no field start nothing.
    EXPECT_FALSE(demo()->play("no field", Route{}));
    EXPECT_FALSE(demo()->running());
}

}  // namespace
}  // namespace kiemurala::widgets
