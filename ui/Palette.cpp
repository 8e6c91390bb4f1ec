/*
 * Builds five checkable buttons on the canvas and tells which one is checked. The exclusive group
 * keeps that choice unique, so no separate field stores it and down() reads the buttons
 * themselves.
 */
#include "ui/Palette.h"

#include <QButtonGroup>
#include <QCoreApplication>

#include "media/PaletteGlyphs.h"
#include "ui/WindowLook.h"

namespace {

// The glyph at every whole scale a zoomed window may ask for, each pixel a block
// of whole pixels: left to itself the icon would blur it to fit.
QIcon crispIcon(const QImage& glyph) {
    QIcon icon;
    for (int scale = 1; scale <= 8; ++scale) {
        QPixmap pixmap =
            QPixmap::fromImage(glyph.scaled(glyph.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // The ratio equals the scale, so the logical size stays the same: a glyph 16 wide at scale
        // 3 is 48 pixels at ratio 3, still 16 wide. The icon then holds one picture at eight
        // densities, not eight sizes.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

Palette::Palette(QWidget* canvas) : QObject(canvas), group_(new QButtonGroup(this)) {
    auto button = [this, canvas](kiemurala::Sprite sprite, int x, const QString& hint) {
        auto* button = look::place(new QToolButton(canvas), x, 424, 23, 22);
        const QImage glyph = paletteGlyph(sprite);
        button->setIcon(crispIcon(glyph));
        button->setIconSize(glyph.size());
        button->setCheckable(true);
        // A click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        look::setHint(button, hint);
        group_->addButton(button);
        return button;
    };
    group_->setExclusive(true);
    // Buttons 23 wide start 32 apart, leaving gaps of 9: the first ends at 31, the next begins at
    // 40.
    OmenaNappi = button(kiemurala::Sprite::Apple, 8, QCoreApplication::translate("Palette", "Omena"));
    UkkoNappi = button(kiemurala::Sprite::Man, 40, QCoreApplication::translate("Palette", "Ukko"));
    TiiliNappi = button(kiemurala::Sprite::Brick, 72, QCoreApplication::translate("Palette", "Tiili"));
    PalikkaNappi = button(kiemurala::Sprite::Block, 104, QCoreApplication::translate("Palette", "Palikka"));
    KarkkiNappi = button(kiemurala::Sprite::Candy, 136, QCoreApplication::translate("Palette", "Karkki"));
}

kiemurala::PaletteKind Palette::down() const {
    // Tested in this order; at most one is down.
    if (OmenaNappi->isChecked()) return kiemurala::PaletteKind::Apple;
    if (PalikkaNappi->isChecked()) return kiemurala::PaletteKind::Block;
    if (TiiliNappi->isChecked()) return kiemurala::PaletteKind::Brick;
    if (UkkoNappi->isChecked()) return kiemurala::PaletteKind::Man;
    if (KarkkiNappi->isChecked()) return kiemurala::PaletteKind::Candy;
    // The answer until a button is first checked, since the constructor checks none.
    return kiemurala::PaletteKind::None;
}
