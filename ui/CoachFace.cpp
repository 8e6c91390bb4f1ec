/*
 * Tells during a game whether it can still be won, and on request in a pause marks a way to win.
 * movementTick() and askHint() both start runner_ on a snapshot and note in asked_ what the answer
 * is for; poll_ then calls takeAnswer(), which turns it into the line or the trail. A verdict that
 * no win is left sets lost_, which ends all searching until gameStarting().
 */
#include "ui/CoachFace.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "model/Geometry.h"

namespace {

// The line follows each tick: a search gets what the next tick leaves it, at most this.
kiemurala::LiveBudget lineBudget() {
    kiemurala::LiveBudget budget;
    budget.time = std::chrono::milliseconds(800);
    budget.states = 1'000'000;
    // 128 MiB; the 64-bit type keeps the shift from overflowing in larger budgets.
    budget.memoryBytes = std::uint64_t{128} << 20;
    return budget;
}

// The game waits for a hint: it may look longer and further.
kiemurala::LiveBudget hintBudget() {
    kiemurala::LiveBudget budget;
    budget.time = std::chrono::milliseconds(3000);
    budget.states = 4'000'000;
    budget.memoryBytes = std::uint64_t{256} << 20;
    return budget;
}

}  // namespace

HintTrail::HintTrail(QWidget* canvas) : QWidget(canvas) {
    // The trail lies over the playing area, so clicks must pass through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(kiemurala::ReunaBounds.left, kiemurala::ReunaBounds.top, kiemurala::ReunaBounds.width,
                kiemurala::ReunaBounds.height);
    hide();
}

void HintTrail::setCells(std::vector<kiemurala::Point> cells) {
    cells_ = std::move(cells);
    update();
}

void HintTrail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = static_cast<int>(cells_.size());
    // Drawn from the far end back, so that where marks overlap the nearer step is on top.
    for (int i = count - 1; i >= 0; --i) {
        const kiemurala::Point cell = cells_[static_cast<std::size_t>(i)];
        // Strong for the next steps, fainter further on.
        const int alpha = 255 - 150 * i / std::max(count, 1);
        // Cells are in the canvas's coordinates, so this widget's own corner is taken off. The 2.5
        // centres a mark of 5 in a square of 10.
        const QRectF mark(cell.x - kiemurala::ReunaBounds.left + 2.5, cell.y - kiemurala::ReunaBounds.top + 2.5, 5, 5);
        painter.setPen(QPen(QColor(0, 0, 0, alpha), 1));
        painter.setBrush(QColor(255, 215, 0, alpha));
        painter.drawEllipse(mark);
    }
}

// KIEMURALA_NO_COACH turns the coach off by merely being set, even to nothing; ticks, keys and
// hint requests are then ignored.
CoachFace::CoachFace(QWidget* canvas, Hooks hooks)
    : QObject(canvas),
      hooks_(std::move(hooks)),
      present_(!qEnvironmentVariableIsSet("KIEMURALA_NO_COACH")),
      line_(new QLabel(canvas)),
      trail_(new HintTrail(canvas)),
      poll_(new QTimer(this)),
      stale_(new QTimer(this)) {
    line_->setObjectName(QStringLiteral("CoachLine"));
    line_->move(LineLeft, LineTop);
    line_->setFocusPolicy(Qt::NoFocus);
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line_->hide();
    // Polled only while a search is out: nothing wakes while idle.
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &CoachFace::takeAnswer);
    stale_->setSingleShot(true);
    stale_->setInterval(StaleMs);
    connect(stale_, &QTimer::timeout, this, [this] {
        // No answer came for a newer moment: what the line said may be out of date.
        if (asked_ == Asked::Line && !lost_) show(QString());
    });
}

CoachFace::~CoachFace() {
    runner_.cancel();
}

// Undecided gives an empty text, which show() takes as hiding the line.
QString CoachFace::verdictText(kiemurala::LiveVerdict verdict) {
    switch (verdict) {
        case kiemurala::LiveVerdict::Winnable:
            return tr("Voitettavissa");
        case kiemurala::LiveVerdict::CannotBeWon:
            return tr("Ei enää voitettavissa");
        case kiemurala::LiveVerdict::Undecided:
            break;
    }
    return {};
}

