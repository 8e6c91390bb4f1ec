/*
 * Runs the field chooser: fills a modal dialog with fields, has their pictures made and acts on
 * what was picked. fill() describes at once the fields whose summaries in cache_ still hold and
 * hands the rest to runner_; takePictures() collects those on a timer and asks for their records,
 * which come back through recordsKnown(). cache_ goes by path and records_ by the summary's
 * recordKey, so files with the same key share their records. Apart from the dialog, loaded(),
 * gameStarting() and gameWon(), called in that order, settle which file the load dialog offers
 * after a win.
 */
#include "ui/ChooserFace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "media/FieldFolders.h"
#include "ui/ChooserDialog.h"
#include "ui/RecordsText.h"
#include "ui/ShortestFace.h"
#include "ui/Translation.h"
#include "ui/WindowLook.h"

namespace {

// QSettings takes the part before the slash as a group, so the ini file keeps this under
// [valitsin].
const QString LastLoadedKey = QStringLiteral("valitsin/viimeksi-ladattu");

QString gradeHeading(kiemurala::Grade grade) {
    switch (grade) {
        case kiemurala::Grade::Helppo:
            return QCoreApplication::translate("ChooserFace", "Helpot");
        case kiemurala::Grade::Keskitaso:
            return QCoreApplication::translate("ChooserFace", "Keskitasoiset");
        case kiemurala::Grade::Vaikea:
            return QCoreApplication::translate("ChooserFace", "Vaikeat");
    }
    // Reached only by a value outside the enumeration; with no default case, the compiler can warn
    // when a new grade lacks a heading.
    return {};
}

// A file that cannot be loaded: a grey picture crossed out in red.
QIcon unreadablePicture() {
    QImage picture(ChooserDialog::PictureWidth, ChooserDialog::PictureHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 200, 200));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(192, 0, 0), 5));
    // Both strokes keep 30 pixels from the sides and 15 from the top and bottom: at 206 x 119 this
    // one runs from (30, 15) to (175, 103), the other from (175, 15) to (30, 103).
    painter.drawLine(picture.rect().topLeft() + QPoint(30, 15), picture.rect().bottomRight() - QPoint(30, 15));
    painter.drawLine(picture.rect().topRight() + QPoint(-30, 15), picture.rect().bottomLeft() + QPoint(30, -15));
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

// One spelling for each path, since the maps here compare paths as plain text. Symbolic links are
// not resolved, and the file need not exist.
QString canonical(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

ChooserFace::ChooserFace(QWidget* window, QWidget* canvas, Hooks hooks, QString settingsFile)
    : QObject(window),
      window_(window),
      canvas_(canvas),
      hooks_(std::move(hooks)),
      settingsFile_(std::move(settingsFile)),
      button_(look::place(new QPushButton(QCoreApplication::translate("ChooserFace", "&Kentät..."), canvas), ButtonLeft,
                          ButtonTop, 75, 22)),
      poll_(new QTimer(this)) {
    button_->setObjectName(QStringLiteral("ChooserButton"));
    look::setHint(button_, QCoreApplication::translate("ChooserFace", "Valitse kenttä kuvien joukosta."));
    // Reached with its access key and the mouse; Tab keeps going round the designed controls only.
    button_->setFocusPolicy(Qt::NoFocus);
    // In a dialog an auto-default button could be pressed by Enter meant for something else.
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &ChooserFace::open);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, &ChooserFace::takePictures);
    // With nothing stored yet this is empty, and startField() falls back to the library.
    lastLoaded_ = QSettings(settingsFile_, QSettings::IniFormat).value(LastLoadedKey).toString();
}

ChooserFace::~ChooserFace() = default;

// The generic location is shared by all programs, so the path names a folder of its own.
QString ChooserFace::defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kiemurala/kiemurala.ini");
}

// Only the button follows the mode here; open() asks hooks_.editorMode() for itself.
void ChooserFace::setEditorMode(bool editor) {
    button_->setVisible(editor);
}

