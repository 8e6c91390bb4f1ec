#pragma once

#include <QObject>
#include <QToolButton>

#include "editor/Editor.h"

class QButtonGroup;

// The palette under the field: five toggle buttons in one radio group, each
// showing its kind's glyph and hint. None is down at start; once one is, one stays down.
class Palette : public QObject {
    Q_OBJECT
public:
    explicit Palette(QWidget* canvas);

    // The palette button that is down; placing gives its kind.
    kiemurala::PaletteKind down() const;

    // Left to right on screen.
    QToolButton* OmenaNappi = nullptr;
    QToolButton* UkkoNappi = nullptr;
    QToolButton* TiiliNappi = nullptr;
    QToolButton* PalikkaNappi = nullptr;
    QToolButton* KarkkiNappi = nullptr;

private:
    QButtonGroup* group_ = nullptr;
};
