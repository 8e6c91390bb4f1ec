// The field check beside the field in editor mode: where it lies, that it
// never takes the focus, that it follows every change of the field and the
// settings and runs at no other time, and that pointing at a finding outlines
// its cells.
#include <QLineEdit>

#include "WindowTestSupport.h"
#include "editor/FieldCheck.h"
#include "model/Kind.h"
#include "model/StartingField.h"
#include "ui/FindingsFeed.h"
#include "ui/FindingsPanel.h"

namespace kiemurala::widgets {
namespace {

const QString StartingVerdict = QStringLiteral("Kentän voi voittaa: mato voi kasvaa pituuteen 45.");

class FindingsPanelTest : public WindowTest {
protected:
    FindingsPanel* panel() const { return form->findingsPanel(); }
    QString firstLine() const { return panel()->lines().value(0); }

    // Types a text into a spin box, as the player would.
    void typeInto(SpinEdit* spin, const QString& text) {
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Where on the panel a finding's line lies, in the client area.
    QPoint onFinding(int finding) const {
        for (int y = 0; y < panel()->height(); ++y)
            if (panel()->findingAt(QPoint(2, y)) == finding)
                return panel()->mapTo(form->clientArea(), QPoint(2, y + 2));
        return {-1, -1};
    }

    void hover(QPoint inClientArea) {
        QTest::mouseMove(form->windowHandle(), form->clientArea()->mapTo(form.get(), inClientArea));
        QApplication::processEvents();
    }
};

TEST_F(FindingsPanelTest, LiesRightOfTheFieldUnderTheLengthDisplayAndCoversNothing) {
    for (const QSize size : {QSize(749, 537), QSize(1024, 700), QSize(1600, 900)}) {
        form->showNormal();
        form->resize(size);
        ASSERT_TRUE(waitUntil([&] { return form->clientArea()->width() >= size.width(); }, 2000));
        QApplication::processEvents();
        const QRect area = panel()->geometry();
        EXPECT_EQ(area.topLeft(), QPoint(682, 60)) << size.width();
        EXPECT_LE(area.bottom(), 409) << size.width();
        EXPECT_LE(area.right(), form->clientArea()->width() - 1) << size.width();
        EXPECT_GT(area.width(), 0);
        EXPECT_FALSE(area.intersects(QRect(10, 10, 660, 400))) << "the field";
        EXPECT_FALSE(area.intersects(form->PituusLabel->geometry())) << "the length display";
        for (QWidget* control : form->editorControls())
            EXPECT_FALSE(area.intersects(control->geometry())) << nameOf(control);
    }
}

TEST_F(FindingsPanelTest, NeverTakesTheFocus) {
    EXPECT_EQ(panel()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel()->outline()->focusPolicy(), Qt::NoFocus);
    clickOn(panel());
    EXPECT_EQ(focused(), form->Button1) << focusName();
    // Tab goes round the controls as before.
    for (int i = 0; i < 10; ++i) {
        press(Qt::Key_Tab);
        EXPECT_NE(focused(), panel());
    }
}

TEST_F(FindingsPanelTest, AtStartSaysTheStartingFieldCanBeWonAndHowLongTheWormCanGrow) {
    EXPECT_TRUE(panel()->isVisible());
    const QStringList lines = panel()->lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], StartingVerdict);
    EXPECT_EQ(lines[1], QString::fromUtf8("Varoitus: Ruokaa vain tiilien takana (ammu tie auki): 4"));
    EXPECT_EQ(lines[2], QString::fromUtf8("Varoitus: Ukkoja vain tiilien takana (ammu tie auki): 3"));
}

TEST_F(FindingsPanelTest, FollowsPlacingAndTheSettingsAsTheyAreTyped) {
    form->OmenaNappi->click();
    form->FormMouseDown(605, 305);
    EXPECT_EQ(firstLine(), QStringLiteral("Kentän voi voittaa: mato voi kasvaa pituuteen 46."));

    typeInto(form->SpinEdit1, QStringLiteral("47"));
    EXPECT_EQ(firstLine(), QString::fromUtf8("KENTTÄÄ EI VOI VOITTAA"));
    EXPECT_EQ(
        panel()->lines().value(1),
        QString::fromUtf8("Ei voi voittaa: Voittoon tarvitaan pituus 47, mutta mato voi kasvaa vain pituuteen 46."));
    typeInto(form->SpinEdit1, QStringLiteral("46"));
    EXPECT_EQ(firstLine(), QStringLiteral("Kentän voi voittaa: mato voi kasvaa pituuteen 46."));

    typeInto(form->SpinEdit2, QStringLiteral("nopea"));
    EXPECT_EQ(firstLine(), QString::fromUtf8("KENTTÄÄ EI VOI VOITTAA"));
    EXPECT_TRUE(panel()->lines().value(1).startsWith(QString::fromUtf8("Ei voi voittaa: Madon nopeus \"nopea\"")));
    form->SpinEdit2->setValue(150);
    EXPECT_EQ(firstLine(), QStringLiteral("Kentän voi voittaa: mato voi kasvaa pituuteen 46."));
}

TEST_F(FindingsPanelTest, FollowsClearingAndLoading) {
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Yes));
    form->Button2->click();
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(firstLine(), QString::fromUtf8("KENTTÄÄ EI VOI VOITTAA"));
    EXPECT_EQ(panel()->result().mostGrowth, 0);

    const QString sample = QStringLiteral(KIEMURALA_TEST_ASSETS "/tallennukset/01-ensiaskel.kmu");
    boxes.then([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(sample);
        static_cast<QDialog*>(dialog)->accept();
    });
    form->Button4->click();
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(panel()->result().canBeWon());
    EXPECT_EQ(firstLine(), QString::fromStdString(verdictText(panel()->result())));
    EXPECT_EQ(panel()->result(), checkField(form->game().field(), "oikealle", "12", "250"));
}