// Reads the index anew on each call, so a changed file counts the next time. An index that cannot
// be opened or read gives an empty list, which callers take as having no library.
std::vector<kiemurala::LibraryEntry> ChooserFace::library() const {
    QFile index(QDir(kiemurala::sampleFieldsFolder()).filePath(QString::fromUtf8(kiemurala::LibraryIndexFile.data())));
    if (!index.open(QIODevice::ReadOnly)) return {};
    // At most 1 MiB (1 << 20 = 1,048,576 bytes) is read, whatever the size of the file.
    constexpr qint64 LongestIndex = 1 << 20;
    const QByteArray text = index.read(LongestIndex);
    kiemurala::LibraryIndexReading reading = kiemurala::readLibraryIndex(std::string_view(text.data(), text.size()));
    return reading.ok() ? std::move(reading.entries) : std::vector<kiemurala::LibraryEntry>{};
}

// The file last loaded comes first if it still exists, then the library's first field; empty when
// there is neither.
QString ChooserFace::startField() const {
    if (!lastLoaded_.isEmpty() && QFileInfo(lastLoaded_).isFile()) return lastLoaded_;
    const std::vector<kiemurala::LibraryEntry> entries = library();
    if (entries.empty()) return {};
    return canonical(QDir(kiemurala::sampleFieldsFolder()).filePath(QString::fromStdString(entries.front().file)));
}

// Only looks up the file's details and does not read its contents. Size and time of change go into
// the job so that fill() can tell by sameFile() whether a cached summary still fits the file.
fieldPictures::Job ChooserFace::jobFor(const QString& path) const {
    const QFileInfo info(path);
    fieldPictures::Job job;
    job.path = path;
    job.size = info.size();
    job.modified = info.lastModified().toMSecsSinceEpoch();
    job.pictureSize = QSize(ChooserDialog::PictureWidth, ChooserDialog::PictureHeight);
    job.background = look::buttonFace();
    job.highlight = canvas_->palette().color(QPalette::Light);
    job.shadow = canvas_->palette().color(QPalette::Dark);
    return job;
}

