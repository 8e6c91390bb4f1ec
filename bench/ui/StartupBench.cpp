// From the start of the process to the window's first frame: prints the
// milliseconds and exits. Run it under a real X server to include mapping.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "ui/TForm1.h"

namespace {

// How long this process has been alive, from the kernel's own start time.
double millisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
    const QByteArray statText = stat.readAll();
    // Field 22 (start time in clock ticks) counts from after the command name's closing parenthesis.
    const QList<QByteArray> fields = statText.mid(statText.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return (upSeconds - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class FirstFrame : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Let the frame reach the screen before reading the clock.
            QTimer::singleShot(0, [] {
                std::printf("first frame after %.1f ms\n", millisecondsSinceProcessStart());
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TForm1 form;
    FirstFrame watcher;
    form.clientArea()->installEventFilter(&watcher);
    form.showMaximized();
    return app.exec();
}
