#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstring>

#include "ui/Boxes.h"
#include "ui/CheckCommand.h"
#include "ui/TForm1.h"

namespace {

// Without a window manager nothing maximizes a window; then it fills the
// screen's available area itself.
void fillScreenIfNotMaximized(TForm1& form) {
    QScreen* screen = form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    if (form.frameGeometry().width() < area.width() * 9 / 10 || form.frameGeometry().height() < area.height() * 8 / 10)
        form.setGeometry(area);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Checking field files needs no window and no display.
    if (argc > 1 && std::strcmp(argv[1], CheckOption) == 0) return runFieldCheckCommand(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(boxes::ApplicationTitle);

    TForm1 form;
    if (!form.startupError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), form.startupError());
        return 1;
    }
    form.showMaximized();
    QTimer::singleShot(500, &form, [&form] { fillScreenIfNotMaximized(form); });
    return app.exec();
}
