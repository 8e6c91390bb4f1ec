/*
 * Checks the program's icon in its two forms against the built-in head picture. The PNG files are
 * compared with a new run of the icon tool and then pixel by pixel with the head, scaled by a
 * whole number. For the SVG, a small path parser turns each path into polygons, and a
 * point-in-polygon test samples the middle of each of the 100 cells. The parser and the sampling
 * share the head's 10 x 10 grid as their coordinates.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>
#include <utility>
#include <vector>

#include "AssetTestSupport.h"
#include "model/BuiltinPictures.h"

namespace kiemurala {
namespace {

// These sizes name the folders as well, one for each size, so adding one here means changing the
// folder count of 7 in the first test too.
const int IconSizes[] = {16, 22, 32, 48, 64, 128, 256};
const QString IconName = QStringLiteral("fi.kiemurala.Kiemurala");

// The size fills both places marked %2, as in 16x16, because one arg call replaces each occurrence
// of the lowest marker.
QString committedIcon(int size) {
    return QStringLiteral("%1/%2x%2/%3.png").arg(QStringLiteral(KIEMURALA_COMMITTED_ICONS)).arg(size).arg(IconName);
}

// The committed PNG files are make_icons' output, byte for byte.
TEST(Icons, MakeIconsWritesExactlyTheCommittedFiles) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    QProcess tool;
    tool.start(QStringLiteral(KIEMURALA_MAKE_ICONS), {output.path()});
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QByteArray fresh =
            testing::readBytes(QStringLiteral("%1/%2x%2/%3.png").arg(output.path()).arg(size).arg(IconName));
        // Without this, two empty reads would compare equal and the test would pass with no icon
        // at all.
        ASSERT_FALSE(fresh.isEmpty());
        EXPECT_TRUE(fresh == testing::readBytes(committedIcon(size))) << "regenerate with the regenerate_icons target";
    }
    // Nothing else is written.
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 7);
}

// Each size is the head's 10 x 10 pixels, every one a square of whole pixels,
// centred on a transparent background: crisp, with nothing smoothed.
TEST(Icons, EachSizeIsTheHeadScaledByAWholeNumberAndCentred) {
    const PicturePtr head = builtinPicture(Sprite::Head);
    const Rgb background = head->transparentColour();
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        // A fixed format with plain alpha lets pixel values be compared directly with qRgba. An
        // image that failed to load has size 0 x 0 and stops at the next assertion.
        const QImage icon = QImage(committedIcon(size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Whole-number division gives the largest scale that fits, and the remainder is split
        // between the two sides. For 48 the scale is 4 and the offset (48 - 40) / 2 = 4; for 256
        // they are 25 and 3.
        const int scale = size / 10;
        const int offset = (size - 10 * scale) / 2;
        EXPECT_LE(offset, 4);  // at most a small margin of the square is left empty
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Division rounds towards zero, so without the sign check a margin pixel at -1
                // with scale 2 would land in cell 0 and count as part of the head. The margin on
                // the far side needs no such check: it gives 10 or more, which the next test
                // rejects.
                const int px = (x - offset) >= 0 ? (x - offset) / scale : -1;
                const int py = (y - offset) >= 0 ? (y - offset) / scale : -1;
                const bool inside = px >= 0 && px < 10 && py >= 0 && py < 10;
                const QRgb pixel = icon.pixel(x, y);
                // The order matters: at() is asked only for cells inside the grid. Background
                // pixels are judged by alpha alone, so their hidden colour is free.
                if (!inside || head->at(px, py) == background) {
                    wrong += qAlpha(pixel) != 0;
                } else {
                    const Rgb c = head->at(px, py);
                    wrong += pixel != qRgba(c.r, c.g, c.b, 255);
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The scalable icon, drawn by hand on the same 10 x 10 grid: filling its paths
// cell by cell gives the head's pixels. Its paths use M, H, V, h, v and z only.
using Polygon = std::vector<std::pair<double, double>>;

// Appends one polygon to out for each closed subpath of d. A command stays in force until the next
// letter, so each number is read according to the last one seen. "M1 2H4v3h-3z" gives the corners
// (1,2), (4,2), (4,5), (1,5).
void addPolygons(const QString& d, std::vector<Polygon>& out) {
    Polygon current;
    double x = 0, y = 0;
    QChar command;
    // Spaces around the letters let one split separate commands from numbers. Numbers themselves
    // must be parted by spaces, since commas and joined minus signs are not split.
    const QString spaced =
        QString(d).replace(QRegularExpression(QStringLiteral("([MHVhvZz])")), QStringLiteral(" \\1 "));
    const QStringList tokens = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& t = tokens[i];
        if (t.size() == 1 && t[0].isLetter()) {
            command = t[0];
            // Closing does not move x and y back to the subpath's start, so the next subpath has
            // to begin with an absolute M.
            if (command == QLatin1Char('z') || command == QLatin1Char('Z')) {
                out.push_back(current);
                current.clear();
            }
            continue;
        }
        const double value = t.toDouble();
        switch (command.toLatin1()) {
            case 'M':
                x = value;
                // M is the one command that takes two numbers, so the second is consumed here and
                // the loop moves on past it.
                y = tokens[++i].toDouble();
                break;
            case 'H':
                x = value;
                break;
            case 'V':
                y = value;
                break;
            case 'h':
                x += value;
                break;
            case 'v':
                y += value;
                break;
            default:
                ADD_FAILURE() << "unexpected path command " << command.toLatin1();
                return;
        }
        current.emplace_back(x, y);
    }
    EXPECT_TRUE(current.empty()) << "a path left open";
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. Each
// polygon is judged alone and one hit is enough, so a polygon lying within another does not cut a
// hole in it.
bool insideAny(const std::vector<Polygon>& polygons, double px, double py) {
    for (const auto& polygon : polygons) {
        bool inside = false;
        // j trails one corner behind i and starts at the last, which brings in the closing edge.
        // An empty polygon never enters the loop.
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const auto [xi, yi] = polygon[i];
            const auto [xj, yj] = polygon[j];
            // The first comparison holds only when the edge's ends lie on different sides of py,
            // so horizontal edges are skipped and yj - yi is never zero in the division.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) return true;
    }
    return false;
}

TEST(Icons, TheScalableIconDrawsTheHeadsPixels) {
    QFile file(QStringLiteral(KIEMURALA_COMMITTED_ICONS "/scalable/fi.kiemurala.Kiemurala.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Kept in document order, because later paths are painted over earlier ones.
    std::vector<std::pair<QRgb, std::vector<Polygon>>> layers;
    QString viewBox;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("svg")) viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
        if (xml.name() != QStringLiteral("path")) continue;
        std::vector<Polygon> polygons;
        addPolygons(xml.attributes().value(QStringLiteral("d")).toString(), polygons);
        layers.emplace_back(QColor(xml.attributes().value(QStringLiteral("fill")).toString()).rgb(), polygons);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, QStringLiteral("-0.2 -0.2 10.4 10.4"));
    ASSERT_EQ(layers.size(), 3u);

    const PicturePtr head = builtinPicture(Sprite::Head);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The last layer that covers the cell wins, as in painting. Sampling at the cell's
            // middle keeps the point off the grid lines.
            std::optional<QRgb> drawn;
            for (const auto& [colour, polygons] : layers)
                if (insideAny(polygons, x + 0.5, y + 0.5)) drawn = colour;
            const Rgb c = head->at(x, y);
            if (c == head->transparentColour())
                EXPECT_FALSE(drawn.has_value()) << x << ", " << y;
            else
                EXPECT_EQ(drawn, std::optional<QRgb>(qRgb(c.r, c.g, c.b))) << x << ", " << y;
        }
}

}  // namespace
}  // namespace kiemurala
