#include "ui/TForm1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/IntegerText.h"
#include "model/StartingField.h"
#include "play/Messages.h"
#include "media/AssetFolder.h"
#include "ui/Boxes.h"
#include "ui/FindingsPanel.h"
#include "media/PaletteGlyphs.h"
#include "media/SoundCues.h"
#include "media/SpriteFiles.h"

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Hints vanish five seconds after they are shown.
constexpr int HintHidePause = 5000;

// The first of the wanted families that is installed, so that a font of the
// same widths stands in for a missing one rather than whatever the system picks.
QString installedFamily(std::initializer_list<const char*> wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : wanted)
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) return QString::fromLatin1(family);
    return QString::fromLatin1(*wanted.begin());
}

// The font of the window's controls, or the closest one present.
QFont windowFont() {
    QFont font(installedFamily({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans"}));
    font.setPixelSize(11);
    return font;
}

QFont lengthFont() {
    QFont font(installedFamily({"Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif"}));
    font.setPixelSize(29);
    font.setBold(true);
    return font;
}

template <class Widget>
Widget* place(Widget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
    return widget;
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setToolTipDuration(HintHidePause);
}

QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), game_(*this), editor_(game_, *this, *this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(fromUtf8(kiemurala::Text::Caption));
    setFont(windowFont());
    setGeometry(207, 127, 349, 401);
    setAcceptDrops(true);

    canvas_ = new FieldCanvas(game_.field());
    canvas_->setBackground(buttonFace());
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    createControls();
    kiemurala::createStartingField(game_.field());
    findings_ = new FindingsPanel(canvas_);
    for (SpinEdit* spin : {SpinEdit1, SpinEdit2})
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TForm1::updateFindings);
    createHistoryControls();

    canvas_->onKey = [this](QKeyEvent* event) { typed(event); };
    canvas_->onBarePress = [this](QPoint point) { FormMouseDown(point.x(), point.y()); };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* control : tabOrder())
            if (now != nullptr && (now == control || control->isAncestorOf(now))) lastFocused_ = control;
    });

    sounds_ = std::make_unique<SoundCues>();
    // The cues go while the event loop still runs; see SoundCues::shutDown.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { sounds_->shutDown(); });
    startupError_ = sounds_->open();
    if (!startupError_.isEmpty()) return;

    game_.FormCreate();
    updateFindings();
    TuliPalloTimer->start();
}

TForm1::~TForm1() {
    // The controls are destroyed after this window part of the object; the focus
    // changes that causes must not reach the handler that remembers the last one.
    if (qApp != nullptr) disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    Timer1->stop();
    TuliPalloTimer->stop();
    // While every part of the window is still there to answer the events that shutting sound down lets through.
    sounds_.reset();
}

void TForm1::createControls() {
    auto paletteButton = [this](kiemurala::Sprite sprite, int x, const char* hint) {
        auto* button = place(new QToolButton(canvas_), x, 424, 23, 22);
        const QImage glyph = paletteGlyph(sprite);
        button->setIcon(QIcon(QPixmap::fromImage(glyph)));
        button->setIconSize(glyph.size());
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        setHint(button, QString::fromUtf8(hint));
        palette_->addButton(button);
        return button;
    };
    palette_ = new QButtonGroup(this);
    palette_->setExclusive(true);
    OmenaNappi = paletteButton(kiemurala::Sprite::Apple, 8, "Omena");
    UkkoNappi = paletteButton(kiemurala::Sprite::Man, 40, "Ukko");
    TiiliNappi = paletteButton(kiemurala::Sprite::Brick, 72, "Tiili");
    PalikkaNappi = paletteButton(kiemurala::Sprite::Block, 104, "Palikka");
    KarkkiNappi = paletteButton(kiemurala::Sprite::Candy, 136, "Karkki");

    Label1 = place(new QLabel(QString::fromUtf8("Voittoon tarvittava madon pituus:"), canvas_), 384, 424, 155, 13);
    setHint(Label1, QString::fromUtf8(
                        "Kuinka pitkä madon on oltava, että peli voitetaan (Huomaa, että madon aloituspituus on 3)"));
    Label2 = place(new QLabel(QString::fromUtf8("Madon nopeus (millisekunteja):"), canvas_), 384, 472, 145, 13);
    // Labels size themselves to their text.
    Label1->adjustSize();
    Label2->adjustSize();
    setHint(Label2, QString::fromUtf8("Kuinka nopeasti mato liikkuu yhden pykälän (1000 ms = 1 s)"));

    PituusLabel = new QLabel(QStringLiteral("3 / 19"), canvas_);
    PituusLabel->setFont(lengthFont());
    PituusLabel->move(682, 20);
    PituusLabel->adjustSize();

    auto pushButton = [this](const char* text, int x, int y) {
        auto* button = place(new QPushButton(QString::fromUtf8(text), canvas_), x, y, 75, 22);
        button->setAutoDefault(true);
        button->installEventFilter(this);
        return button;
    };
    Button1 = pushButton("&Valmis!", 256, 424);
    Button2 = pushButton("&Tyhjennä", 176, 424);
    setHint(Button2, QString::fromUtf8("Tyhjentää koko kentän."));

    SpinEdit1 = place(new SpinEdit(canvas_), 384, 442, 161, 22);
    SpinEdit1->setValue(19);
    setHint(SpinEdit1, Label1->toolTip());
    SpinEdit2 = place(new SpinEdit(canvas_), 384, 490, 161, 22);
    SpinEdit2->setValue(200);
    setHint(SpinEdit2, Label2->toolTip());

    CheckBox1 = place(new QCheckBox(QString::fromUtf8("Äänet"), canvas_), 384, 520, 65, 17);
    CheckBox1->setChecked(true);
    CheckBox1->installEventFilter(this);

    Button3 = pushButton("T&allenna...", 176, 457);
    Button4 = pushButton("&Lataa...", 256, 457);

    const auto order = tabOrder();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    TuliPalloTimer = new QTimer(this);
    TuliPalloTimer->setInterval(300);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(TuliPalloTimer, &QTimer::timeout, this, &TForm1::TuliPalloTimerTimer);
}

