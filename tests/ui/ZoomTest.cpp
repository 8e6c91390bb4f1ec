// The window zoomed as `--zoom 2` starts it, by Qt's own scale factor: every
// pixel of a picture is an exact 2 x 2 block, on the field and on the palette
// buttons. This program runs with the scale factor set (see main.cpp).
#include "WindowTestSupport.h"
#include "media/PaletteGlyphs.h"
#include "media/SpriteFiles.h"
#include "model/BuiltinPictures.h"
#include "model/Kind.h"

namespace kiemurala::widgets {
namespace {

constexpr int Zoom = 2;

// The widget as the zoomed window shows it, in device pixels.
QImage grabbed(QWidget* widget) {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Every pixel of `picture` fills the Zoom x Zoom block at its place from (left, top),
// in device pixels; a transparent one shows `background`.
::testing::AssertionResult blocksAt(const QImage& image, const QImage& picture, int left, int top,
                                    std::optional<QColor> background) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb source = picture.pixel(x, y);
            if (qAlpha(source) == 0 && !background) continue;
            const QColor expected = qAlpha(source) == 0 ? *background : QColor(source).toRgb();
            for (int dy = 0; dy < Zoom; ++dy)
                for (int dx = 0; dx < Zoom; ++dx) {
                    const int px = left + x * Zoom + dx;
                    const int py = top + y * Zoom + dy;
                    if (px >= image.width() || py >= image.height()) return ::testing::AssertionFailure() << "outside";
                    const QColor shown = colourAt(image, px, py);
                    if (shown != expected)
                        return ::testing::AssertionFailure()
                               << "picture pixel " << x << ", " << y << " shows " << shown.name().toStdString()
                               << " at device pixel " << px << ", " << py << ", expected "
                               << expected.name().toStdString();
                }
        }
    return ::testing::AssertionSuccess();
}

QImage transparentPicture(Sprite sprite) {
    return toTransparentImage(*builtinPicture(sprite));
}

struct Placed {
    const char* name;
    Sprite sprite;
    int x, y;
};

class ZoomTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(form->devicePixelRatio(), Zoom) << "the window is not zoomed";
    }
};

TEST_F(ZoomTest, PositionsStayInTheGamesPixels) {
    EXPECT_EQ(form->Button1->geometry(), QRect(256, 424, 75, 22));
    EXPECT_EQ(form->clientArea()->grab().size(), form->clientArea()->size() * Zoom);
}

TEST_F(ZoomTest, FieldPicturesGrowByWholePixelsWithoutSmoothing) {
    const QImage image = grabbed(form->clientArea());
    const QColor background = eightBit(windowColour());
    const std::vector<Placed> objects{
        {"head", Sprite::Head, 40, 20},     {"segment", Sprite::Segment, 30, 20}, {"block", Sprite::Block, 130, 80},
        {"brick", Sprite::Brick, 150, 80},  {"apple", Sprite::Apple, 140, 90},    {"man", Sprite::Man, 240, 160},
        {"candy", Sprite::Candy, 260, 180},
    };
    for (const Placed& object : objects)
        EXPECT_TRUE(blocksAt(image, transparentPicture(object.sprite), object.x * Zoom, object.y * Zoom, background))
            << object.name;
}

// The field, its lines and its border as an unzoomed window draws them.
QImage unzoomed(QWidget* canvas) {
    QImage image(canvas->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    canvas->render(&image);
    return image;
}

// Every pixel of the field and its lines (x 0 to 672, y 0 to 412) in `zoomed` is
// the Zoom x Zoom block of that pixel in `plain`.
::testing::AssertionResult fieldDoubled(const QImage& plain, const QImage& zoomed) {
    for (int y = 0; y <= 412; ++y)
        for (int x = 0; x <= 672; ++x)
            for (int dy = 0; dy < Zoom; ++dy)
                for (int dx = 0; dx < Zoom; ++dx)
                    if (zoomed.pixel(x * Zoom + dx, y * Zoom + dy) != plain.pixel(x, y))
                        return ::testing::AssertionFailure()
                               << "pixel " << x << ", " << y << " is " << colourAt(plain, x, y).name().toStdString()
                               << " unzoomed, but device pixel " << x * Zoom + dx << ", " << y * Zoom + dy << " is "
                               << colourAt(zoomed, x * Zoom + dx, y * Zoom + dy).name().toStdString();
    return ::testing::AssertionSuccess();
}

TEST_F(ZoomTest, TheFieldAndItsLinesAreTheUnzoomedOnesDoubledInEitherMode) {
    EXPECT_TRUE(fieldDoubled(unzoomed(form->clientArea()), grabbed(form->clientArea()))) << "the editor";
    startPlay();
    ASSERT_TRUE(form->borderShown());
    EXPECT_TRUE(fieldDoubled(unzoomed(form->clientArea()), grabbed(form->clientArea()))) << "play, with the border";
}

TEST_F(ZoomTest, AFireballFromItsFileToo) {
    // The fireball has no designed picture: it is read from its sprite file.
    form->FormKeyPress('0');
    ASSERT_EQ(count(Kind::Fireball), 1u);
    const PicturePtr fireball = form->game().loadSprite(Sprite::Fireball);
    const QImage image = grabbed(form->clientArea());
    EXPECT_TRUE(blocksAt(image, toTransparentImage(*fireball), 10 * Zoom, 20 * Zoom, eightBit(windowColour())));
}

struct GlyphCase {
    const char* name;
    Sprite sprite;
    QToolButton* (*button)(const TForm1&);
};

class ZoomedGlyphTest : public ZoomTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(ZoomedGlyphTest, IsDrawnInWholeBlocksSomewhereOnItsButton) {
    QToolButton* button = GetParam().button(*form);
    const QImage glyph = paletteGlyph(GetParam().sprite).convertToFormat(QImage::Format_ARGB32);
    const QImage image = grabbed(button);
    // Centred by the style, so looked for: a place where every opaque pixel is a whole block.
    bool found = false;
    for (int top = 0; !found && top + glyph.height() * Zoom <= image.height(); ++top)
        for (int left = 0; !found && left + glyph.width() * Zoom <= image.width(); ++left)
            found = blocksAt(image, glyph, left, top, std::nullopt);
    EXPECT_TRUE(found) << "no place on the button shows the glyph in exact " << Zoom << " x " << Zoom << " blocks";
}

#define BUTTON(name) [](const TForm1& form) { return form.name; }
INSTANTIATE_TEST_SUITE_P(Palette, ZoomedGlyphTest,
                         ::testing::Values(GlyphCase{"Omena", Sprite::Apple, BUTTON(OmenaNappi)},
                                           GlyphCase{"Ukko", Sprite::Man, BUTTON(UkkoNappi)},
                                           GlyphCase{"Tiili", Sprite::Brick, BUTTON(TiiliNappi)},
                                           GlyphCase{"Palikka", Sprite::Block, BUTTON(PalikkaNappi)},
                                           GlyphCase{"Karkki", Sprite::Candy, BUTTON(KarkkiNappi)}),
                         [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });
#undef BUTTON

}  // namespace
}  // namespace kiemurala::widgets
