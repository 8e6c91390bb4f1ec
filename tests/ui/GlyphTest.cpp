// The palette buttons' glyphs, pixel by pixel.
#include "WindowTestSupport.h"
#include "media/PaletteGlyphs.h"
#include "model/BuiltinPictures.h"

namespace kiemurala::widgets {
namespace {

// Looks at the alpha value alone, so a fully transparent pixel passes whatever colour it still
// carries underneath.
bool transparent(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) == 0;
}

// Opaque and of exactly this colour.
::testing::AssertionResult opaqueColour(const QImage& image, int x, int y, QColor expected) {
    const QRgb pixel = image.pixel(x, y);
    // QColor built from a QRgb drops the alpha value, so the alpha has to be tested on the raw
    // pixel first; otherwise a half-transparent pixel of the right colour would pass.
    if (qAlpha(pixel) == 255 && QColor(pixel).toRgb() == expected.toRgb()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << qRed(pixel) << ", "
                                         << qGreen(pixel) << ", " << qBlue(pixel) << ", " << qAlpha(pixel)
                                         << "), expected rgb(" << expected.red() << ", " << expected.green() << ", "
                                         << expected.blue() << ")";
}

// The button is given as a function, not as a pointer, because the cases exist independently of
// any window; each test calls it with its own form.
struct GlyphCase {
    const char* name;
    Sprite sprite;
    QToolButton* (*button)(const TForm1&);
};

class PlainGlyphTest : public WindowTest, public ::testing::WithParamInterface<GlyphCase> {};

// Apple, man and candy: the starting field's picture, its white background transparent.
TEST_P(PlainGlyphTest, IsTheBuiltinPictureWithWhiteTransparent) {
    const PicturePtr picture = builtinPicture(GetParam().sprite);
    // ARGB32 holds colours that are not multiplied by alpha, so the exact comparisons below see
    // the stored values.
    const QImage glyph = paletteGlyph(GetParam().sprite).convertToFormat(QImage::Format_ARGB32);
    // Must stop the test on a wrong size, because the loops below read fixed coordinates from 0 to
    // 9.
    ASSERT_EQ(glyph.size(), QSize(10, 10));
    // The loop takes white to mean transparent, which is right only while white is the picture's
    // own transparent colour.
    ASSERT_EQ(picture->transparentColour(), (Rgb{255, 255, 255}));
    // Counts how often the transparent branch ran: a picture without any white would otherwise
    // pass without testing transparency at all.
    int whites = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Rgb expected = picture->at(x, y);
            if (expected == Rgb{255, 255, 255}) {
                ++whites;
                EXPECT_TRUE(transparent(glyph, x, y)) << x << ", " << y;
            } else {
                EXPECT_TRUE(opaqueColour(glyph, x, y, rgb(expected)));
            }
        }
    EXPECT_GT(whites, 0);
}

TEST_P(PlainGlyphTest, IsWhatTheButtonShows) {
    const QToolButton* button = GetParam().button(*form);
    const QImage glyph = paletteGlyph(GetParam().sprite).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(button->iconSize(), glyph.size());
    // Comparing two QImages also compares their size and format, so both sides are brought to
    // ARGB32 and the pixmap is asked for at exactly the glyph's size.
    const QImage shown = button->icon().pixmap(glyph.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, glyph);
}

// The last argument names each case, giving for example
// Palette/PlainGlyphTest.IsWhatTheButtonShows/Omena. Names must be unique within the suite and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Palette, PlainGlyphTest,
    ::testing::Values(GlyphCase{"Omena", Sprite::Apple, [](const TForm1& f) { return f.OmenaNappi; }},
                      GlyphCase{"Ukko", Sprite::Man, [](const TForm1& f) { return f.UkkoNappi; }},
                      GlyphCase{"Karkki", Sprite::Candy, [](const TForm1& f) { return f.KarkkiNappi; }}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });

struct FramedCase {
    const char* name;
    Sprite sprite;
    QToolButton* (*button)(const TForm1&);
    // The colour expected where the picture has its bottom left pixel (0, 9), the one place where
    // the glyph differs from the picture.
    QColor corner;
    // A few pixels of the picture, as the design's pixel table gives them, at picture coordinates.
    std::vector<std::pair<QPoint, QColor>> spots;
};

class FramedGlyphTest : public WindowTest, public ::testing::WithParamInterface<FramedCase> {};

// Brick and block: 11 x 11, the picture one pixel to the right, a white column on
// the left and a white row at the bottom; white is transparent, so the picture is opaque.
TEST_P(FramedGlyphTest, IsThePictureMovedRightWithAWhiteFrame) {
    const FramedCase& c = GetParam();
    const PicturePtr picture = builtinPicture(c.sprite);
    const QImage glyph = paletteGlyph(c.sprite).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(glyph.size(), QSize(11, 11));
    // This loop and the next cover the whole frame and share the pixel (0, 10). The picture then
    // fills columns 1 to 10 and rows 0 to 9, so together the checks reach all 121 pixels.
    for (int y = 0; y < 11; ++y) EXPECT_TRUE(transparent(glyph, 0, y)) << "left column, row " << y;
    for (int x = 0; x < 11; ++x) EXPECT_TRUE(transparent(glyph, x, 10)) << "bottom row, column " << x;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Picture pixel (0, 9) lands on glyph pixel (1, 9). It is near-black (3, 3, 3) in the
            // picture, but the glyph must show the case's own colour there: (15, 15, 15) for the
            // brick, (0, 0, 0) for the block.
            const bool corner = x == 0 && y == 9;
            const QColor expected = corner ? c.corner : rgb(picture->at(x, y));
            EXPECT_TRUE(opaqueColour(glyph, x + 1, y, expected));
        }
    // The picture's own corner is the near-black that it keeps transparent on the field.
    EXPECT_EQ(picture->at(0, 9), (Rgb{3, 3, 3}));
    // These colours are written out by hand, so they also catch a change in the built-in picture
    // itself, which the loop above would follow. The brick's spot (1, 1), for example, is looked
    // up at glyph pixel (2, 1) and must be Orange.
    for (const auto& [at, colour] : c.spots) EXPECT_TRUE(opaqueColour(glyph, at.x() + 1, at.y(), colour));
}

