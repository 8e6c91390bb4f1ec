// What the client area shows: the starting field's pictures over the window's
// colour, the four raised lines, and the etched field border in play mode.
#include "WindowTestSupport.h"
#include "model/BuiltinPictures.h"

namespace kiemurala::widgets {
namespace {

// Compares pixels of the drawn client area with the colours expected there, in the editor, in
// play, after one movement step and at both endings of a game. A test that needs another state
// brings it about before it takes the image, which does not follow later changes. The expected
// colours come from the window's palette and the built-in pictures. The background is a parameter
// of the shared checks, so they serve both the ordinary window colour and the colour of an ending.
struct ObjectCase {
    const char* name;
    Sprite sprite;
    int x, y;
};

// A few objects of the starting field, one of each picture.
const std::vector<ObjectCase> StartingObjects{
    {"head", Sprite::Head, 40, 20},      {"segment", Sprite::Segment, 30, 20}, {"tail", Sprite::Segment, 20, 20},
    {"block", Sprite::Block, 130, 80},   {"brick", Sprite::Brick, 150, 80},    {"apple", Sprite::Apple, 140, 90},
    {"man", Sprite::Man, 240, 160},      {"candy", Sprite::Candy, 260, 180},   {"brick2", Sprite::Brick, 430, 230},
    {"block2", Sprite::Block, 280, 190},
};

// The picture drawn at (x, y), its transparent colour showing `background`.
::testing::AssertionResult showsPicture(const QImage& image, const Picture& picture, int left, int top,
                                        QColor background) {
    const Rgb transparent = picture.transparentColour();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            // A transparent pixel must show the background exactly, so an object drawn with a
            // filled box behind it fails here too.
            const QColor expected = c == transparent ? background : rgb(c);
            const QColor shown = colourAt(image, left + x, top + y);
            // Stops at the first wrong pixel; the coordinates in the message count from the
            // picture's own corner, not the client area's.
            if (shown != expected)
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << " shows " << shown.name().toStdString() << ", expected "
                       << expected.name().toStdString();
        }
    return ::testing::AssertionSuccess();
}

class PaintTest : public WindowTest {
protected:
    QColor highlight() const { return eightBit(form->clientArea()->palette().color(QPalette::Light)); }
    QColor shadow() const { return eightBit(form->clientArea()->palette().color(QPalette::Dark)); }
    // Static because it reads no palette of the form, unlike the two line colours above.
    static QColor face() { return eightBit(buttonFace()); }

    void expectStartingObjects(const QImage& image, QColor background) {
        for (const ObjectCase& object : StartingObjects)
            EXPECT_TRUE(showsPicture(image, *builtinPicture(object.sprite), object.x, object.y, background))
                << object.name;
    }

    struct Line {
        const char* name;
        QPoint light;  // a pixel of the highlight line
        QPoint dark;   // the shadow pixel beside it
    };

    // Points along the four lines, away from their ends where they cross.
    static std::vector<Line> bevelPoints() {
        std::vector<Line> points;
        // Three rows on two upright lines and three columns on two level ones give twelve points,
        // each checked in both colours.
        for (int y : {30, 200, 400}) {
            points.push_back({"Bevel3, left", {8, y}, {9, y}});
            points.push_back({"Bevel1, right", {670, y}, {671, y}});
        }
        for (int x : {20, 300, 660}) {
            points.push_back({"Bevel4, above", {x, 8}, {x, 9}});
            points.push_back({"Bevel2, below", {x, 410}, {x, 411}});
        }
        return points;
    }

    void expectBevels(const QImage& image) {
        for (const Line& line : bevelPoints()) {
            EXPECT_EQ(colourAt(image, line.light.x(), line.light.y()), highlight()) << line.name;
            EXPECT_EQ(colourAt(image, line.dark.x(), line.dark.y()), shadow()) << line.name;
        }
    }