// Clears all that the last game left. The search and its polling end first, so a late answer about
// the old game cannot set lost_ for the new one.
void CoachFace::gameStarting() {
    runner_.cancel();
    poll_->stop();
    stale_->stop();
    asked_ = Asked::Nothing;
    inGame_ = true;
    lost_ = false;
    hintRoute_ = {};
    trail_->hide();
    show(QString());
}

void CoachFace::movementTick() {
    if (!present_ || !inGame_ || !hooks_.playing()) return;
    // Once no win is left, none comes back: nothing more to search.
    if (lost_) return;
    runner_.start(hooks_.snapshot(), lineBudget());
    asked_ = Asked::Line;
    poll_->start();
    // Not restarted while running: with ticks coming faster than StaleMs it would otherwise be put
    // off for ever and an old verdict would stay up.
    if (!stale_->isActive()) stale_->start();
}

void CoachFace::gameOver() {
    runner_.cancel();
    poll_->stop();
    stale_->stop();
    asked_ = Asked::Nothing;
    inGame_ = false;
    trail_->hide();
    show(QString());
}

void CoachFace::setEditorMode(bool editor) {
    // Leaving editor mode needs nothing here, as gameStarting() sets up the next game.
    if (editor) gameOver();
}

void CoachFace::pauseChanged(bool paused) {
    if (paused) return;
    // Going on: the trail goes, and so does a hint still being looked for.
    trail_->hide();
    // A search for the line is left to finish; only a hint has lost its use once the game moves.
    if (asked_ == Asked::Hint) {
        runner_.cancel();
        poll_->stop();
        asked_ = Asked::Nothing;
        show(QString());
    }
}

// True means the key was used up. V counts only in a paused game, with or without Shift; with
// Ctrl, Alt or Meta it is left to others.
bool CoachFace::keyTaken(const QKeyEvent* event) {
    if (!present_ || event->key() != Qt::Key_V || !inGame_ || !hooks_.paused() || !hooks_.playing()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    askHint();
    return true;
}

void CoachFace::askHint() {
    if (!present_ || !inGame_ || !hooks_.paused()) return;
    // The answer is already known, so it is shown without a search.
    if (lost_) {
        show(verdictText(kiemurala::LiveVerdict::CannotBeWon));
        return;
    }
    stale_->stop();
    runner_.start(hooks_.snapshot(), hintBudget());
    asked_ = Asked::Hint;
    poll_->start();
    show(tr("Etsitään vihjettä…"));
}

void CoachFace::takeAnswer() {
    std::optional<kiemurala::LiveSearchRunner::Answer> answer = runner_.takeAnswer();
    // Nothing yet: poll_ goes on and asks again.
    if (!answer) return;
    poll_->stop();
    // Cleared as it is read, so the stale timer does not take this question for one still open.
    const Asked asked = std::exchange(asked_, Asked::Nothing);
    const kiemurala::LiveAnswer& found = answer->answer;
    // Holds whichever question was asked: a failed hint search that proves the loss also stops the
    // line's searches.
    if (found.verdict == kiemurala::LiveVerdict::CannotBeWon) lost_ = true;
    if (asked == Asked::Line) {
        // Counts afresh from this answer. When it runs out, the text is removed only if a newer
        // search for the line is still unanswered.
        stale_->start();
        show(verdictText(found.verdict));
        return;
    }
    if (asked != Asked::Hint) return;
    if (found.verdict != kiemurala::LiveVerdict::Winnable) {
        show(found.verdict == kiemurala::LiveVerdict::CannotBeWon ? verdictText(found.verdict)
                                                                  : tr("Vihjettä ei löytynyt."));
        return;
    }
    hintRoute_ = found.route;
    // The way to the win may be shorter than TrailTicks, and copying past its end must not happen.
    const std::size_t shown = std::min<std::size_t>(found.heads.size(), TrailTicks);
    trail_->setCells(
        std::vector<kiemurala::Point>(found.heads.begin(), found.heads.begin() + static_cast<std::ptrdiff_t>(shown)));
    trail_->show();
    // Brings the marks above the canvas's other child widgets.
    trail_->raise();
    show(tr("Vihje: seuraa merkkejä."));
    if (hooks_.hintShown) hooks_.hintShown();
}

void CoachFace::show(const QString& text) {
    line_->setText(text);
    if (text.isEmpty()) {
        line_->hide();
        return;
    }
    // No layout sizes the label, so without this a longer text would be cut to the width of the
    // one before.
    line_->adjustSize();
    line_->show();
}
