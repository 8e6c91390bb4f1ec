#pragma once

#include <QObject>
#include <cstdio>

class QTimer;
class QWidget;

// Lines for the pace and paint measurements of bench/window/, written only
// when the environment asks for them; unset, nothing is watched at all.
//   KIEMURALA_TICK_LOG=FILE   one line per movement tick: the monotonic clock
//                             in microseconds as the timer fires, before the tick runs
//   KIEMURALA_PAINT_LOG=FILE  one line per paint event of the window or any of
//                             its widgets: the time in microseconds, the widget,
//                             and the bounding rectangle and pixel area of what it paints
class EventLog : public QObject {
    Q_OBJECT
public:
    // Starts the logs the environment names.
    static void watchFromEnvironment(QTimer* movementTimer, QWidget* window);

    ~EventLog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventLog(QObject* parent, std::FILE* file, QObject* window);

    std::FILE* file_;
    QObject* window_;  // for paints: only this window's widgets
};
