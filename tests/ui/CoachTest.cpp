// The coach in play: a line under the length display says whether the game
// can still be won, and V while paused draws the next part of a winning route,
// which a player who follows it wins by.
#include <QLabel>

#include "WindowTestSupport.h"
#include "solve/Route.h"
#include "ui/CoachFace.h"
#include "ui/GameClock.h"
#include "ui/PauseFace.h"
#include "ui/RecordsFace.h"

namespace kiemurala::widgets {
namespace {

const std::vector<std::string> OpenApples{
    "..................................",
    ".SSH.....O.........O.........O....",
    "..........................O.......",
};
// A corridor of blocks that ends in a block: no way out.
const std::vector<std::string> DeadEnd{
    "PPPPPPPPPP",
    ".SSH.O.P..",
    "PPPPPPPPPP",
};

class CoachTest : public WindowTest {
protected:
    CoachFace* coach() const { return form->coach(); }
    QString line() const { return coach()->line()->isVisible() ? coach()->line()->text() : QString(); }
};

TEST_F(CoachTest, TheLineSaysWhetherTheGameCanStillBeWon) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t winLength;
        QString says;
    };
    const std::vector<Case> cases{
        {"open field", OpenApples, 7, QStringLiteral("Voitettavissa")},
        {"dead end", DeadEnd, 19, QStringLiteral("Ei enää voitettavissa")},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::exchange(first, false)) {
            form.reset();
            openWindow();
        }
        ModalScript boxes(form.get());
        boxes.then(answer::click(QMessageBox::Cancel));
        openSmallField(c.rows, c.winLength, 200);
        EXPECT_EQ(line(), QString()) << "nothing in editor mode";
        startPlay(c.winLength, 200);
        EXPECT_EQ(line(), QString()) << "undecided before the first tick";
        // Within a second of the first tick.
        ASSERT_TRUE(waitUntil([&] { return line() == c.says; }, 1200)) << line().toStdString();
        EXPECT_EQ(coach()->line()->pos(), QPoint(CoachFace::LineLeft, CoachFace::LineTop));
        EXPECT_GT(coach()->line()->y(), form->PituusLabel->geometry().bottom());
        EXPECT_EQ(form->records()->playLine()->x(), coach()->line()->x());
        if (c.says == QStringLiteral("Ei enää voitettavissa")) {
            // The game ends at the block: the line goes with it, and so does the search.
            ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
            EXPECT_FALSE(coach()->line()->isVisible());
            EXPECT_FALSE(coach()->searching());
        }
        EXPECT_TRUE(coach()->runner().waitForRuns(std::chrono::milliseconds(5000)));
    }
}

TEST_F(CoachTest, AHintWhilePausedIsARouteThatWinsWhenFollowed) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Cancel));
    openSmallField(OpenApples, 7, 200);
    startPlay(7, 200);
    std::int64_t ticks = 0;
    QObject::connect(form->clock()->movementTimer(), &QTimer::timeout, form.get(), [&] { ++ticks; });
    ASSERT_TRUE(waitUntil([&] { return ticks >= 2; }, 3000));
    // Somewhere within an interval.
    QTest::qWait(70);
    press(Qt::Key_P);
    ASSERT_TRUE(form->pause()->paused());
    EXPECT_FALSE(coach()->trail()->isVisible());
    press(Qt::Key_V);
    ASSERT_TRUE(waitUntil([&] { return coach()->trail()->isVisible(); }, 5000)) << line().toStdString();
    EXPECT_TRUE(form->pause()->paused()) << "V keeps the pause";
    EXPECT_EQ(line(), QStringLiteral("Vihje: seuraa merkkejä."));
    const Route route = coach()->hintRoute();
    ASSERT_FALSE(coach()->trail()->cells().empty());
    EXPECT_LE(coach()->trail()->cells().size(), static_cast<std::size_t>(CoachFace::TrailTicks));
    const QImage withTrail = form->clientArea()->grab().toImage();
    const Point first = coach()->trail()->cells().front();
    EXPECT_NE(colourAt(withTrail, first.x + 5, first.y + 5), eightBit(form->clientArea()->background()))
        << "a mark on the next cell";

    // Going on: the trail goes, and the route's keys are typed right after their ticks.
    const std::int64_t resumedAt = ticks;
    auto typeAfter = [&](std::int64_t tick) {
        for (const RouteStep& step : route.steps)
            if (step.tick == tick)
                for (const char key : step.keys) form->FormKeyPress(key);
    };
    QObject::connect(form->clock()->movementTimer(), &QTimer::timeout, form.get(), [&] {
        if (form->movementTimerRunning()) typeAfter(ticks - resumedAt);
    });
    press(Qt::Key_P);
    EXPECT_FALSE(coach()->trail()->isVisible());
    typeAfter(0);
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 30000));
    ASSERT_GE(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, QStringLiteral("Hienoa! Voitit!"));
}

// The pace benchmark's switch: with KIEMURALA_NO_COACH in the environment the
// game is played as without a coach, no search, no line and no hint.
TEST_F(CoachTest, StaysOutOfPlayWhenTheEnvironmentSaysSo) {
    qputenv("KIEMURALA_NO_COACH", "1");
    form.reset();
    openWindow();
    qunsetenv("KIEMURALA_NO_COACH");
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Cancel));
    openSmallField(OpenApples, 7, 200);
    startPlay(7, 200);
    std::int64_t ticks = 0;
    QObject::connect(form->clock()->movementTimer(), &QTimer::timeout, form.get(), [&] {
        ++ticks;
        EXPECT_FALSE(coach()->searching());
    });
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }, 3000));
    EXPECT_EQ(line(), QString());
    EXPECT_EQ(coach()->runner().runsAlive(), 0u);
    press(Qt::Key_P);
    ASSERT_TRUE(form->pause()->paused());
    press(Qt::Key_V);
    QTest::qWait(300);
    EXPECT_FALSE(coach()->trail()->isVisible());
    EXPECT_EQ(line(), QString());
    EXPECT_EQ(coach()->runner().runsAlive(), 0u);
}

}  // namespace
}  // namespace kiemurala::widgets