std::array<QWidget*, 14> TForm1::editorControls() const {
    return {Button1,      Button2,   Button3,     Button4, CheckBox1, OmenaNappi, TiiliNappi,
            PalikkaNappi, UkkoNappi, KarkkiNappi, Label1,  Label2,    SpinEdit1,  SpinEdit2};
}

std::array<QWidget*, 7> TForm1::tabOrder() const {
    return {Button1, Button2, SpinEdit1, SpinEdit2, CheckBox1, Button3, Button4};
}

// --- Handlers --------------------------------------------------------------

void TForm1::Timer1Timer() {
    game_.Timer1Timer();
    refresh();
}

void TForm1::TuliPalloTimerTimer() {
    game_.TuliPalloTimerTimer();
    refresh();
}

void TForm1::FormKeyPress(char key) {
    game_.FormKeyPress(key);
    refresh();
}

void TForm1::FormMouseDown(int x, int y) {
    editor_.FormMouseDown(x, y, paletteDown());
    fieldEdited();
}

kiemurala::PaletteKind TForm1::paletteDown() const {
    // Tested in this order; at most one is down.
    if (OmenaNappi->isChecked()) return kiemurala::PaletteKind::Apple;
    if (PalikkaNappi->isChecked()) return kiemurala::PaletteKind::Block;
    if (TiiliNappi->isChecked()) return kiemurala::PaletteKind::Brick;
    if (UkkoNappi->isChecked()) return kiemurala::PaletteKind::Man;
    if (KarkkiNappi->isChecked()) return kiemurala::PaletteKind::Candy;
    return kiemurala::PaletteKind::None;
}

void TForm1::Button1Click() {
    editor_.playStarting();
    game_.AloitaPeli(SpinEdit1->value(), static_cast<std::uint32_t>(SpinEdit2->value()));
    refresh();
}

void TForm1::Button2Click() {
    editor_.Button2Click();
    fieldEdited();
}

void TForm1::Button3Click() {
    editor_.Button3Click();
}

void TForm1::Button4Click() {
    editor_.Button4Click();
    fieldEdited();
}

void TForm1::CheckBox1Click() {
    game_.state().Aanet = CheckBox1->isChecked();
}

// --- Keyboard and focus ----------------------------------------------------

bool TForm1::windowHoldsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return true;
    for (QWidget* control : tabOrder())
        if (focused == control || control->isAncestorOf(focused)) return false;
    return true;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    typed(event);
}

void TForm1::typed(QKeyEvent* event) {
    // A key that a control let pass never reaches the game.
    event->accept();
    if (!windowHoldsFocus()) return;
    // Arrow keys steer like the keypad digits they share keys with.
    switch (event->key()) {
        case Qt::Key_Up:
            FormKeyPress('8');
            return;
        case Qt::Key_Down:
            FormKeyPress('2');
            return;
        case Qt::Key_Left:
            FormKeyPress('4');
            return;
        case Qt::Key_Right:
            FormKeyPress('6');
            return;
        default:
            break;
    }
    for (QChar c : event->text())
        if (c.unicode() < 256) FormKeyPress(static_cast<char>(c.unicode()));
}