TEST_F(FindingsPanelTest, RunsTheCheckOnlyWhenWhatItReadsMayHaveChanged) {
    form->TuliPalloTimer->stop();  // its ticks come one by one here
    FindingsFeed* feed = form->clientArea()->findChild<FindingsFeed*>();
    ASSERT_NE(feed, nullptr);
    Field& field = form->game().field();
    std::size_t checks = feed->checksRun();
    auto expectChecks = [&](std::size_t more, const char* after) {
        EXPECT_EQ(feed->checksRun(), checks + more) << after;
        checks = feed->checksRun();
        EXPECT_EQ(panel()->result(),
                  checkField(field, form->game().state().Suunta, form->SpinEdit1->text().toStdString(),
                             form->SpinEdit2->text().toStdString()))
            << after;
    };
    form->TiiliNappi->click();
    form->FormMouseDown(305, 155);
    expectChecks(1, "a brick placed");
    for (int tick = 0; tick < 3; ++tick) form->TuliPalloTimerTimer();
    expectChecks(0, "fireball ticks with no fireball");

    // A fireball flying down onto the brick, as the fire key leaves one.
    const ObjectId ball = field.create();
    field.setPicture(ball, form->game().loadSprite(Sprite::Fireball));
    field.setAutoSize(ball);
    field.setTag(ball, Kind::Fireball);
    field.setHelpKeyword(ball, "alas");
    field.setPosition(ball, {300, 100});
    for (int tick = 0; tick < 4; ++tick) form->TuliPalloTimerTimer();
    expectChecks(0, "a fireball flying");
    form->TuliPalloTimerTimer();
    EXPECT_EQ(field.tag(ball), Kind::SpentFireball);
    expectChecks(1, "the brick shattered");
    form->TuliPalloTimerTimer();
    expectChecks(0, "the explosion cleared");

    typeInto(form->SpinEdit2, QStringLiteral("150"));
    EXPECT_GE(feed->checksRun(), checks + 1) << "a setting typed";
    checks = feed->checksRun();
    form->TuliPalloTimerTimer();
    expectChecks(0, "a fireball tick after typing");
    form->game().state().Suunta = "alas";
    form->TuliPalloTimerTimer();
    expectChecks(1, "another heading");
}

TEST_F(FindingsPanelTest, IsHiddenInPlayAndBackAfterTheGame) {
    ModalScript boxes(form.get());
    bool shownDuringPlay = true;
    boxes
        .then([&](QWidget* box) {
            shownDuringPlay = panel()->isVisible();
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Retry))
        .then(answer::cancelDialog());
    // A win length of 3 wins at the first tick.
    startPlay(3, 1);
    EXPECT_FALSE(panel()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000));
    EXPECT_FALSE(shownDuringPlay);
    EXPECT_TRUE(panel()->isVisible());
    // The field as the game left it, with the settings the game was started with.
    EXPECT_EQ(panel()->result(), checkField(form->game().field(), "oikealle", "3", "1"));
    EXPECT_EQ(panel()->lines().value(1), QString::fromUtf8("Varoitus: Voittoon tarvittava pituus on 3: peli voitetaan "
                                                           "heti ensimmäisellä askeleella."));
}

TEST_F(FindingsPanelTest, PointingAtAFindingOutlinesItsCellsAndNothingElseChangesAPixel) {
    hover(QPoint(700, 500));
    const QImage before = clientImage();

    // The warning about the four apples behind bricks, at (14, 9), (14, 10), (17, 10) and (17, 11).
    const QPoint onApples = onFinding(0);
    ASSERT_NE(onApples, QPoint(-1, -1));
    hover(onApples);
    EXPECT_EQ(panel()->pointed(), 0);
    ASSERT_EQ(panel()->outline()->cells().size(), 4u);
    const QImage pointed = clientImage();
    // Around the apple at (14, 9): the outline just outside its cell, x 139..150, y 89..100.
    EXPECT_NE(colourAt(pointed, 139, 95), colourAt(before, 139, 95));
    EXPECT_NE(colourAt(pointed, 145, 89), colourAt(before, 145, 89));
    // Far from any outlined cell nothing changed.
    EXPECT_EQ(colourAt(pointed, 600, 300), colourAt(before, 600, 300));
    EXPECT_EQ(colourAt(pointed, 131, 82), colourAt(before, 131, 82));

    hover(QPoint(700, 500));
    EXPECT_EQ(panel()->pointed(), -1);
    EXPECT_TRUE(panel()->outline()->cells().empty());
    EXPECT_EQ(clientImage(), before);

    // With the panel and its outline gone, the field and the controls look exactly the same.
    panel()->hide();
    panel()->outline()->hide();
    const QImage without = clientImage();
    const QRect field(0, 0, 682, 537);
    EXPECT_EQ(without.copy(field), before.copy(field));
}

