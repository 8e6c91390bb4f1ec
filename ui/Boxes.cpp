#include "ui/Boxes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "editor/Editor.h"
#include "play/HandlerError.h"
#include "play/Messages.h"
#include "ui/Translation.h"

namespace boxes {

namespace {

// A message box that takes its place once it knows its final size, just
// before it appears on screen.
class PlacedBox : public QMessageBox {
public:
    PlacedBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent,
              std::function<QPoint(const QSize&)> place)
        : QMessageBox(icon, title, text, buttons, parent), place_(std::move(place)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        move(place_(size()));
    }

private:
    std::function<QPoint(const QSize&)> place_;
};

QPoint screenCentre(QWidget* parent, const QSize& size) {
    QScreen* screen =
        parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace

void showWin(QWidget* parent) {
    PlacedBox box(QMessageBox::NoIcon, ApplicationTitle, translation::ruleText(kiemurala::Text::Win), QMessageBox::Ok,
                  parent, [parent](const QSize& size) { return screenCentre(parent, size); });
    box.exec();
}

// A question at the new-game box's place: true when `accept`, the default
// button, is chosen; `reject` also answers Escape and the close button.
bool ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
         QMessageBox::StandardButton accept, QMessageBox::StandardButton reject) {
    PlacedBox box(icon, title, text, QMessageBox::NoButton, parent, [](const QSize&) { return NewGameBoxPosition; });
    QPushButton* acceptButton = box.addButton(accept);
    box.setEscapeButton(box.addButton(reject));
    box.setDefaultButton(acceptButton);
    box.move(NewGameBoxPosition);
    box.exec();
    return box.clickedButton() == acceptButton;
}

bool askNewGame(QWidget* parent) {
    // The two lines are held with a carriage return between them; a label breaks lines at '\n'.
    QString text = translation::ruleText(kiemurala::Text::NewGameQuestion);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return ask(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Retry, QMessageBox::Cancel);
}

bool askClear(QWidget* parent) {
    return ask(parent, QMessageBox::Question, QStringLiteral("Confirm"),
               translation::ruleText(kiemurala::ClearQuestion), QMessageBox::Yes, QMessageBox::No);
}

void showError(QWidget* parent, const QString& message) {
    const QString text = QString::fromStdString(kiemurala::errorBoxText(message.toStdString()));
    PlacedBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok, parent,
                  [parent](const QSize& size) { return screenCentre(parent, size); });
    // The message may quote a file's line: shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace boxes
