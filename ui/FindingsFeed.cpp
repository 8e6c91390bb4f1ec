#include "ui/FindingsFeed.h"

#include <QLineEdit>

#include "editor/FieldCheck.h"
#include "ui/FindingsPanel.h"
#include "ui/SpinEdit.h"

FindingsFeed::FindingsFeed(QWidget* canvas, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval)
    : QObject(canvas), game_(game), winLength_(winLength), interval_(interval) {
    panel_ = new FindingsPanel(canvas);
    for (SpinEdit* spin : {winLength_, interval_})
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &FindingsFeed::update);
}

void FindingsFeed::setVisible(bool visible) {
    panel_->setVisible(visible);
    update();
}

void FindingsFeed::update() {
    // Only the editor shows it; play changes the field every tick.
    if (panel_->isHidden()) return;
    // The fireball tick runs every 300 ms in the editor too; mostly it changes nothing the check reads.
    Inputs now{game_.field().layoutRevision(), game_.state().Suunta, winLength_->text().toStdString(),
               interval_->text().toStdString()};
    if (checked_ == now) return;
    ++checksRun_;
    panel_->setResult(kiemurala::checkField(game_.field(), now.heading, now.winLength, now.interval));
    checked_ = std::move(now);
}