// Lines of others above and below the check's (a solver's answer at the top,
// records at the bottom), on a panel of its own that no face feeds.
class FindingsPanelSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(1024, 600);
        canvas.setAutoFillBackground(true);
        canvas.setPalette(QPalette(QColor(212, 208, 200)));
        panel = new FindingsPanel(&canvas);
        Field field;
        createStartingField(field);
        panel->setResult(checkField(field, "oikealle", "19", "200"));
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    QImage image() { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where a finding's line lies on the canvas, or (-1, -1).
    QPoint onFinding(int finding) const {
        for (int y = 0; y < panel->height(); ++y)
            if (panel->findingAt(QPoint(2, y)) == finding) return panel->mapTo(&canvas, QPoint(2, y + 2));
        return {-1, -1};
    }

    void hover(QPoint onCanvas) {
        QTest::mouseMove(canvas.windowHandle(), onCanvas);
        QApplication::processEvents();
    }

    QWidget canvas;
    FindingsPanel* panel = nullptr;
};

TEST_F(FindingsPanelSectionsTest, StandAboveAndBelowTheChecksLinesAndLeaveThemAsTheyAre) {
    hover(QPoint(700, 500));
    const QStringList checkLines = panel->lines();
    ASSERT_EQ(checkLines.size(), 3);
    const QImage before = image();
    const QRect checkArea = panel->geometry();
    const QPoint finding = onFinding(1);
    ASSERT_NE(finding, QPoint(-1, -1));

    panel->setSection(FindingsPanel::Section::Top, {{QStringLiteral("Ylhaalla"), QColor(0, 0, 200), true}});
    panel->setSection(FindingsPanel::Section::Bottom, {{QStringLiteral("Alhaalla 1"), QColor(0, 0, 128), false},
                                                       {QStringLiteral("Alhaalla 2"), QColor(0, 0, 128), false}});
    EXPECT_EQ(panel->lines(), checkLines);
    EXPECT_EQ(panel->sectionLines(FindingsPanel::Section::Top), QStringList{"Ylhaalla"});
    EXPECT_EQ(panel->sectionLines(FindingsPanel::Section::Bottom), (QStringList{"Alhaalla 1", "Alhaalla 2"}));
    EXPECT_EQ(panel->geometry().topLeft(), checkArea.topLeft());
    EXPECT_GT(panel->height(), checkArea.height());

    // The check's lines lie lower by the top section's room, drawn as before, and still point.
    const int down = onFinding(1).y() - finding.y();
    EXPECT_GT(down, 0);
    const QImage with = image();
    EXPECT_EQ(with.copy(checkArea.translated(0, down)), before.copy(checkArea));
    hover(onFinding(1));
    EXPECT_EQ(panel->pointed(), 1);
    hover(QPoint(700, 500));
    EXPECT_EQ(panel->pointed(), -1);

    // Empty again, the sections take no room: every pixel is as it was.
    panel->setSection(FindingsPanel::Section::Top, {});
    panel->setSection(FindingsPanel::Section::Bottom, {});
    EXPECT_EQ(panel->geometry(), checkArea);
    EXPECT_EQ(image(), before);
}

TEST_F(FindingsPanelSectionsTest, WhenTheRoomRunsOutTheChecksFindingsGiveWayNotTheSections) {
    const QColor bottomColour(0, 0, 255);
    // Lines enough to leave the check room for about its verdict only.
    const int lineRoom = QFontMetrics(panel->font()).height() + 4;
    std::vector<FindingsPanel::Line> many;
    for (int i = 0; i < (FindingsPanel::Bottom - FindingsPanel::Top - 2 * lineRoom) / lineRoom; ++i)
        many.push_back({QStringLiteral("Rivi %1").arg(i), bottomColour, false});
    panel->setSection(FindingsPanel::Section::Bottom, many);

    const QRect area = panel->geometry();
    EXPECT_LE(area.bottom(), FindingsPanel::Bottom - 1);
    EXPECT_EQ(panel->lines().size(), 3) << "the check still has all its findings";
    EXPECT_EQ(onFinding(1), QPoint(-1, -1)) << "the second finding is cut off";
    // The section's last line is drawn, at the panel's foot.
    const QImage drawn = image();
    bool lastLineDrawn = false;
    for (int y = area.bottom() - lineRoom; y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.left() + 60; ++x) {
            const QColor pixel = colourAt(drawn, x, y);
            if (pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 100) lastLineDrawn = true;
        }
    EXPECT_TRUE(lastLineDrawn);

    panel->setSection(FindingsPanel::Section::Bottom, {});
    EXPECT_NE(onFinding(1), QPoint(-1, -1));
}

}  // namespace
}  // namespace kiemurala::widgets
