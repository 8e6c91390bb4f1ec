#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/Field.h"
#include "model/Geometry.h"

namespace kiemurala {

// One field object as the history keeps it: enough to make it again as it was,
// under its own id. Its picture is its kind's sprite, read again when it is made.
struct ObjectRecord {
    ObjectId id = 0;
    std::int32_t tag = 0;
    Point position;
    bool visible = true;
    // Sized to its picture (0 x 0 without one); only a fireball whose sprite could
    // not be read keeps the 105 x 105 of a new image object.
    bool autoSize = true;
    std::string helpKeyword;  // a fireball's direction
    friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
};

ObjectRecord recordOf(const ObjectView& object);

// Every object that is not a worm segment, oldest first: what a game may change.
std::vector<ObjectRecord> nonSegmentRecords(const Field& field);

// The texts of the two spin boxes, win length and tick interval.
struct SettingTexts {
    std::string winLength;
    std::string tickInterval;
    friend bool operator==(const SettingTexts&, const SettingTexts&) = default;
};

enum class StepKind { Press, Stroke, Clear, Load, Game };

// One change that can be undone: the objects it removed, as they were, and the
// objects it made or left changed, as they came out, each oldest first; and the
// settings before and after, when it changed them. It holds what changed and
// nothing else, so a press costs the same on an empty field and on a full one.
struct EditStep {
    StepKind kind = StepKind::Press;
    std::vector<ObjectRecord> removed;
    std::vector<ObjectRecord> added;
    std::optional<SettingTexts> settingsBefore;
    std::optional<SettingTexts> settingsAfter;

    bool empty() const { return removed.empty() && added.empty() && !settingsBefore; }
    // The memory the step holds, its own size included.
    std::size_t storedBytes() const;
};

// What changed among the objects that are not worm segments since `before` was
// taken (`nonSegmentRecords`): an object that is gone or changed is removed as
// it was; one that is new or changed is added as it is now.
EditStep changesSince(const std::vector<ObjectRecord>& before, const Field& now, StepKind kind);

// The steps to undo and to redo. A new step drops the steps that could be
// redone; when the history holds more steps than its capacity, or more bytes
// than its budget, the oldest steps go. The newest step always stays.
class History {
public:
    static constexpr std::size_t DefaultCapacity = 256;
    // About 56 loads of a full field; presses and strokes reach the step limit first.
    static constexpr std::size_t DefaultByteBudget = std::size_t{16} * 1024 * 1024;

    explicit History(std::size_t capacity = DefaultCapacity, std::size_t byteBudget = DefaultByteBudget)
        : capacity_(capacity == 0 ? 1 : capacity), byteBudget_(byteBudget) {}

    void record(EditStep step);
    // Adds a step's changes to the last recorded one: a stroke grows cell by cell.
    void extendLast(EditStep step);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    std::size_t capacity() const { return capacity_; }
    std::size_t byteBudget() const { return byteBudget_; }

    // The step to undo next moves to the redo side; the caller applies it backwards.
    std::optional<EditStep> takeUndo();
    // The step to redo next moves back to the undo side; the caller applies it again.
    std::optional<EditStep> takeRedo();
    // The last step to undo, as recorded.
    const EditStep* last() const { return undo_.empty() ? nullptr : &undo_.back(); }

    // What the history holds, its own size included.
    std::size_t storedBytes() const;

private:
    // Drops the oldest steps beyond the capacity or the budget.
    void trim();

    std::size_t capacity_;
    std::size_t byteBudget_;
    std::size_t stepBytes_ = 0;   // the steps' storedBytes() on both sides, kept up to date
    std::deque<EditStep> undo_;   // oldest first
    std::vector<EditStep> redo_;  // the next to redo last
};

}  // namespace kiemurala
