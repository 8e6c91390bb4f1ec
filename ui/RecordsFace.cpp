#include "ui/RecordsFace.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "editor/FieldFile.h"
#include "records/RecordKey.h"
#include "records/RecordsWorker.h"
#include "ui/FieldCanvas.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsText.h"
#include "ui/ShortestFace.h"
#include "ui/SpinEdit.h"
#include "ui/Translation.h"

namespace {

QColor recordsColour() {
    return QColor(0, 0, 128);
}

// A line under the length display, shown only when it has something to say.
QLabel* lineUnderLength(FieldCanvas* canvas, const QString& name, int top) {
    auto* line = new QLabel(canvas);
    line->setObjectName(name);
    line->move(RecordsFace::PlayLineLeft, top);
    line->setFocusPolicy(Qt::NoFocus);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    return line;
}

}  // namespace

RecordsFace::RecordsFace(FieldCanvas* canvas, const kiemurala::Game& game, SpinEdit* winLength, SpinEdit* interval,
                         FindingsPanel* panel, QString databasePath)
    : QObject(canvas),
      canvas_(canvas),
      game_(game),
      winLength_(winLength),
      interval_(interval),
      panel_(panel),
      path_(std::move(databasePath)) {
    playLine_ = lineUnderLength(canvas, QStringLiteral("RecordsPlayLine"), PlayLineTop);
    shortestLine_ = lineUnderLength(canvas, QStringLiteral("RecordsShortestLine"), ShortestLineTop);
    poll_ = new QTimer(this);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &RecordsFace::takeNews);
    for (SpinEdit* spin : {winLength_, interval_})
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &RecordsFace::fieldMayHaveChanged);
    // The starting field's records, once the window is up.
    QTimer::singleShot(0, this, &RecordsFace::fieldMayHaveChanged);
}

RecordsFace::~RecordsFace() {
    worker_.reset();
}

kiemurala::RecordsWorker& RecordsFace::worker() {
    // Made when first needed: a window that never plays or edits starts no thread.
    if (!worker_) worker_ = std::make_unique<kiemurala::RecordsWorker>(path_);
    return *worker_;
}

// Something was asked of the worker: its news is taken every few milliseconds
// until all is answered. The news crosses under the worker's own mutex only.
void RecordsFace::handedOver() {
    if (!poll_->isActive()) poll_->start();
}

std::string RecordsFace::currentKey() const {
    return kiemurala::recordKey(game_.field(), winLength_->value(), interval_->value());
}

const kiemurala::FieldRecords* RecordsFace::known(const std::string& key) const {
    const auto found = known_.find(key);
    return found == known_.end() ? nullptr : &found->second;
}

void RecordsFace::ask(const std::string& key) {
    ++asked_;
    worker().lookUp({key});
    handedOver();
}

void RecordsFace::lookUpMany(std::vector<std::string> keys) {
    if (keys.empty()) return;
    ++asked_;
    worker().lookUp(std::move(keys));
    handedOver();
}

void RecordsFace::lookUpShortest(std::vector<std::string> keys) {
    if (keys.empty()) return;
    ++asked_;
    worker().lookUpShortest(std::move(keys));
    handedOver();
}

void RecordsFace::keepShortest(kiemurala::FieldShortest answer) {
    ++keeping_;
    worker().keepShortest(std::move(answer));
    handedOver();
}

// --- A game ----------------------------------------------------------------

void RecordsFace::gameStarting() {
    Playing playing;
    // As currentKey() makes it, the field's bytes kept for its shortest.
    playBytes_ = kiemurala::FieldFile::write(game_.field(), winLength_->value(), interval_->value());
    playing.record.field = kiemurala::recordKey(playBytes_);
    playing.record.started = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    playing.record.winLength = winLength_->value();
    playing.record.intervalMs = interval_->value();
    playing.route.start();
    playKey_ = playing.record.field;
    playing_ = std::move(playing);
    wonTicks_.reset();
    showPlayLine();
    showShortestLine();
    // Another game may have written a better one meanwhile.
    ask(playKey_);
}

void RecordsFace::hintShown() {
    if (playing_) playing_->record.hinted = true;
}

void RecordsFace::notAGame() {
    playing_.reset();
    playKey_.clear();
    wonTicks_.reset();
    showPlayLine();
    showShortestLine();
}

void RecordsFace::movementTick() {
    if (playing_) playing_->route.movementTick();
}

void RecordsFace::keyTyped(char key) {
    if (playing_) playing_->route.key(key);
}

void RecordsFace::gameWon() {
    if (!playing_) return;
    const kiemurala::FieldRecords* records = known(playKey_);
    const kiemurala::BestWin* best = records != nullptr && records->best ? &*records->best : nullptr;
    if (best == nullptr || playing_->route.ticks() < best->ticks) {
        playing_->beaten = true;
        playLine_->setText(recordsText::newBestLine(playing_->route.ticks(), playing_->record.intervalMs, best));
    }
    showPlayLine();
    // How the win compares with the shortest: known, or sought before anything else.
    wonTicks_ = playing_->route.ticks();
    if (shortest_ != nullptr) shortest_->want(playKey_, playBytes_, true);
    showShortestLine();
}

