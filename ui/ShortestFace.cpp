#include "ui/ShortestFace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "editor/LibraryShortest.h"
#include "media/FieldFolders.h"

namespace {

// A field of the player's own is searched for while the player edits or
// reads the chooser, never while a game runs, with the core the game leaves
// free. The state budget is the solver's own and exact; thirty seconds let it
// run out on this machine (fields the solver leaves unproven there stop at the
// budget of states or of memory in 4 to 9 s), so that an answer kept seldom
// depends on the machine, yet a search does not hold a core for long.
kiemurala::SolveResult solveGently(std::string fieldBytes, const kiemurala::SolveOptions& options) {
    // This thread only: the window and the game's own threads come first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    return kiemurala::solveField(std::move(fieldBytes), options);
}

std::string utcNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace

ShortestFace::ShortestFace(QObject* parent, Hooks hooks, kiemurala::SolveOptions options, QString libraryFile)
    : QObject(parent),
      hooks_(std::move(hooks)),
      options_(std::move(options)),
      libraryFile_(std::move(libraryFile)),
      runner_(std::make_unique<kiemurala::BackgroundSolver>(options_, solveGently)) {
    poll_ = new QTimer(this);
    poll_->setInterval(PollMs);
    // The answer crosses under the runner's own mutex, taken by polling.
    connect(poll_, &QTimer::timeout, this, &ShortestFace::takeAnswer);
}

ShortestFace::~ShortestFace() = default;

kiemurala::SolveOptions ShortestFace::backgroundOptions() {
    kiemurala::SolveOptions options;
    options.timeLimit = TimeLimit;
    return options;
}

void ShortestFace::loadLibrary() const {
    if (libraryRead_) return;
    libraryRead_ = true;
    QFile file(libraryFile_.isEmpty()
                   ? QDir(kiemurala::sampleFieldsFolder())
                         .filePath(QString::fromUtf8(kiemurala::LibraryShortestFile.data(),
                                                     static_cast<qsizetype>(kiemurala::LibraryShortestFile.size())))
                   : libraryFile_);
    if (!file.open(QIODevice::ReadOnly)) return;
    constexpr qint64 Longest = 1 << 20;
    const QByteArray text = file.read(Longest);
    const kiemurala::LibraryShortestReading reading =
        kiemurala::readLibraryShortest(std::string_view(text.data(), static_cast<std::size_t>(text.size())));
    for (const kiemurala::LibraryShortest& entry : reading.entries) {
        kiemurala::FieldShortest shortest;
        shortest.field = entry.key;
        shortest.kind = entry.proven ? kiemurala::ShortestKind::Shortest : kiemurala::ShortestKind::Found;
        shortest.ticks = entry.ticks;
        library_[entry.key] = std::move(shortest);
    }
}

const kiemurala::FieldShortest* ShortestFace::known(const std::string& key) const {
    loadLibrary();
    if (const auto found = library_.find(key); found != library_.end()) return &found->second;
    const auto found = answers_.find(key);
    return found == answers_.end() || !found->second.known() ? nullptr : &found->second;
}

bool ShortestFace::seeking(const std::string& key) const {
    const kiemurala::FieldShortest* shortest = known(key);
    if (shortest != nullptr && shortest->final()) return false;
    if (asking_.count(key) != 0 || (current_ && current_->key == key)) return true;
    return std::any_of(queue_.begin(), queue_.end(), [&](const Search& search) { return search.key == key; });
}

bool ShortestFace::worthSearching(const std::string& key) const {
    loadLibrary();
    // The library's routes are the solver's longest searches: never again here.
    if (library_.count(key) != 0) return false;
    const auto found = answers_.find(key);
    return found == answers_.end() || found->second.worthSearching(kiemurala::ShortestBudget::of(options_));
}

void ShortestFace::want(const std::string& key, std::string fieldBytes, bool first) {
    if (key.empty() || !worthSearching(key)) return;
    if (auto heard = heard_.extract(key)) {
        absorb(heard.mapped());
        if (hooks_.keep) hooks_.keep(heard.mapped());
        if (!worthSearching(key)) return;
    }
    if (asking_.count(key) != 0) {
        if (first) firstAsked_.insert(key);
        return;
    }
    // Looked up already in this run: only a search can tell more.
    if (answers_.count(key) != 0) return enqueue(key, std::move(fieldBytes), first);
    asking_[key] = {key, std::move(fieldBytes)};
    if (first) firstAsked_.insert(key);
    askLater(key);
}

void ShortestFace::heard(const std::string& key, const kiemurala::SolveResult& result,
                         const kiemurala::SolveOptions& options) {
    if (std::optional<kiemurala::FieldShortest> answer = kiemurala::shortestFromResult(key, result, options, utcNow()))
        heard_[key] = std::move(*answer);
}

// Every field wanted in one turn of the event loop is looked up at once.
void ShortestFace::askLater(const std::string& key) {
    toAsk_.push_back(key);
    if (toAsk_.size() == 1) QTimer::singleShot(0, this, &ShortestFace::askNow);
}

void ShortestFace::askNow() {
    std::vector<std::string> keys = std::exchange(toAsk_, {});
    if (keys.empty()) return;
    if (hooks_.lookUp) {
        hooks_.lookUp(std::move(keys));
        return;
    }
    // Nothing keeps answers: every field is searched.
    for (const std::string& key : keys) kept(kiemurala::unknownShortest(key));
}

void ShortestFace::absorb(const kiemurala::FieldShortest& answer) {
    auto [at, added] = answers_.try_emplace(answer.field, answer);
    if (!added) at->second = kiemurala::mergeShortest(at->second, answer);
}

void ShortestFace::kept(const kiemurala::FieldShortest& kept) {
    const kiemurala::FieldShortest* before = known(kept.field);
    const kiemurala::FieldShortest was = before != nullptr ? *before : kiemurala::FieldShortest{};
    absorb(kept);
    if (auto asked = asking_.extract(kept.field)) {
        const bool first = firstAsked_.erase(kept.field) != 0;
        if (worthSearching(kept.field)) enqueue(kept.field, std::move(asked.mapped().fieldBytes), first);
    }
    const kiemurala::FieldShortest* now = known(kept.field);
    if (hooks_.changed && now != nullptr && *now != was) hooks_.changed(kept.field);
}

void ShortestFace::enqueue(const std::string& key, std::string fieldBytes, bool first) {
    if (current_ && current_->key == key) return;
    if (first && current_) {
        // The field wanted first does not wait for another's search: that one starts again after it.
        runner_->cancel();
        poll_->stop();
        queue_.push_front(std::move(*current_));
        current_.reset();
    }
    const auto waiting =
        std::find_if(queue_.begin(), queue_.end(), [&](const Search& search) { return search.key == key; });
    if (waiting != queue_.end()) {
        if (!first) return;
        Search search = std::move(*waiting);
        queue_.erase(waiting);
        queue_.push_front(std::move(search));
    } else if (first) {
        queue_.push_front({key, std::move(fieldBytes)});
    } else {
        queue_.push_back({key, std::move(fieldBytes)});
    }
    next();
}

void ShortestFace::next() {
    if (!allowed_ || current_ || queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    ticket_ = runner_->start(current_->fieldBytes);
    poll_->start();
}

void ShortestFace::takeAnswer() {
    std::optional<kiemurala::BackgroundSolver::Answer> taken = runner_->takeAnswer();
    if (!runner_->waiting()) poll_->stop();
    if (!taken || !current_ || taken->ticket != ticket_) return;
    const std::string key = std::move(current_->key);
    current_.reset();
    if (std::optional<kiemurala::FieldShortest> answer =
            kiemurala::shortestFromResult(key, taken->result, options_, utcNow())) {
        absorb(*answer);
        if (hooks_.keep) hooks_.keep(*answer);
    }
    if (hooks_.changed) hooks_.changed(key);
    next();
}

void ShortestFace::setEditorMode(bool editor) {
    if (editor) return gameOver();
    allowed_ = false;
    if (!current_) return;
    // Play has the cores: the search gives way, and starts again after the game.
    runner_->cancel();
    poll_->stop();
    queue_.push_front(std::move(*current_));
    current_.reset();
}

void ShortestFace::gameOver() {
    allowed_ = true;
    next();
}