    // The etched frame: a shadow rectangle (11, 11)-(669, 409) under a highlight rectangle (10, 10)-(668, 408).
    void expectEtchedBorder(const QImage& image, bool shown, QColor background) {
        // True marks a highlight pixel, false a shadow one. The shadow rectangle lies one pixel
        // right and down, so the lower right corner is highlight at (668, 408) and shadow at (669,
        // 409).
        const std::vector<std::pair<QPoint, bool>> frame{
            {{10, 200}, true}, {{11, 200}, false}, {{668, 200}, true},  {{669, 200}, false},
            {{300, 10}, true}, {{300, 11}, false}, {{300, 408}, true},  {{300, 409}, false},
            {{10, 10}, true},  {{668, 408}, true}, {{669, 409}, false}, {{11, 409}, false},
        };
        for (const auto& [at, light] : frame) {
            // With no border shown, the light flag does not matter: all the points must be plain
            // background.
            const QColor expected = !shown ? background : light ? highlight() : shadow();
            EXPECT_EQ(colourAt(image, at.x(), at.y()), expected) << at.x() << ", " << at.y();
        }
        // Inside the frame, the field is the window's colour.
        EXPECT_EQ(colourAt(image, 12, 200), background);
        // Columns 12 and 667 are the first ones inside the frame, next to the shadow at 11 and the
        // highlight at 668, so a line drawn too thick shows up.
        EXPECT_EQ(colourAt(image, 667, 200), background);
    }
};

// The other tests rely on this: if a line had the face colour, a missing line would pass, and with
// equal line colours a swapped pair would.
TEST_F(PaintTest, TheLinesAreDistinctColours) {
    EXPECT_NE(highlight(), shadow());
    EXPECT_NE(highlight(), face());
    EXPECT_NE(shadow(), face());
}

TEST_F(PaintTest, EditorModeShowsTheStartingFieldAndTheLinesButNoBorder) {
    const QImage image = clientImage();
    EXPECT_EQ(colourAt(image, 600, 300), face());
    expectStartingObjects(image, face());
    expectBevels(image);
    expectEtchedBorder(image, false, face());
}

TEST_F(PaintTest, PlayModeAddsTheEtchedBorder) {
    startPlay();
    const QImage image = clientImage();
    expectStartingObjects(image, face());
    expectBevels(image);
    expectEtchedBorder(image, true, face());
    // The controls below the field are gone; only the window's colour is there.
    for (QWidget* control : form->editorControls()) {
        const QPoint centre = control->geometry().center();
        EXPECT_EQ(colourAt(image, centre.x(), centre.y()), face()) << nameOf(control);
    }
}

TEST_F(PaintTest, AMovedWormLeavesTheWindowsColourBehind) {
    startPlay();
    // Calling the handler directly makes exactly one step of 10 pixels: the head goes from 40 to
    // 50, the segment behind it from 30 to 40, and the cell at 20 is vacated.
    form->Timer1Timer();
    const QImage image = clientImage();
    EXPECT_TRUE(showsPicture(image, *builtinPicture(Sprite::Head), 50, 20, face()));
    EXPECT_TRUE(showsPicture(image, *builtinPicture(Sprite::Segment), 40, 20, face()));
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 30; ++x) EXPECT_EQ(colourAt(image, x, y), face()) << x << ", " << y;
}

TEST_F(PaintTest, DeathAndWinColourTheWholeClientAreaBehindTheObjects) {
    struct Ending {
        // The worm starts with three pieces, so 3 is won without eating, while with 19 it dies
        // first.
        std::int32_t winLength;
        QColor colour;
    };
    for (const Ending& ending : {Ending{19, QColor(0, 0, 0)}, Ending{3, QColor(128, 0, 128)}}) {
        // Each ending gets a new window, so no colour or moved object carries over from the round
        // before.
        openWindow();
        QImage seen;
        ModalScript boxes(form.get());
        boxes.then([&](QWidget* box) {
            // The picture is taken while the box is still open, before the click that answers it
            // can change the window.
            seen = clientImage();
            answer::click(ending.winLength == 3 ? QMessageBox::Ok : QMessageBox::Cancel)(box);
        });
        // A win is scripted with a second box after the first, a death with just one.
        if (ending.winLength == 3) boxes.then(answer::click(QMessageBox::Cancel));
        // The script is complete before play starts, as the boxes open during the game. The
        // interval of 1 ms brings the ending quickly.
        startPlay(ending.winLength, 1);
        ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000));
        ASSERT_FALSE(seen.isNull());
        // Two points lie in the open field and two outside the raised lines, near opposite
        // corners, so colouring the field alone would fail.
        for (const QPoint at : {QPoint(600, 300), QPoint(1, 1), QPoint(700, 500), QPoint(300, 200)})
            EXPECT_EQ(colourAt(seen, at.x(), at.y()), ending.colour) << at.x() << ", " << at.y();
        // Objects keep their pictures; their transparent pixels show the new colour.
        EXPECT_TRUE(showsPicture(seen, *builtinPicture(Sprite::Block), 130, 80, ending.colour));
        EXPECT_TRUE(showsPicture(seen, *builtinPicture(Sprite::Apple), 140, 90, ending.colour));
        EXPECT_TRUE(showsPicture(seen, *builtinPicture(Sprite::Man), 240, 160, ending.colour));
        expectBevels(seen);
        expectEtchedBorder(seen, true, ending.colour);
    }
}

TEST_F(PaintTest, TheLengthDisplayIsDrawnInTheWindowTextColour) {
    const QImage image = clientImage();
    const QRect area = form->PituusLabel->geometry();
    const QColor text = form->PituusLabel->palette().color(QPalette::WindowText);
    int textPixels = 0;
    // QRect's right and bottom are the last pixels inside it, hence the inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colourAt(image, x, y) == text) ++textPixels;
    // Only exact matches count, and smoothed glyph edges may blend with the background, so this is
    // a lower limit and not an exact number.
    EXPECT_GT(textPixels, 50);
    // It has no background of its own.
    EXPECT_EQ(colourAt(image, area.left(), area.top()), face());
    EXPECT_EQ(colourAt(image, area.right(), area.bottom()), face());
}

}  // namespace
}  // namespace kiemurala::widgets
