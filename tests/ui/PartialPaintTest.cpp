// After every handler the window draws again only what changed. What it then
// shows (its backing store, as the screen gets it) must be, pixel for pixel,
// the window painted whole afresh; random games and editing hold the two
// against each other, a pause's sign included. CTest runs this at device pixel
// ratios 1, 1.5 and 2.
#include <QBackingStore>
#include <cstring>
#include <random>

#include "WindowTestSupport.h"
#include "model/Kind.h"
#include "ui/PauseFace.h"

namespace kiemurala::widgets {
namespace {

class PartialPaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // CTest runs this again with Qt scaling the window.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            ASSERT_EQ(form->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }
        // Every tick comes from the test, one at a time.
        form->TuliPalloTimer->stop();
        settle();
        ASSERT_TRUE(same("at start"));
    }

    // The window's pending repaints done.
    void settle() {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

    // What the window shows now: its backing store, in device pixels, read in place.
    const QImage* shown() const {
        QPaintDevice* device = form->backingStore()->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
        return static_cast<const QImage*>(device);
    }

    // The whole window painted afresh, as grab() paints it, into one picture in the
    // backing store's format that is kept from one comparison to the next: a
    // picture of the whole window at a ratio of 2 is megabytes, and making one
    // anew for each of hundreds of comparisons cost most of this test's time.
    const QImage& whole(QImage::Format format) {
        const qreal ratio = form->devicePixelRatioF();
        const QSize size = form->size() * ratio;
        if (whole_.size() != size || whole_.format() != format) {
            whole_ = QImage(size, format);
            whole_.setDevicePixelRatio(ratio);
        }
        whole_.fill(Qt::transparent);
        form->render(&whole_, QPoint(), QRegion(),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        return whole_;
    }

    // The records arrive from their own thread and may ask for a repaint between
    // the two pictures; a region left unpainted would still differ after
    // another round of events, so a few rounds tell the two apart.
    ::testing::AssertionResult same(const std::string& after) {
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (int round = 0; round < 3; ++round) {
            result = sameNow(after);
            if (result) break;
        }
        return result;
    }

    ::testing::AssertionResult sameNow(const std::string& after) {
        settle();
        const QImage* store = shown();
        if (store == nullptr) return ::testing::AssertionFailure() << after << ": the backing store is no picture";
        const QImage& b = whole(store->format());
        const QSize size = b.size();
        if (store->width() < size.width() || store->height() < size.height())
            return ::testing::AssertionFailure() << after << ": the backing store is " << store->width() << " x "
                                                 << store->height() << ", the window " << size.width() << " x "
                                                 << size.height();
        // Both pictures in the same format: a line of equal bytes shows the same.
        // Elsewhere each pixel as an opaque colour, as the screen shows it.
        const auto lineBytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(b.depth() / 8);
        for (int y = 0; y < size.height(); ++y) {
            if (std::memcmp(store->constScanLine(y), b.constScanLine(y), lineBytes) == 0) continue;
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = store->pixel(x, y) | 0xff000000u, w = b.pixel(x, y) | 0xff000000u;
                if (a != w)
                    return ::testing::AssertionFailure() << after << ": device pixel " << x << ", " << y << " shows "
                                                         << QColor(a).name().toStdString() << " instead of "
                                                         << QColor(w).name().toStdString() << " (pixel ratio "
                                                         << form->devicePixelRatioF() << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Fireballs along the four edges of the field, beside the lines and the border.
    void fireballsAlongTheEdges() {
        Field& field = form->game().field();
        const std::pair<Point, const char*> launches[] = {
            {{10, 10}, "alas"}, {{660, 400}, "ylös"}, {{10, 400}, "oikealle"}, {{660, 10}, "vasemmalle"}};
        for (const auto& [at, direction] : launches) {
            const ObjectId ball = field.create();
            field.setPicture(ball, form->game().loadSprite(Sprite::Fireball));
            field.setAutoSize(ball);
            field.setTag(ball, Kind::Fireball);
            field.setHelpKeyword(ball, direction);
            field.setPosition(ball, at);
        }
    }

    QImage whole_;
};

TEST_F(PartialPaintTest, EveryHandlerLeavesTheSamePixelsAsAFullRepaint) {
    const char keys[] = {'2', '4', '6', '8', '0', '0'};
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        if (seed > 1) {
            openWindow();
            form->TuliPalloTimer->stop();
        }
        QToolButton* palette[] = {form->OmenaNappi, form->UkkoNappi, form->TiiliNappi, form->PalikkaNappi,
                                  form->KarkkiNappi};
        // The editor: objects placed, fireballs shot and flying.
        fireballsAlongTheEdges();
        for (int step = 0; step < 50; ++step) {
            std::string what;
            switch (pick(0, 3)) {
                case 0:
                    palette[pick(0, 4)]->click();
                    form->FormMouseDown(pick(10, 669), pick(10, 409));
                    what = "a press";
                    break;
                case 1:
                    form->FormKeyPress('0');
                    what = "a shot";
                    break;
                default:
                    form->TuliPalloTimerTimer();
                    what = "a fireball tick";
                    break;
            }
            ASSERT_TRUE(same("seed " + std::to_string(seed) + ", editor step " + std::to_string(step) + ", " + what));
        }
        // Candy ahead of the worm, then play that can be neither won nor lost:
        // the worm crawls over everything, eats and grows.
        form->KarkkiNappi->click();
        for (int x = 55; x < 200; x += 20) form->FormMouseDown(x, 25);
        startPlay(2, 0);
        ASSERT_TRUE(same("seed " + std::to_string(seed) + ", play started"));
        fireballsAlongTheEdges();
        form->game().state().Suunta = "oikealle";
        for (int tick = 0; tick < 6; ++tick) {
            form->Timer1Timer();
            ASSERT_TRUE(same("seed " + std::to_string(seed) + ", tick " + std::to_string(tick) + " over the candy"));
        }
        for (int step = 0; step < 120; ++step) {
            std::string what;
            switch (pick(0, 4)) {
                case 0:
                case 1:
                    form->Timer1Timer();
                    what = "a movement tick";
                    break;
                case 2:
                    form->TuliPalloTimerTimer();
                    what = "a fireball tick";
                    break;
                default: {
                    const char key = keys[pick(0, 5)];
                    form->FormKeyPress(key);
                    what = std::string("key ") + key;
                    break;
                }
            }
            ASSERT_TRUE(same("seed " + std::to_string(seed) + ", play step " + std::to_string(step) + ", " + what));
        }
        // A pause draws its sign over whatever lies in the middle of the field, and going on takes it away.
        for (int round = 0; round < 3; ++round) {
            const std::string when = "seed " + std::to_string(seed) + ", pause " + std::to_string(round);
            form->pause()->pause();
            ASSERT_TRUE(form->pause()->paused());
            ASSERT_TRUE(same(when + ", paused"));
            form->pause()->resume();
            ASSERT_TRUE(same(when + ", going on"));
            form->Timer1Timer();
            form->TuliPalloTimerTimer();
            ASSERT_TRUE(same(when + ", a tick after it"));
        }
        EXPECT_GT(form->game().state().Pituus, 3) << "the worm ate nothing";
    }
}

TEST_F(PartialPaintTest, ADeathAndANewGameRepaintEverythingTheirColourChanges) {
    ModalScript boxes(form.get());
    std::vector<::testing::AssertionResult> seen;
    boxes
        .then([&](QWidget* box) {
            seen.push_back(same("the new-game question after a death"));
            seen.push_back(::testing::AssertionResult(windowColour() == QColor(0, 0, 0)) << "black");
            answer::click(QMessageBox::Retry)(box);
        })
        .then([&](QWidget* box) {
            seen.push_back(same("the load dialog of the new game"));
            answer::cancelDialog()(box);
        });
    startPlay(19, 0);
    ASSERT_TRUE(same("play started"));
    for (int tick = 0; tick < 100 && !boxes.finished(); ++tick) form->Timer1Timer();
    ASSERT_TRUE(boxes.finished());
    for (const auto& result : seen) EXPECT_TRUE(result);
    reactivate();
    EXPECT_TRUE(same("back in the editor"));
}

TEST_F(PartialPaintTest, AHandlerThatChangesNothingPaintsNothing) {
    int paints = 0;
    struct Counter : QObject {
        int* paints;
        explicit Counter(int* p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*paints;
            return false;
        }
    } counter(&paints);
    for (QWidget* widget : form->findChildren<QWidget*>()) widget->installEventFilter(&counter);
    form->installEventFilter(&counter);
    for (int tick = 0; tick < 10; ++tick) {
        form->TuliPalloTimerTimer();
        settle();
    }
    EXPECT_EQ(paints, 0);
    // A fireball in flight paints the cells it leaves and enters, and no control.
    form->FormKeyPress('0');
    settle();
    EXPECT_GT(paints, 0);
    paints = 0;
    QRegion painted;
    struct Areas : QObject {
        QRegion* painted;
        explicit Areas(QRegion* p) : painted(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } areas(&painted);
    form->clientArea()->installEventFilter(&areas);  // in the client area's own coordinates, as the controls
    form->TuliPalloTimerTimer();
    settle();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_LE(painted.boundingRect().width() * painted.boundingRect().height(), 400) << "more than two cells";
    for (QWidget* control : form->editorControls()) EXPECT_FALSE(painted.intersects(control->geometry()));
}

}  // namespace
}  // namespace kiemurala::widgets
