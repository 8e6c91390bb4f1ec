/*
 * Builds the window's controls at fixed places on the canvas and answers questions about them:
 * which belong to the editor, how the focus moves, which button a key presses and which box holds
 * a setting. createControls() has to run first, as the lists and lookups hand out the pointers it
 * fills in. The texts go through Qt's translation, so access keys are read from the buttons' texts
 * and not fixed in the code.
 */
#include "ui/DesignedControls.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <utility>

#include "ui/Palette.h"
#include "ui/WindowLook.h"

using look::place;
using look::setHint;

void DesignedControls::createControls(QWidget* window, QWidget* canvas) {
    // The palette makes the five sprite buttons; their pointers are copied so that
    // editorControls() can list them beside the others.
    palette_ = new Palette(canvas);
    OmenaNappi = palette_->OmenaNappi;
    UkkoNappi = palette_->UkkoNappi;
    TiiliNappi = palette_->TiiliNappi;
    PalikkaNappi = palette_->PalikkaNappi;
    KarkkiNappi = palette_->KarkkiNappi;

    Label1 =
        place(new QLabel(QCoreApplication::translate("DesignedControls", "Voittoon tarvittava madon pituus:"), canvas),
              384, 424, 155, 13);
    setHint(Label1, QCoreApplication::translate(
                        "DesignedControls",
                        "Kuinka pitkä madon on oltava, että peli voitetaan (Huomaa, että madon aloituspituus on 3)"));
    Label2 =
        place(new QLabel(QCoreApplication::translate("DesignedControls", "Madon nopeus (millisekunteja):"), canvas),
              384, 472, 145, 13);
    // Labels size themselves to their text.
    Label1->adjustSize();
    Label2->adjustSize();
    setHint(Label2, QCoreApplication::translate("DesignedControls",
                                                "Kuinka nopeasti mato liikkuu yhden pykälän (1000 ms = 1 s)"));

    PituusLabel = new QLabel(QStringLiteral("3 / 19"), canvas);
    // The font is set before adjustSize(), which measures the text with it.
    PituusLabel->setFont(look::lengthFont());
    PituusLabel->move(682, 20);
    PituusLabel->adjustSize();

    auto pushButton = [canvas](const QString& text, int x, int y) {
        auto* button = place(new QPushButton(text, canvas), x, y, 75, 22);
        // Lets Enter press the button that has the focus, as Space does.
        button->setAutoDefault(true);
        return button;
    };
    Button1 = pushButton(QCoreApplication::translate("DesignedControls", "&Valmis!"), 256, 424);
    Button2 = pushButton(QCoreApplication::translate("DesignedControls", "&Tyhjennä"), 176, 424);
    setHint(Button2, QCoreApplication::translate("DesignedControls", "Tyhjentää koko kentän."));

    SpinEdit1 = place(new SpinEdit(canvas), 384, 442, 161, 22);
    SpinEdit1->setValue(19);
    // Read back from the label, so the label's hint must be set before this.
    setHint(SpinEdit1, Label1->toolTip());
    SpinEdit2 = place(new SpinEdit(canvas), 384, 490, 161, 22);
    SpinEdit2->setValue(200);
    setHint(SpinEdit2, Label2->toolTip());

    CheckBox1 =
        place(new QCheckBox(QCoreApplication::translate("DesignedControls", "Äänet"), canvas), 384, 520, 65, 17);
    CheckBox1->setChecked(true);

    Button3 = pushButton(QCoreApplication::translate("DesignedControls", "T&allenna..."), 176, 457);
    Button4 = pushButton(QCoreApplication::translate("DesignedControls", "&Lataa..."), 256, 457);

    const auto order = tabOrder();
    // Each call links one neighbouring pair: seven controls make six links, from Button1 to
    // Button2 and on to Button4.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) window->setTabOrder(order[i], order[i + 1]);
}

std::array<QWidget*, 14> DesignedControls::editorControls() const {
    return {Button1,      Button2,   Button3,     Button4, CheckBox1, OmenaNappi, TiiliNappi,
            PalikkaNappi, UkkoNappi, KarkkiNappi, Label1,  Label2,    SpinEdit1,  SpinEdit2};
}

std::array<QWidget*, 7> DesignedControls::tabOrder() const {
    return {Button1, Button2, SpinEdit1, SpinEdit2, CheckBox1, Button3, Button4};
}

// The access key is the letter after '&' in the button's text, in the player's
// language: V, T, A and L in Finnish.
int DesignedControls::accessKeyOf(const QAbstractButton* button) {
    // For "&Valmis!" the mnemonic is Alt+V, and key() drops the Alt and leaves Qt::Key_V. A text
    // without '&' gives an empty sequence.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

QPushButton* DesignedControls::designedButtonFor(int key) const {
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        if (key != 0 && accessKeyOf(button) == key) return button;
    return nullptr;
}

SpinEdit* DesignedControls::spinFor(kiemurala::Setting setting) const {
    // Every setting other than WinLength is answered with the speed's box.
    return setting == kiemurala::Setting::WinLength ? SpinEdit1 : SpinEdit2;
}
