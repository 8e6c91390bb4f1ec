/*
 * Works out what changed on the field between two moments and keeps such changes as steps to undo
 * and redo. The caller takes nonSegmentRecords before a change, gives them to changesSince
 * afterwards, and passes the result to record or extendLast. takeUndo and takeRedo move a step to
 * the other side and return a copy for the caller to apply; the field itself is not touched here.
 * stepBytes_ has to equal the summed size of the steps on both sides, so a stored step's old size
 * comes off before it changes and the new size goes on after.
 */
#include "editor/History.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/Kind.h"

namespace kiemurala {

namespace {

// A string's characters on the heap, beyond the object itself.
std::size_t heapBytes(const std::string& text) {
    // An empty string's capacity is the room inside the object itself, so a larger capacity means
    // a heap block, counted with its terminator: capacity 30 gives 31 bytes.
    const std::string empty;
    return text.capacity() > empty.capacity() ? text.capacity() + 1 : 0;
}

std::size_t heapBytes(const std::vector<ObjectRecord>& records) {
    // Unused room is memory too, hence capacity and not size.
    std::size_t bytes = records.capacity() * sizeof(ObjectRecord);
    for (const ObjectRecord& record : records) bytes += heapBytes(record.helpKeyword);
    return bytes;
}

std::size_t heapBytes(const std::optional<SettingTexts>& texts) {
    return texts ? heapBytes(texts->winLength) + heapBytes(texts->tickInterval) : 0;
}

void append(std::vector<ObjectRecord>& to, std::vector<ObjectRecord>&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

ObjectRecord recordOf(const ObjectView& object) {
    // Either the pointer to the handle or the handle itself may be null; both mean no picture.
    const Picture* picture = object.picture != nullptr ? object.picture->get() : nullptr;
    const bool autoSize = picture != nullptr ? object.Width == picture->width && object.Height == picture->height
                                             : object.Width == 0 && object.Height == 0;
    return {object.id,      object.Tag, {object.Left, object.Top},
            object.Visible, autoSize,   std::string(object.HelpKeyword)};
}

std::vector<ObjectRecord> nonSegmentRecords(const Field& field) {
    std::vector<ObjectRecord> records;
    field.forEach([&](const ObjectView& object) {
        if (object.Tag != Kind::Segment) records.push_back(recordOf(object));
    });
    return records;
}

std::size_t EditStep::storedBytes() const {
    return sizeof(EditStep) + heapBytes(removed) + heapBytes(added) + heapBytes(settingsBefore) +
           heapBytes(settingsAfter);
}

EditStep changesSince(const std::vector<ObjectRecord>& before, const Field& now, StepKind kind) {
    EditStep step;
    step.kind = kind;
    std::unordered_map<ObjectId, const ObjectRecord*> then;
    then.reserve(before.size());
    for (const ObjectRecord& record : before) then.emplace(record.id, &record);

    std::vector<ObjectRecord> current = nonSegmentRecords(now);
    // Both maps point into their vectors, which must not grow while the maps are in use.
    std::unordered_map<ObjectId, const ObjectRecord*> still;
    still.reserve(current.size());
    for (const ObjectRecord& record : current) still.emplace(record.id, &record);

    for (const ObjectRecord& record : before) {
        const auto it = still.find(record.id);
        if (it == still.end() || !(*it->second == record)) step.removed.push_back(record);
    }
    // This loop moves records out of `current`, so it must follow the one that compares through
    // `still`. An object that merely moved lands in both lists, old state and new.
    for (ObjectRecord& record : current) {
        const auto it = then.find(record.id);
        if (it == then.end() || !(*it->second == record)) step.added.push_back(std::move(record));
    }
    step.removed.shrink_to_fit();
    step.added.shrink_to_fit();
    return step;
}

void History::record(EditStep step) {
    for (const EditStep& dropped : redo_) stepBytes_ -= dropped.storedBytes();
    redo_.clear();
    step.removed.shrink_to_fit();
    step.added.shrink_to_fit();
    // Sized after shrinking and before the move, which empties `step`.
    stepBytes_ += step.storedBytes();
    undo_.push_back(std::move(step));
    trim();
}

void History::extendLast(EditStep step) {
    if (undo_.empty()) {
        record(std::move(step));
        return;
    }
    EditStep& last = undo_.back();
    stepBytes_ -= last.storedBytes();
    last.kind = step.kind;
    append(last.removed, std::move(step.removed));
    append(last.added, std::move(step.added));
    if (step.settingsBefore) {
        // The earliest "before" stays and the latest "after" wins: 19 to 20, then 20 to 21,
        // becomes 19 to 21.
        if (!last.settingsBefore) last.settingsBefore = std::move(step.settingsBefore);
        last.settingsAfter = std::move(step.settingsAfter);
    }
    stepBytes_ += last.storedBytes();
    trim();
}

void History::trim() {
    // Redo steps count towards the bytes, but steps are dropped from the undo side alone.
    while (undo_.size() > 1 && (undo_.size() > capacity_ || sizeof(History) + stepBytes_ > byteBudget_)) {
        stepBytes_ -= undo_.front().storedBytes();
        undo_.pop_front();
    }
}

// A step moves whole between the two sides, so what it holds, and the byte count, stay as they were.
std::optional<EditStep> History::takeUndo() {
    if (undo_.empty()) return std::nullopt;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return redo_.back();
}

std::optional<EditStep> History::takeRedo() {
    if (redo_.empty()) return std::nullopt;
    // No trim is needed: moving a step changes neither the total number of steps nor their bytes.
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return undo_.back();
}

// Counts afresh from the steps, where trim relies on the running stepBytes_.
std::size_t History::storedBytes() const {
    std::size_t bytes = sizeof(History);
    for (const EditStep& step : undo_) bytes += step.storedBytes();
    for (const EditStep& step : redo_) bytes += step.storedBytes();
    return bytes;
}

}  // namespace kiemurala
