#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "model/Picture.h"
#include "support/SmallFields.h"
#include "ui/TForm1.h"

// Readable values in failure messages.
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace kiemurala::widgets {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs the event loop until `done` holds or the time is up; true when it held.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    return QTest::qWaitFor(done, milliseconds);
}

inline QColor rgb(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// A colour as a pixel holds it: 8 bits a channel.
inline QColor eightBit(const QColor& colour) {
    return QColor(colour.rgb());
}

// The colour of one pixel, without alpha.
inline QColor colourAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y)).toRgb();
}

// What a modal box or dialog showed, and how the main window looked while it was open.
struct BoxSeen {
    QString className;
    QString title;
    QString text;
    QRect geometry;   // the client area
    QPoint position;  // where it was moved to, as QWidget::pos() gives it
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    bool savesFile = false;  // a file dialog for saving rather than opening
    // The main window meanwhile.
    QString windowCaption;
    QColor windowColour;
    bool movementTimerActive = false;
    bool editorControlsShown = false;
};

// Answers the modal boxes and dialogs that the window opens, in order, from
// inside the nested event loop that each of them runs. A box that opens when
// no answer is left is recorded as unexpected and closed, so no test hangs.
class ModalScript : public QObject {
public:
    using Answer = std::function<void(QWidget* box)>;

    explicit ModalScript(TForm1* form) : form_(form) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
        poll_.start();
    }

    ModalScript& then(Answer answer) {
        answers_.push_back(std::move(answer));
        return *this;
    }

    bool finished() const { return answers_.empty(); }
    const std::vector<BoxSeen>& seen() const { return seen_; }
    const std::vector<BoxSeen>& unexpected() const { return unexpected_; }

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible() || box == handled_) return;
        handled_ = box;
        BoxSeen seen = describe(box);
        if (answers_.empty()) {
            unexpected_.push_back(seen);
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            else
                box->close();
            return;
        }
        seen_.push_back(seen);
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(box);
    }

    BoxSeen describe(QWidget* box) const {
        BoxSeen seen;
        seen.className = QString::fromLatin1(box->metaObject()->className());
        seen.title = box->windowTitle();
        seen.geometry = box->geometry();
        seen.position = box->pos();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            seen.className = QStringLiteral("QMessageBox");
            seen.text = message->text();
            seen.icon = message->icon();
            seen.buttons = message->standardButtons();
            if (message->defaultButton() != nullptr)
                seen.defaultButton = message->standardButton(message->defaultButton());
            if (auto* escape = qobject_cast<QPushButton*>(message->escapeButton()))
                seen.escapeButton = message->standardButton(escape);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(box)) {
            seen.className = QStringLiteral("QFileDialog");
            seen.savesFile = dialog->acceptMode() == QFileDialog::AcceptSave;
        }
        if (form_) {
            seen.windowCaption = form_->windowTitle();
            seen.windowColour = form_->clientArea()->background();
            seen.movementTimerActive = form_->Timer1->isActive();
            seen.editorControlsShown = form_->Button1->isVisible();
        }
        return seen;
    }

    QPointer<TForm1> form_;
    QTimer poll_;
    QPointer<QWidget> handled_;
    std::deque<Answer> answers_;
    std::vector<BoxSeen> seen_;
    std::vector<BoxSeen> unexpected_;
};

namespace answer {

// Closes a box that cannot be answered as the test meant, so the test goes on to fail.
inline void closeInstead(QWidget* box, const char* wanted) {
    ADD_FAILURE() << "expected " << wanted << ", got a " << box->metaObject()->className() << " titled \""
                  << box->windowTitle().toStdString() << '"';
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
}

// Clicks one of a message box's buttons.
inline ModalScript::Answer click(QMessageBox::StandardButton which) {
    return [which](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        QAbstractButton* button = message != nullptr ? message->button(which) : nullptr;
        if (button == nullptr) return closeInstead(box, "a message box with that button");
        button->click();
    };
}

// A key typed while the box is open; it goes to whatever in the box holds the focus.
inline ModalScript::Answer key(Qt::Key key) {
    return [key](QWidget* box) { QTest::keyClick(box->windowHandle(), key); };
}

// Cancels a file dialog.
inline ModalScript::Answer cancelDialog() {
    return [](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (dialog == nullptr) return closeInstead(box, "a file dialog");
        dialog->reject();
    };
}

}  // namespace answer

