#pragma once

#include <QObject>

#include "play/Game.h"

class FindingsPanel;
class QWidget;
class SpinEdit;

// Feeds the findings panel beside the field: the field check of the field and
// the two settings as they stand, in editor mode.
class FindingsFeed : public QObject {
    Q_OBJECT
public:
    FindingsFeed(QWidget* canvas, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval);

    FindingsPanel* panel() const { return panel_; }
    // Shown in editor mode only.
    void setVisible(bool visible);
    // The check again, while the panel is shown.
    void update();

private:
    const kiemurala::Game& game_;
    SpinEdit* winLength_;
    SpinEdit* interval_;
    FindingsPanel* panel_ = nullptr;
};
