// The solver in the editor: after a pause in editing, the findings panel's
// first line gives the solver's answer for the field as it stands; a change
// cancels the search under way, and an answer for a field that has changed
// since is dropped.

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "support/SmallFields.h"
#include "ui/DemoFace.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsText.h"
#include "ui/SolverFace.h"

namespace kiemurala::widgets {
namespace {

// Apples in reach: won in a few ticks.
const std::vector<std::string> Apples{"", ".SSH..O..O", "", "......O"};

class SolverFaceTest : public WindowTest {
protected:
    SolverFace* solver() const { return form->solver(); }
    QStringList topLines() const { return form->findingsPanel()->sectionLines(FindingsPanel::Section::Top); }

    // Loads a field as the load command does, from a file of the test's own.
    void load(const std::vector<std::string>& rows, std::int32_t winLength, std::int32_t interval) {
        openSmallField(rows, winLength, interval);
        ASSERT_EQ(form->SpinEdit1->value(), winLength);
        ASSERT_EQ(form->SpinEdit2->value(), interval);
    }

    const SolveResult* awaitAnswer() {
        waitUntil([&] { return solver()->answer() != nullptr; }, 30000);
        return solver()->answer();
    }
};

TEST_F(SolverFaceTest, TheFirstLineFollowsTheFieldAndItsSettings) {
    load(Apples, 6, 200);
    // At once, and until the answer comes: the solver is working.
    EXPECT_TRUE(solver()->working());
    EXPECT_EQ(topLines(), QStringList{SolverFace::workingLine()});

    const SolveResult* won = awaitAnswer();
    ASSERT_NE(won, nullptr);
    ASSERT_EQ(won->verdict, SolveVerdict::Won) << won->reason;
    EXPECT_FALSE(solver()->working());
    ASSERT_EQ(topLines().size(), 1);
    const QString line = topLines().front();
    EXPECT_EQ(line, solver()->line());
    EXPECT_TRUE(line.startsWith(qs("Ratkaisija löysi voittavan reitin: ") + recordsText::ticks(won->ticks)))
        << line.toStdString();
    EXPECT_TRUE(line.contains(recordsText::duration(won->ticks * 200))) << line.toStdString();
    // So small a field is searched through: the route is the shortest there is.
    EXPECT_TRUE(won->shortest);
    EXPECT_TRUE(line.endsWith(qs(", lyhin mahdollinen. Katso se: Ctrl+R"))) << line.toStdString();
    // The check's verdict stays below it, a line of its own.
    ASSERT_FALSE(form->findingsPanel()->lines().isEmpty());
    EXPECT_FALSE(form->findingsPanel()->lines().contains(line));

    // A win length the field cannot give.
    form->SpinEdit1->setValue(40);
    EXPECT_EQ(topLines(), QStringList{SolverFace::workingLine()});
    const SolveResult* cannot = awaitAnswer();
    ASSERT_NE(cannot, nullptr);
    EXPECT_EQ(cannot->verdict, SolveVerdict::CannotBeWon);
    EXPECT_TRUE(topLines().front().startsWith(qs("Ratkaisija: kenttää ei voi voittaa. ")))
        << topLines().front().toStdString();
    EXPECT_TRUE(topLines().front().endsWith(qs(cannot->reason))) << topLines().front().toStdString();

    // An edit of the field itself: a click with the apple button down.
    form->SpinEdit1->setValue(6);
    ASSERT_NE(awaitAnswer(), nullptr);
    const std::string before = FieldFile::write(form->game().field(), 6, 200);
    clickOn(form->OmenaNappi);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      form->clientArea()->mapTo(form.get(), QPoint(305, 305)));
    ASSERT_NE(FieldFile::write(form->game().field(), 6, 200), before);
    EXPECT_EQ(topLines(), QStringList{SolverFace::workingLine()});
    ASSERT_NE(awaitAnswer(), nullptr);
    EXPECT_EQ(solver()->answer()->verdict, SolveVerdict::Won);
}

TEST_F(SolverFaceTest, AChangeCancelsTheSearchUnderWayWithoutWaitingForIt) {
    SolveOptions slow;
    slow.timeLimit = std::chrono::minutes(5);
    solver()->setOptions(slow);
    solver()->setPause(0);
    // No route wins, and its search would take minutes.
    const testing::LetterField field = testing::candyOutOfReach();
    load(field.rows, field.winLength, 200);
    ASSERT_TRUE(waitUntil([&] { return solver()->runner().waiting(); }));
    // The search under way would take minutes; no new one starts for a while.
    solver()->setPause(60000);

    form->SpinEdit2->setValue(210);
    EXPECT_FALSE(solver()->runner().waiting());
    EXPECT_TRUE(solver()->working());
    EXPECT_EQ(topLines(), QStringList{SolverFace::workingLine()});
    // Told to stop, the forgotten run ends soon by itself.
    EXPECT_TRUE(solver()->runner().waitForRuns(std::chrono::milliseconds(2000)));
    EXPECT_EQ(solver()->answer(), nullptr);
}

TEST_F(SolverFaceTest, AnAnswerForAFieldThatHasChangedSinceIsDropped) {
    solver()->setPause(0);
    load(Apples, 6, 200);
    ASSERT_TRUE(waitUntil([&] { return solver()->runner().waiting(); }));
    // The answer for 6 is ready on the runner's side, not yet taken, when the field changes.
    ASSERT_TRUE(solver()->runner().waitForRuns(std::chrono::milliseconds(30000)));
    solver()->setPause(60000);
    form->SpinEdit1->setValue(7);
    QTest::qWait(5 * SolverFace::PollMs);
    EXPECT_EQ(solver()->answer(), nullptr);
    EXPECT_EQ(topLines(), QStringList{SolverFace::workingLine()});

    // The field as it stands is searched next, and its answer shown.
    solver()->setPause(0);
    form->SpinEdit1->setValue(8);
    const SolveResult* seven = awaitAnswer();
    ASSERT_NE(seven, nullptr);
    EXPECT_NE(topLines().front(), SolverFace::workingLine());
}

TEST_F(SolverFaceTest, TheLineSaysWhetherNoShorterRouteWins) {
    SolveResult won;
    won.verdict = SolveVerdict::Won;
    won.ticks = 57;
    const QString length = qs("Ratkaisija löysi voittavan reitin: ") + recordsText::ticks(57) + qs(" eli ") +
                           recordsText::duration(57 * 200);
    for (const auto& [shortest, words] : {std::pair{true, "lyhin mahdollinen"}, std::pair{false, "lyhin löydetty"}}) {
        won.shortest = shortest;
        EXPECT_EQ(SolverFace::answerLine(won, 200), length + qs(", ") + qs(words) + qs(". Katso se: Ctrl+R"));
    }
}

TEST_F(SolverFaceTest, CtrlRWithoutARouteForTheFieldAsItStandsDoesNothing) {
    load(Apples, 40, 200);
    // While the solver works there is no route yet.
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(form->demo()->running());
    ASSERT_NE(awaitAnswer(), nullptr);
    ASSERT_EQ(solver()->answer()->verdict, SolveVerdict::CannotBeWon);
    EXPECT_FALSE(solver()->watch());
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(form->demo()->running());
    EXPECT_TRUE(editorControlsShown());
}

}  // namespace
}  // namespace kiemurala::widgets
