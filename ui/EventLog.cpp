/*
 * Writes time-stamped lines about timer and paint events, which it sees as a Qt event filter, to
 * files named in the environment. One class does both jobs: with a null window_ it logs timer
 * events, otherwise the paints of that window. Each log closes its own file and is deleted with
 * its parent.
 */
#include "ui/EventLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace {

// The steady clock is not moved by changes to the system's time, so differences between lines are
// true durations.
long long microsecondsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Null when the variable is unset or empty or the file cannot be opened; the caller then makes no
// log. An existing file is emptied.
std::FILE* openLog(const char* variable) {
    const QByteArray path = qgetenv(variable);
    if (path.isEmpty()) return nullptr;
    std::FILE* file = std::fopen(path.constData(), "w");
    if (file != nullptr) std::setvbuf(file, nullptr, _IOLBF, 0);  // a line at a time: the game may be killed
    return file;
}

}  // namespace

EventLog::EventLog(QObject* parent, std::FILE* file, QObject* window) : QObject(parent), file_(file), window_(window) {}

EventLog::~EventLog() {
    // file_ is not null here, since a log is made only for a file that opened.
    std::fclose(file_);
}

void EventLog::watchFromEnvironment(QTimer* movementTimer, QWidget* window) {
    if (std::FILE* ticks = openLog("KIEMURALA_TICK_LOG"))
        movementTimer->installEventFilter(new EventLog(movementTimer, ticks, nullptr));
    // Paint events go to each widget; the application sees them all first.
    if (std::FILE* paints = openLog("KIEMURALA_PAINT_LOG"))
        QCoreApplication::instance()->installEventFilter(new EventLog(window, paints, window));
}

bool EventLog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Timer && window_ == nullptr) {
        std::fprintf(file_, "%lld\n", microsecondsNow());
    } else if (event->type() == QEvent::Paint && window_ != nullptr) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && (widget == window_ || widget->window() == window_)) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            long long area = 0;
            // The rectangles of a QRegion do not overlap, so the sum is exact: 10 x 20 and 5 x 4
            // give 220, however large the bounds around them.
            for (const QRect& rect : region) area += static_cast<long long>(rect.width()) * rect.height();
            const QRect bounds = region.boundingRect();
            const QByteArray name = widget->objectName().isEmpty() ? QByteArray(widget->metaObject()->className())
                                                                   : widget->objectName().toUtf8();
            std::fprintf(file_, "%lld %s %d %d %d %d %lld\n", microsecondsNow(), name.constData(), bounds.x(),
                         bounds.y(), bounds.width(), bounds.height(), area);
        }
    }
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