TEST_P(FramedGlyphTest, IsWhatTheButtonShows) {
    const QToolButton* button = GetParam().button(*form);
    const QImage glyph = paletteGlyph(GetParam().sprite).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(button->iconSize(), QSize(11, 11));
    const QImage shown = button->icon().pixmap(glyph.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, glyph);
}

const QColor Black(0, 0, 0), Orange(225, 120, 4), Silver(192, 192, 192), Grey(128, 128, 128), DarkGrey(100, 100, 100);

INSTANTIATE_TEST_SUITE_P(
    Palette, FramedGlyphTest,
    ::testing::Values(FramedCase{"Tiili",
                                 Sprite::Brick,
                                 [](const TForm1& f) { return f.TiiliNappi; },
                                 QColor(15, 15, 15),
                                 {{{1, 1}, Orange}, {{3, 1}, Black}, {{1, 3}, Black}, {{9, 9}, Black}}},
                      FramedCase{"Palikka",
                                 Sprite::Block,
                                 [](const TForm1& f) { return f.PalikkaNappi; },
                                 QColor(0, 0, 0),
                                 {{{2, 1}, Silver}, {{1, 2}, Grey}, {{4, 8}, DarkGrey}, {{9, 9}, Black}}}),
    [](const ::testing::TestParamInfo<FramedCase>& info) { return std::string(info.param.name); });

// Where the glyph's opaque pixels all appear in the button's picture, if anywhere.
std::optional<QPoint> findGlyph(const QImage& shown, const QImage& glyph) {
    // Tries each offset at which the glyph fits wholly inside, row by row, and returns the first
    // match as the glyph's top left corner. A 10 pixel glyph in a 25 pixel picture gets offsets 0
    // to 15; a glyph larger than the picture gets none, and the result is empty.
    for (int oy = 0; oy + glyph.height() <= shown.height(); ++oy)
        for (int ox = 0; ox + glyph.width() <= shown.width(); ++ox) {
            // Cleared by the first opaque pixel that differs, which also ends both inner loops.
            // Transparent glyph pixels are skipped, since the button's own face shows there.
            bool all = true;
            for (int y = 0; y < glyph.height() && all; ++y)
                for (int x = 0; x < glyph.width() && all; ++x)
                    if (qAlpha(glyph.pixel(x, y)) != 0 && shown.pixel(ox + x, oy + y) != glyph.pixel(x, y)) all = false;
            if (all) return QPoint(ox, oy);
        }
    return std::nullopt;
}

using GlyphPaintTest = WindowTest;

TEST_F(GlyphPaintTest, EachButtonShowsItsGlyphCentredWithTheButtonShowingThrough) {
    const std::vector<std::pair<QToolButton*, Sprite>> buttons{{form->OmenaNappi, Sprite::Apple},
                                                               {form->UkkoNappi, Sprite::Man},
                                                               {form->TiiliNappi, Sprite::Brick},
                                                               {form->PalikkaNappi, Sprite::Block},
                                                               {form->KarkkiNappi, Sprite::Candy}};
    for (const auto& [button, sprite] : buttons) {
        const QImage glyph = paletteGlyph(sprite).convertToFormat(QImage::Format_ARGB32);
        // Grabs the painted button, face and all, where the icon tests above look only at the
        // icon. Offsets in this image are compared with the button's width and height, so one
        // image pixel has to equal one widget unit.
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const auto at = findGlyph(shown, glyph);
        // Has to stop the test here, because the offset is dereferenced from the next line on.
        ASSERT_TRUE(at.has_value()) << button->toolTip().toStdString();
        const QPoint centre = *at + QPoint(glyph.width() / 2, glyph.height() / 2);
        // One pixel of slack absorbs the halves lost in integer division. An 11 pixel glyph in a
        // 24 pixel button may start at 6, which puts its centre at 6 + 5 = 11 against 24 / 2 = 12.
        EXPECT_LE(std::abs(centre.x() - button->width() / 2), 1) << button->toolTip().toStdString();
        EXPECT_LE(std::abs(centre.y() - button->height() / 2), 1) << button->toolTip().toStdString();
        // Transparent glyph pixels are not painted white.
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (qAlpha(glyph.pixel(x, y)) == 0) {
                    // This can tell a transparent pixel from a white one only if the button's face
                    // is not itself pure white.
                    EXPECT_NE(QColor(shown.pixel(at->x() + x, at->y() + y)), QColor(Qt::white))
                        << button->toolTip().toStdString() << " at " << x << ", " << y;
                }
    }
}

}  // namespace
}  // namespace kiemurala::widgets