void RecordsFace::gameOver() {
    if (!playing_) return;
    kiemurala::GameRecord record = std::move(playing_->record);
    const kiemurala::GameState& state = game_.state();
    // A death counts only below the win length, so a game that ends there was won.
    // The death message is kept in Finnish whatever the language shown.
    record.outcome = state.Pituus < state.VoittoPituus ? translation::finnishCaption(canvas_->window())
                                                       : std::string(kiemurala::WonOutcome);
    record.ticks = playing_->route.ticks();
    record.length = state.Pituus;
    record.route = kiemurala::writeRoute(playing_->route.route());
    playing_.reset();
    ++recording_;
    worker().record(std::move(record));
    handedOver();
    showPlayLine();
}

// --- What the player sees --------------------------------------------------

void RecordsFace::setEditorMode(bool editor) {
    editorMode_ = editor;
    if (editor) {
        playKey_.clear();
        wonTicks_.reset();
    }
    showPlayLine();
    showShortestLine();
    fieldMayHaveChanged();
}

void RecordsFace::fieldMayHaveChanged() {
    if (!editorMode_) return;
    const std::string key = currentKey();
    if (key == editorKey_) return;
    editorKey_ = key;
    showPanel();
    ask(key);
}

void RecordsFace::showPanel() {
    std::vector<FindingsPanel::Line> lines;
    if (const kiemurala::FieldRecords* records = known(editorKey_); records != nullptr && records->played > 0) {
        lines.push_back({recordsText::playedLine(*records), recordsColour(), false});
        if (records->best) lines.push_back({recordsText::bestLine(*records->best), recordsColour(), false});
    }
    if (cannotWrite_) lines.push_back({recordsText::cannotWriteLine(), FindingsPanel::warningColour(), false});
    for (const QString& aside : movedAside_)
        lines.push_back(
            {recordsText::movedAsideLine(QFileInfo(aside).fileName()), FindingsPanel::warningColour(), false});
    panel_->setSection(FindingsPanel::Section::Bottom, lines);
}

void RecordsFace::showPlayLine() {
    if (editorMode_ || playKey_.empty()) {
        playLine_->hide();
        return;
    }
    // During a game the line tells the best; once the game is over it keeps what it said.
    if (playing_ && !playing_->beaten) {
        const kiemurala::FieldRecords* records = known(playKey_);
        playLine_->setText(records != nullptr && records->best ? recordsText::playLine(*records->best) : QString());
    }
    if (playLine_->text().isEmpty()) {
        playLine_->hide();
        return;
    }
    showUnderLength(playLine_);
}

void RecordsFace::showShortestLine() {
    if (editorMode_ || playKey_.empty() || !wonTicks_) {
        shortestLine_->hide();
        return;
    }
    shortestLine_->setText(recordsText::shortestLine(*wonTicks_,
                                                     shortest_ != nullptr ? shortest_->known(playKey_) : nullptr,
                                                     shortest_ != nullptr && shortest_->seeking(playKey_)));
    showUnderLength(shortestLine_);
}

void RecordsFace::shortestChanged(const std::string& key) {
    if (key == playKey_) showShortestLine();
}

void RecordsFace::showUnderLength(QLabel* line) {
    // Readable on the black of a death and the purple of a win too.
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, canvas_->background().lightness() < 100
                                               ? QColor(Qt::white)
                                               : canvas_->palette().color(QPalette::WindowText));
    line->setPalette(palette);
    line->adjustSize();
    line->show();
}

void RecordsFace::takeNews() {
    if (!worker_) return;
    kiemurala::RecordsNews news = worker_->takeNews();
    if (news.empty()) return;
    asked_ -= static_cast<int>(news.lookUpsAnswered);
    recording_ -= static_cast<int>(news.gamesTaken);
    keeping_ -= static_cast<int>(news.shortestTaken);
    for (const kiemurala::FieldShortest& shortest : news.shortest)
        if (onShortest) onShortest(shortest);
    for (kiemurala::FieldRecords& records : news.records) {
        if (onRecords) onRecords(records);
        known_[records.field] = std::move(records);
    }
    // Only the fields shown are kept: every edit makes another.
    std::erase_if(known_, [this](const auto& entry) { return entry.first != editorKey_ && entry.first != playKey_; });
    // One line while games cannot be written, gone once one is.
    if (news.writeTrouble && news.writeTrouble->status == kiemurala::StoreStatus::Unwritable)
        cannotWrite_ = true;
    else if (news.written > 0)
        cannotWrite_ = false;
    movedAside_.insert(movedAside_.end(), news.movedAside.begin(), news.movedAside.end());
    if (settled()) poll_->stop();
    showPanel();
    showPlayLine();
}