// Points KIEMURALA_ASSETS at a folder for the life of the object.
class ScopedAssetFolder {
public:
    explicit ScopedAssetFolder(const QString& folder) : previous_(qgetenv("KIEMURALA_ASSETS")) {
        qputenv("KIEMURALA_ASSETS", QFile::encodeName(folder));
    }
    ~ScopedAssetFolder() { qputenv("KIEMURALA_ASSETS", previous_); }
    ScopedAssetFolder(const ScopedAssetFolder&) = delete;
    ScopedAssetFolder& operator=(const ScopedAssetFolder&) = delete;

private:
    QByteArray previous_;
};

// A private copy of the game's assets, with one file left out.
inline std::unique_ptr<QTemporaryDir> assetsWithout(const QString& missing) {
    auto folder = std::make_unique<QTemporaryDir>();
    const QDir source(QStringLiteral(KIEMURALA_TEST_ASSETS));
    for (const QString& name : source.entryList(QDir::Files))
        if (name != missing) QFile::copy(source.filePath(name), folder->filePath(name));
    return folder;
}

// One main window, shown maximized and active as at start-up.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TForm1> form;

    void SetUp() override { openWindow(); }
    void TearDown() override { form.reset(); }

    void openWindow() {
        form = std::make_unique<TForm1>();
        ASSERT_TRUE(form->startupError().isEmpty()) << form->startupError().toStdString();
        form->showMaximized();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Offscreen there is no window manager to hand the activation back to the
    // window when a box or dialog closes; do what it would.
    void reactivate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A key typed on the keyboard: it goes to whatever holds the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    // A left click on a control, where the mouse would press it.
    void clickOn(QWidget* control) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          control->mapTo(form.get(), control->rect().center()));
    }

    // A file of the test's own holding these bytes.
    QString writeTestFile(const QString& name, const std::string& bytes) {
        const QString path = testFiles_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // A small field (rows as in support/SmallFields.h) in a file of the test's
    // own, loaded as the load command does once its dialog has given the file.
    void openSmallField(const std::vector<std::string>& rows, std::int32_t winLength, std::int32_t interval) {
        const QString name = QStringLiteral("field%1.kmf").arg(++testFileCount_);
        form->openFieldFile(writeTestFile(name, testing::fieldBytes(rows, winLength, interval)));
    }

    // Sets the two spin boxes and presses "&Valmis!". An interval of 0 never ticks,
    // so a test can run the movement tick itself.
    void startPlay(std::int32_t winLength = 19, std::int32_t interval = 0) {
        form->SpinEdit1->setValue(winLength);
        form->SpinEdit2->setValue(interval);
        form->Button1->click();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    // A spin box holds the focus through its line edit.
    bool holdsFocus(const QWidget* control) const {
        QWidget* now = focused();
        return now != nullptr && (now == control || control->isAncestorOf(now));
    }
    // A control's name in the window's design, for messages.
    std::string nameOf(const QWidget* widget) const {
        const std::vector<std::pair<const QWidget*, const char*>> names{{form->Button1, "Button1"},
                                                                        {form->Button2, "Button2"},
                                                                        {form->Button3, "Button3"},
                                                                        {form->Button4, "Button4"},
                                                                        {form->SpinEdit1, "SpinEdit1"},
                                                                        {form->SpinEdit2, "SpinEdit2"},
                                                                        {form->CheckBox1, "CheckBox1"},
                                                                        {form->OmenaNappi, "OmenaNappi"},
                                                                        {form->UkkoNappi, "UkkoNappi"},
                                                                        {form->TiiliNappi, "TiiliNappi"},
                                                                        {form->PalikkaNappi, "PalikkaNappi"},
                                                                        {form->KarkkiNappi, "KarkkiNappi"},
                                                                        {form->clientArea(), "the window itself"},
                                                                        {form.get(), "Form1"}};
        for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
            for (const auto& [control, name] : names)
                if (w == control) return name;
        return widget == nullptr ? "nothing" : widget->metaObject()->className();
    }
    std::string focusName() const { return nameOf(focused()); }

    Point head() const {
        const auto id = form->game().field().head();
        return id ? form->game().field().position(*id) : Point{-1, -1};
    }

    std::size_t count(std::int32_t kind) const { return form->game().field().countOfKind(kind); }

    bool editorControlsShown() const {
        for (QWidget* control : form->editorControls())
            if (!control->isVisible()) return false;
        return true;
    }
    bool editorControlsHidden() const {
        for (QWidget* control : form->editorControls())
            if (control->isVisible()) return false;
        return true;
    }

    QColor windowColour() const { return form->clientArea()->background(); }
    static QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

    // The client area as it is drawn now.
    QImage clientImage() const { return form->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private:
    QTemporaryDir testFiles_;
    int testFileCount_ = 0;
};

}  // namespace kiemurala::widgets