// Needs dialog_ set already, because describe() does nothing without it and fields found in the
// cache would stay without picture and text.
void ChooserFace::fill(ChooserDialog& dialog) {
    shown_.clear();
    shownAt_.clear();
    // A path already shown is skipped, so the first place it turns up wins. The index is noted
    // before the push, when the size equals the place the new entry will get.
    auto add = [&](const QString& path, const QString& name) {
        if (shownAt_.count(path) != 0) return;
        shownAt_[path] = shown_.size();
        shown_.push_back({path, name, dialog.addField(path, name)});
    };
    const QDir samples(kiemurala::sampleFieldsFolder());
    const std::vector<kiemurala::LibraryEntry> entries = library();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A heading comes whenever the grade differs from the entry before, so the index must keep
        // each grade together: Helppo, Vaikea, Helppo would give three headings, "Helpot" twice.
        if (i == 0 || entries[i].grade != entries[i - 1].grade) dialog.addHeading(gradeHeading(entries[i].grade));
        add(canonical(samples.filePath(QString::fromStdString(entries[i].file))),
            QString::fromStdString(entries[i].name));
    }
    const QDir own(kiemurala::playerFieldsFolder());
    const QFileInfoList files =
        own.exists()
            ? own.entryInfoList({QStringLiteral("*.kmu")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)
            : QFileInfoList();
    if (!files.isEmpty()) dialog.addHeading(QCoreApplication::translate("ChooserFace", "Omat kentät"));
    // Only the last suffix goes: "a.b.kmu" is shown as "a.b".
    for (const QFileInfo& file : files) add(file.absoluteFilePath(), file.completeBaseName());

    std::vector<fieldPictures::Job> jobs;
    for (const Shown& shown : shown_) {
        fieldPictures::Job job = jobFor(shown.path);
        const auto cached = cache_.find(shown.path);
        // The same file as when its summary was made: it is described now, without a new job. A
        // changed file gets a new job, and its old summary stays in cache_ until takePictures()
        // replaces it.
        if (cached != cache_.end() && cached->second.job.sameFile(job))
            describe(shown);
        else
            jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    // Made when first needed and then kept for later openings.
    if (!runner_) runner_ = std::make_unique<fieldPictures::Runner>();
    runner_->add(std::move(jobs));
    poll_->start();
}

// Null unless the file's summary is known and readable and its records hold a best game. A result
// that is not null therefore also means cache_ has the path, which open() relies on. The pointer
// leads into records_: do not keep it past a recordsKnown() for the same field.
const kiemurala::BestWin* ChooserFace::bestOf(const QString& path) const {
    const auto cached = cache_.find(path);
    if (path.isEmpty() || cached == cache_.end() || !cached->second.readable()) return nullptr;
    const auto records = records_.find(cached->second.recordKey);
    if (records == records_.end() || !records->second.best) return nullptr;
    return &*records->second.best;
}

// Builds the item's whole text anew from cache_ and records_, so it can be called again whenever
// either has changed. Does nothing before the summary has come or when no dialog is open.
void ChooserFace::describe(const Shown& shown) {
    const auto cached = cache_.find(shown.path);
    if (cached == cache_.end() || !dialog_) return;
    const fieldPictures::Summary& summary = cached->second;
    QStringList lines{shown.name};
    if (!summary.readable()) {
        lines << QCoreApplication::translate("ChooserFace", "Tiedostoa ei voi ladata:")
              << translation::ruleText(summary.error.toStdString());
        // Drawn once, on the first unreadable file, and shared by all of them.
        static const QIcon unreadable = unreadablePicture();
        dialog_->setPicture(shown.item, unreadable);
    } else {
        lines << QCoreApplication::translate("ChooserFace", "Voittoon %1, %2 ms")
                     .arg(summary.winLength)
                     .arg(summary.interval);
        lines << (summary.canBeWon ? QCoreApplication::translate("ChooserFace", "Voitettavissa")
                                   : QCoreApplication::translate("ChooserFace", "Ei voitettavissa"));
        const auto records = records_.find(summary.recordKey);
        if (records != records_.end() && records->second.best)
            lines << QCoreApplication::translate("ChooserFace", "Paras: %1 tikkiä").arg(records->second.best->ticks);
        // Joins the last line there is: the best game's when one is known, otherwise the one
        // telling whether the field can be won.
        if (records != records_.end() && records->second.won > 0)
            lines.back() += QCoreApplication::translate("ChooserFace", "  ✔ voitettu");
        // A missing entry appears here as a null icon and is filled from the summary;
        // takePictures() erases the entry when a new picture comes, which is what makes this
        // convert again.
        QIcon& icon = icons_[shown.path];
        if (icon.isNull()) icon = QIcon(QPixmap::fromImage(summary.picture));
        dialog_->setPicture(shown.item, icon);
        shown.item->setToolTip(shown.path + QLatin1Char('\n') + summary.verdict);
        describeShortest(shown, summary);
    }
    shown.item->setText(lines.join(QLatin1Char('\n')));
    // Records or a summary just learnt may have given the current field a best game, which is what
    // the watch and save buttons depend on.
    dialog_->updateWatch();
}

void ChooserFace::describeShortest(const Shown& shown, const fieldPictures::Summary& summary) {
    if (shortest_ == nullptr) return;
    // Known from the library or what is kept, or else sought in the background.
    shortest_->want(summary.recordKey, summary.fieldBytes);
    const kiemurala::FieldShortest* shortest = shortest_->known(summary.recordKey);
    const auto records = records_.find(summary.recordKey);
    // Only a proven shortest can give the star, not one merely found. With a shortest of 120
    // ticks, a best game of 120 is marked and one of 121 is not.
    const bool marked = shortest != nullptr && shortest->kind == kiemurala::ShortestKind::Shortest &&
                        records != records_.end() && records->second.best &&
                        records->second.best->ticks <= shortest->ticks;
    dialog_->setShortest(shown.item, shortestLine(shortest, shortest_->seeking(summary.recordKey), marked), marked);
}

// `shortest` may be null, which counts as Unknown; it is read only in the two cases where its own
// kind led there. An empty result means no line at all.
QString ChooserFace::shortestLine(const kiemurala::FieldShortest* shortest, bool seeking, bool marked) {
    const kiemurala::ShortestKind kind = shortest != nullptr ? shortest->kind : kiemurala::ShortestKind::Unknown;
    switch (kind) {
        case kiemurala::ShortestKind::Shortest:
            return (marked ? QCoreApplication::translate("ChooserFace", "★ Lyhin mahdollinen: %1")
                           : QCoreApplication::translate("ChooserFace", "Lyhin mahdollinen: %1"))
                .arg(recordsText::ticks(shortest->ticks));
        case kiemurala::ShortestKind::Found:
            return QCoreApplication::translate("ChooserFace", "Lyhin löydetty: %1")
                .arg(recordsText::ticks(shortest->ticks));
        case kiemurala::ShortestKind::CannotBeWon:
            return QCoreApplication::translate("ChooserFace", "Ratkaisija: ei voitettavissa");
        case kiemurala::ShortestKind::Undecided:
            // While a search is on, an undecided field falls through to the "being sought" text
            // below, as an unknown one does.
            if (!seeking) return QCoreApplication::translate("ChooserFace", "Lyhin: ratkaisematta");
            break;
        case kiemurala::ShortestKind::Unknown:
            break;
    }
    return seeking ? QCoreApplication::translate("ChooserFace", "Lyhintä etsitään…") : QString();
}

void ChooserFace::shortestChanged(const std::string& key) {
    if (!dialog_) return;
    // Goes through them all without stopping at the first match, since several files may have the
    // same key. Only the extra line and the star are set again; the item's text does not depend on
    // them.
    for (const Shown& shown : shown_) {
        const auto cached = cache_.find(shown.path);
        if (cached != cache_.end() && cached->second.readable() && cached->second.recordKey == key)
            describeShortest(shown, cached->second);
    }
}

void ChooserFace::takePictures() {
    if (!runner_) return poll_->stop();
    std::vector<fieldPictures::Summary> done = runner_->take();
    std::vector<std::string> keys;
    for (fieldPictures::Summary& summary : done) {
        // Copied before the summary is moved into the cache, as the path is still needed after
        // that.
        const QString path = summary.job.path;
        // Fields whose records are already here are not asked about again, even if those records
        // hold no win.
        if (summary.readable() && records_.count(summary.recordKey) == 0) keys.push_back(summary.recordKey);
        cache_[path] = std::move(summary);
        icons_.erase(path);
        // A picture finished after the dialog closed has no place in shownAt_; it is still cached
        // for the next opening.
        if (const auto at = shownAt_.find(path); at != shownAt_.end()) describe(shown_[at->second]);
    }
    if (!keys.empty() && hooks_.lookUpRecords) hooks_.lookUpRecords(std::move(keys));
    // The timer ends only on a round that brought nothing while nothing is pending, so the last
    // batch is followed by one more, empty round.
    if (done.empty() && runner_->pending() == 0) poll_->stop();
}

void ChooserFace::recordsKnown(const kiemurala::FieldRecords& records) {
    // Kept even with no dialog open, so the next opening shows them without asking. The whole item
    // is described again because the best game, the won mark and the star all come from here.
    records_[records.field] = records;
    if (!dialog_) return;
    for (const Shown& shown : shown_) {
        const auto cached = cache_.find(shown.path);
        if (cached != cache_.end() && cached->second.recordKey == records.field) describe(shown);
    }
}

void ChooserFace::open() {
    if (!hooks_.editorMode() || dialog_) return;
    ChooserDialog dialog(window_);
    // Must come before fill(), which describes cached fields through dialog_.
    dialog_ = &dialog;
    fill(dialog);
    if (hooks_.watch) {
        dialog.setWatchable([this](const QString& path) { return bestOf(path) != nullptr; });
    }
    dialog.setCurrent(startField());
    // The field to start at may not be in the grid, for instance a file loaded from another
    // folder; then the first one shown is chosen.
    if (dialog.grid()->currentItem() == nullptr && !shown_.empty()) dialog.setCurrent(shown_.front().path);
    dialog.grid()->setFocus();
    // Waits here in an event loop of its own, in which the picture timer keeps firing and records
    // can arrive.
    dialog.exec();
    // The dialog itself lives until this function returns, so dialog_ would not clear itself yet;
    // clearing it keeps later news from being written to a closed window.
    dialog_ = nullptr;
    if (runner_) runner_->dropWaiting();
    // The entries point at items that belong to the dialog and must not outlive it.
    shown_.clear();
    shownAt_.clear();
    hooks_.restoreFocus();
    // At most one of the three outcomes is carried out: watching, saving, then loading. An empty
    // path gives null from bestOf() and falls through to the next.
    if (const kiemurala::BestWin* best = bestOf(dialog.watched()); best != nullptr) {
        hooks_.watch(cache_.at(dialog.watched()).fieldBytes, best->route);
        return;
    }
    if (const kiemurala::BestWin* best = bestOf(dialog.bestToSave()); best != nullptr && hooks_.saveReplay) {
        const QFileInfo field(dialog.bestToSave());
        // The first ten characters of the start time are read as yyyy-MM-dd and written without
        // leading zeros. If they are no date, the brackets stay empty.
        const std::vector<std::string> comments{
            QString::fromUtf8("%1: paras peli, %2 tikkiä (%3)")
                .arg(field.fileName())
                .arg(best->ticks)
                .arg(QDate::fromString(QString::fromStdString(best->started.substr(0, 10)), Qt::ISODate)
                         .toString(QStringLiteral("d.M.yyyy")))
                .toStdString()};
        // The offered name is built from the field's: "a.kmu" gives "a-paras.kmr".
        hooks_.saveReplay(cache_.at(dialog.bestToSave()).fieldBytes, best->route,
                          field.completeBaseName() + QStringLiteral("-paras.kmr"), comments);
        return;
    }
    const QString chosen = dialog.chosen();
    if (chosen.isEmpty()) return;
    // As the load dialog would: it offers this file next time, and the load tells loaded().
    hooks_.offerForOpen(chosen);
    hooks_.load(chosen);
}

// --- What was loaded and played --------------------------------------------

void ChooserFace::loaded(const QString& path) {
    lastLoaded_ = canonical(path);
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(LastLoadedKey, lastLoaded_);
    // The load itself may run after the dialog that named the file: the key is taken once it has.
    keyPending_ = true;
    // Runs when control is back in the event loop. If a game starts sooner, gameStarting() takes
    // the key and clears the flag, and this then does nothing, so the key is taken once per load.
    QTimer::singleShot(0, this, [this] {
        if (!keyPending_) return;
        keyPending_ = false;
        loadedKey_ = hooks_.currentKey();
    });
}

void ChooserFace::gameStarting() {
    if (keyPending_) {
        keyPending_ = false;
        loadedKey_ = hooks_.currentKey();
    }
    // A field or settings changed since the load give another key, and the game then counts as
    // played on no file. This is settled at the start, so gameWon() need not compare again.
    playedFile_ = !lastLoaded_.isEmpty() && hooks_.currentKey() == loadedKey_ ? lastLoaded_ : QString();
}

void ChooserFace::gameWon() {
    if (playedFile_.isEmpty()) return;
    const QFileInfo played(playedFile_);
    // Only files directly in the library's folder count, not those in folders below it.
    if (played.absolutePath() != canonical(kiemurala::sampleFieldsFolder())) return;
    const std::optional<kiemurala::LibraryEntry> next =
        kiemurala::nextInLibrary(library(), played.fileName().toStdString());
    // When the library has no next field, the load dialog's offer is left as it was.
    if (next) hooks_.offerForOpen(QDir(played.absolutePath()).filePath(QString::fromStdString(next->file)));
}
