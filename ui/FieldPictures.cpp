/*
 * Turns jobs into summaries on a worker thread. make() loads the file into a headless game, takes
 * the verdict, the save bytes and the record key from what was loaded, then paints the field to
 * scale. A failed load ends it early, with the error set and no picture. Runner guards its queue,
 * results and counters with one mutex; nothing signals a finished summary, so the owner has to ask
 * with take().
 */
#include "ui/FieldPictures.h"

#include <QPainter>
#include <array>
#include <optional>
#include <utility>

#include "editor/FieldCheck.h"
#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "media/FieldFiles.h"
#include "media/SpriteFiles.h"
#include "model/BuiltinPictures.h"
#include "records/RecordKey.h"
#include "ui/FieldPainter.h"

namespace fieldPictures {

namespace {

// The designed pictures, made once per picture: cheap beside reading the file.
class Images {
public:
    // Sprites without a built-in picture keep a null image, which the painter skips. The enum
    // value is the index, so each must stay below the size of AllSprites.
    Images() {
        for (kiemurala::Sprite sprite : kiemurala::AllSprites)
            if (kiemurala::hasBuiltinPicture(sprite))
                images_[static_cast<std::size_t>(sprite)] =
                    kiemurala::toTransparentImage(*kiemurala::builtinPicture(sprite));
    }

    // What the object would show in the window: the head its own picture, other objects their kind's.
    const QImage& of(const kiemurala::ObjectView& object) const {
        std::optional<kiemurala::Sprite> sprite = kiemurala::spriteOfKind(object.Tag);
        if (object.Name == "Pala1") sprite = kiemurala::Sprite::Head;
        if (!sprite || !object.Visible) return none_;
        return images_[static_cast<std::size_t>(*sprite)];
    }

private:
    std::array<QImage, kiemurala::AllSprites.size()> images_;
    QImage none_;
};

}  // namespace

Summary make(const Job& job) {
    Summary summary;
    summary.job = job;
    const kiemurala::HeadlessGame loaded(
        [&](const kiemurala::ChunkReader& take) { return kiemurala::readFieldFile(job.path, take); });
    if (!loaded.loaded()) {
        summary.error = QString::fromStdString(loaded.loadError());
        return summary;
    }
    const kiemurala::Field& field = loaded.game().field();
    summary.winLength = loaded.winLength();
    summary.interval = loaded.interval();
    const kiemurala::FieldCheckResult check =
        kiemurala::checkField(field, loaded.game().state().Suunta, loaded.winLengthText(), loaded.intervalText());
    summary.verdict = QString::fromStdString(kiemurala::verdictText(check));
    summary.canBeWon = check.canBeWon();
    // The key is taken from these rewritten bytes, so it depends on what was loaded and not on how
    // the file happened to store it.
    summary.fieldBytes =
        kiemurala::FieldFile::write(field, summary.winLength, static_cast<std::int32_t>(summary.interval));
    summary.recordKey = kiemurala::recordKey(summary.fieldBytes);

    QImage picture(job.pictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(job.background);
    QPainter painter(&picture);
    const QRect area = fieldPainter::fieldArea();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Each axis has its own factor, so the 721 by 418 area fills the picture exactly: at 180 by
    // 104 they are about 0.250 and 0.249.
    painter.scale(double(job.pictureSize.width()) / area.width(), double(job.pictureSize.height()) / area.height());
    const Images images;
    fieldPainter::paint(painter, field, QRegion(area), {job.highlight, job.shadow, false},
                        [&images](const kiemurala::ObjectView& object) -> const QImage& { return images.of(object); });
    // Painting must end before the image is moved away, as the painter still refers to it.
    painter.end();
    summary.picture = std::move(picture);
    return summary;
}

Runner::Runner(Maker maker) : maker_(std::move(maker)), thread_([this] { run(); }) {}

Runner::~Runner() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
        jobs_.clear();
    }
    work_.notify_all();
    thread_.join();
}

void Runner::add(std::vector<Job> jobs) {
    {
        const std::lock_guard lock(mutex_);
        for (Job& job : jobs) jobs_.push_back(std::move(job));
    }
    work_.notify_all();
}

void Runner::dropWaiting() {
    const std::lock_guard lock(mutex_);
    jobs_.clear();
}

std::vector<Summary> Runner::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

std::size_t Runner::pending() {
    const std::lock_guard lock(mutex_);
    // A job moves from the queue to the count, and from the count to the results, within one hold
    // of the lock. Zero therefore means every summary made is ready for take() or already taken.
    return jobs_.size() + underWay_;
}

void Runner::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++underWay_;
        // Unlocked while the maker works, so that add(), take() and pending() do not wait for a
        // whole file.
        lock.unlock();
        Summary summary = maker_(job);
        lock.lock();
        --underWay_;
        done_.push_back(std::move(summary));
    }
}

}  // namespace fieldPictures
