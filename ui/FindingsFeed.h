#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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
    // The check again, while the panel is shown and only when what it reads may
    // have changed: the field's layout, the worm's heading or a setting's text.
    void update();
    // How many times the check has run.
    std::size_t checksRun() const { return checksRun_; }

private:
    struct Inputs {
        std::uint64_t layoutRevision = 0;
        std::string heading;
        std::string winLength;
        std::string interval;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    const kiemurala::Game& game_;
    SpinEdit* winLength_;
    SpinEdit* interval_;
    FindingsPanel* panel_ = nullptr;
    std::optional<Inputs> checked_;  // what the panel's result was found from
    std::size_t checksRun_ = 0;
};
