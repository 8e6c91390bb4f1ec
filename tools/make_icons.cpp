// Writes the game's icon, the worm's head, as PNG files for the desktop:
//   make_icons <folder>
// gives <folder>/<N>x<N>/fi.kiemurala.Kiemurala.png for every size the icon
// theme asks for. The head's 10 x 10 pixels are scaled by a whole number and
// centred, so every size stays crisp; its white background is transparent.
// The committed files in data/icons/ are this tool's output, and a test runs
// it again and compares.

#include <QDir>
#include <QImage>
#include <cstdio>

#include "model/BuiltinPictures.h"
#include "tools/IconDesign.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make_icons <output folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const kiemurala::PicturePtr head = kiemurala::builtinPicture(kiemurala::Sprite::Head);
    for (int size : kiemurala::icons::Sizes) {
        const QString sizeFolder = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
        const QString path = sizeFolder + QStringLiteral("/fi.kiemurala.Kiemurala.png");
        if (!QDir().mkpath(sizeFolder) || !kiemurala::icons::iconImage(*head, size).save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