QPushButton* TForm1::buttonForAccessKey(int key) const {
    switch (key) {
        case Qt::Key_V:
            return Button1;
        case Qt::Key_T:
            return Button2;
        case Qt::Key_A:
            return Button3;
        case Qt::Key_L:
            return Button4;
        default:
            return nullptr;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // An access key presses its button at once, as Enter does, rather than after
    // Qt's pressed-look animation: keys typed right after it must find the new mode.
    if (event->type() == QEvent::Shortcut) {
        if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && button->isVisible()) {
            button->click();
            return true;
        }
    }
    // While a push button or the check box holds the focus, an access key works without Alt.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QPushButton* button = buttonForAccessKey(key->key());
            if (button != nullptr && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(event);
        restoreFocus();
        return handled;
    }
    return QWidget::event(event);
}

void TForm1::restoreFocus() {
    QWidget* target = nullptr;
    if (lastFocused_ && lastFocused_->isVisible() && lastFocused_->isEnabled()) {
        target = lastFocused_;
    } else {
        for (QWidget* control : tabOrder())
            if (control->isVisible() && control->isEnabled()) {
                target = control;
                break;
            }
    }
    if (target != nullptr)
        target->setFocus(Qt::ActiveWindowFocusReason);
    else
        canvas_->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::refresh() {
    canvas_->update();
    // Placing, clearing, loading and fireballs in editor mode all change the field.
    updateFindings();
}

// --- The field check -------------------------------------------------------

void TForm1::updateFindings() {
    // Only the editor shows it; play changes the field every tick.
    if (findings_ == nullptr || findings_->isHidden()) return;
    findings_->setResult(kiemurala::checkField(game_.field(), game_.state().Suunta, SpinEdit1->text().toStdString(),
                                               SpinEdit2->text().toStdString()));
}

// --- The port --------------------------------------------------------------

kiemurala::NewGameAnswer TForm1::askNewGame() {
    refresh();
    const bool retry = boxes::askNewGame(this);
    restoreFocus();
    return retry ? kiemurala::NewGameAnswer::Retry : kiemurala::NewGameAnswer::Cancel;
}

void TForm1::showWin() {
    refresh();
    boxes::showWin(this);
    restoreFocus();
}

void TForm1::showError(const std::string& message) {
    refresh();
    boxes::showError(this, QString::fromStdString(message));
    restoreFocus();
}

void TForm1::playCue(kiemurala::Cue cue) {
    if (sounds_) sounds_->play(cue);
}

kiemurala::SpriteResult TForm1::readSprite(kiemurala::Sprite sprite) {
    return kiemurala::readSpriteFile(sprite);
}

void TForm1::setEditorControlsVisible(bool visible) {
    if (!visible && !windowHoldsFocus()) {
        // The focus goes to the window itself, and no control counts as having held it.
        canvas_->setFocus(Qt::OtherFocusReason);
        lastFocused_ = nullptr;
    }
    for (QWidget* control : editorControls()) control->setVisible(visible);
    if (findings_ != nullptr) findings_->setVisible(visible);
    updateFindings();
    showHistoryHints();
}

void TForm1::setBorderVisible(bool visible) {
    canvas_->setBorderShown(visible);
}

void TForm1::setColour(kiemurala::WindowColour colour) {
    switch (colour) {
        case kiemurala::WindowColour::ButtonFace:
            canvas_->setBackground(buttonFace());
            break;
        case kiemurala::WindowColour::Black:
            canvas_->setBackground(QColor(0, 0, 0));
            break;
        case kiemurala::WindowColour::Purple:
            canvas_->setBackground(QColor(128, 0, 128));
            break;
    }
}

void TForm1::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TForm1::setLengthText(const std::string& text) {
    PituusLabel->setText(QString::fromStdString(text));
    PituusLabel->adjustSize();
}

void TForm1::setMovementTimerInterval(std::uint32_t milliseconds) {
    movementInterval_ = milliseconds;
    if (movementTimerOn_) startMovementTimer();
}

void TForm1::startMovementTimer() {
    movementTimerOn_ = true;
    // An interval of 0, or of 2^31 ms and more, never fires.
    if (movementInterval_ == 0 || movementInterval_ > 0x7FFFFFFFu) {
        Timer1->stop();
        return;
    }
    Timer1->start(static_cast<int>(movementInterval_));
}

void TForm1::stopMovementTimer() {
    movementTimerOn_ = false;
    Timer1->stop();
}

void TForm1::closeWindow() {
    close();
}

void TForm1::runLoadCommand() {
    // The game just over becomes a step, then the load runs. A failure goes on
    // up, through the new game, to the handler that ran it.
    try {
        editor_.loadAfterGame();
    } catch (...) {
        fieldEdited();
        throw;
    }
    fieldEdited();
}
