#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Geometry.h"
#include "model/Picture.h"

namespace kiemurala {

using ObjectId = std::uint64_t;

// A read-only look at one field object. Valid until the field next changes.
struct ObjectView {
    ObjectId id = 0;
    std::int32_t Tag = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string_view Name;
    bool Visible = true;
    std::string_view HelpKeyword;
    const PicturePtr* picture = nullptr;
};

// Every object on the field, in creation order (ids grow with it), with the
// indexes that answer the game's questions without walking the whole list:
// what lies at a position, which object bears a name, which men are fully
// encircled. The worm's segments "Pala1".."PalaN" form a chain whose positions
// move as a whole, so a step costs the same for a worm of 3 or of 3,000.
class Field {
public:
    Field();
    // Objects are indexed by address, so a field moves but is never copied.
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    Field(Field&&) = default;
    Field& operator=(Field&&) = default;

    // A new image object: kind 0, at (0, 0), 105 x 105 until it is sized to its
    // picture, shown, no picture. It is the newest object.
    ObjectId create();
    // Brings a removed object back under its old id, in its old place in creation
    // order, as `create` makes one. Undo uses it, so the field is as it was.
    void restore(ObjectId id);
    void remove(ObjectId id);

    void setTag(ObjectId id, std::int32_t tag);
    void setPicture(ObjectId id, PicturePtr picture);
    // From now on the object takes its picture's size; 0 x 0 while it has none.
    void setAutoSize(ObjectId id);
    void setPosition(ObjectId id, Point position);
    // Naming a kind-1 object "Pala" followed by one more than the chain's length
    // appends it to the worm's chain.
    void setName(ObjectId id, std::string name);
    void setVisible(ObjectId id, bool visible);
    void setHelpKeyword(ObjectId id, std::string keyword);

    bool contains(ObjectId id) const { return byId_.count(id) != 0; }
    ObjectView view(ObjectId id) const;
    Point position(ObjectId id) const;
    std::int32_t tag(ObjectId id) const;
    std::size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }

    // Oldest first: the order objects are drawn in.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const auto& [id, object] : objects_) fn(makeView(object));
    }
    std::vector<ObjectId> idsNewestFirst() const;

    std::optional<ObjectId> findByName(std::string_view name) const;
    // The head reference `Pala1`.
    std::optional<ObjectId> head() const { return findByName("Pala1"); }

    std::vector<ObjectId> ofKindNewestFirst(std::int32_t kind) const;
    std::size_t countOfKind(std::int32_t kind) const;
    // Objects of one kind lying exactly at a position, newest first.
    std::vector<ObjectId> atNewestFirst(Point position, std::int32_t kind) const;
    // Whether any object at all lies exactly at a position.
    bool anyAt(Point position) const;
    // How many objects of a kind lie exactly at a position.
    std::size_t countAt(Point position, std::int32_t kind) const;
    // The newest man whose eight neighbour cells all hold a segment.
    std::optional<ObjectId> newestEncircledMan() const;

    std::size_t chainLength() const { return chainIds_.size(); }
    // Segment `segment` of the chain (1 is the head) and where it lies.
    ObjectId chainId(std::size_t segment) const { return chainIds_[segment - 1]; }
    Point chainPosition(std::size_t segment) const { return chainPositions_[segment - 1]; }
    // The worm's step: every segment takes its predecessor's place and the head
    // moves by `step`.
    void advanceWorm(Point step);
    // The step taken back: every segment takes its successor's place and the
    // tail goes to `tail`. A search that tries a step and returns uses it.
    void retreatWorm(Point tail);

    // --- Drawing ---
    // The rectangle an object covers on screen: its picture at its place, while
    // it is shown and has one; nothing otherwise.
    std::optional<Rect> drawnRect(ObjectId id) const;
    // The objects drawn where `area` is, oldest first: the order they are drawn in.
    std::vector<ObjectId> drawnIn(const Rect& area) const;

    // While on, every change that can alter what the field looks like notes the
    // pixels it touched: where an object was drawn before the change and where it
    // is drawn after. A step of the worm notes the head's old and new cells and
    // the tail's old one, and every cell whose look the step can change beyond
    // those: one the worm shares with another object; all of them when its
    // segments do not all look alike or something is drawn off its cell.
    struct Redraws {
        bool everything = false;  // too many to list: draw the whole field again
        std::vector<Rect> areas;
    };
    void trackRedraws(bool on);
    // What to draw again since the last call; the list starts afresh.
    Redraws takeRedraws();

    // Moves whenever something that the field check reads can have changed: an
    // object of a kind that stays where it is put (a segment, apple, block,
    // brick, man or candy) made, moved or freed, or any kind change to or from
    // one of those; a name given; the worm's step. A fireball's flight, its
    // bursts and spent fireballs, explosions and objects with no kind never move it.
    std::uint64_t layoutRevision() const { return layoutRevision_; }

private:
    struct Object {
        ObjectId id = 0;
        std::int32_t tag = 0;
        Point position;  // for a chained segment the chain holds it
        std::int32_t width = 105;
        std::int32_t height = 105;
        bool autoSize = false;
        bool visible = true;
        std::size_t segment = 0;  // 1-based place in the chain, 0 when not chained
        std::string name;
        std::string helpKeyword;
        PicturePtr picture;
        bool irregular = false;  // in irregular_
    };

    struct CellEntry {
        ObjectId id = 0;
        std::int32_t tag = 0;  // a copy, so a cell answers kind questions without a look-up
    };

    struct Cell {
        std::vector<CellEntry> objects;  // unchained objects here, oldest first
        std::int32_t segments = 0;       // kind-1 objects here, chained or not
    };

    class CellIndex {
    public:
        CellIndex();
        Cell* find(Point p);
        const Cell* find(Point p) const;
        Cell& at(Point p);
        void releaseIfEmpty(Point p);

    private:
        static std::optional<std::size_t> gridSlot(Point p);
        std::vector<Cell> grid_;
        std::unordered_map<Point, Cell, PointHash> sparse_;
    };

    ObjectView makeView(const Object& object) const;
    Object& get(ObjectId id);
    const Object& get(ObjectId id) const;
    Point positionOf(const Object& object) const;

    // Index upkeep for objects that are not in the chain.
    void attach(const Object& object);
    void detach(const Object& object);
    // Segment counts per cell drive the encircled-men bookkeeping.
    void addSegmentAt(Point p);
    void removeSegmentAt(Point p);
    // A cell gained its first segment, or lost its last: the men around it see it.
    void markMenAround(Point p, bool covered);
    void registerMan(const Object& man);
    void unregisterMan(ObjectId id);
    // Turns the chain's segments from `segment` to the tail back into ordinary objects.
    void unchainFrom(std::size_t segment);

    std::optional<Rect> drawnRectOf(const Object& object) const;
    // A change that may alter how `object` is drawn is done: what it covered
    // before and covers now are drawn again, and the drawing indexes follow.
    void redrawn(Object& object, const std::optional<Rect>& before);
    void noteRedraw(const Rect& area);
    void noteRedraw(const std::optional<Rect>& area) {
        if (area) noteRedraw(*area);
    }
    // An unchained object drawn anywhere but exactly over one cell is kept apart
    // in irregular_, so the cell index answers drawnIn for every other one.
    void refreshIrregular(Object& object);
    // An object that the field check can see: a standing kind, or a name.
    static bool seenByCheck(const Object& object);
    void noteLayout(const Object& object) {
        if (seenByCheck(object)) ++layoutRevision_;
    }
    // Before the worm's step: notes the cells it may change. False when those
    // are not enough and every segment must be drawn again, before and after.
    bool noteStepRedraws();
    // Whether every segment after the head looks the same and covers no more than its cell.
    bool bodyLooksAlike() const;

    ObjectId nextId_ = 1;
    std::map<ObjectId, Object> objects_;          // creation order; nodes never move
    std::unordered_map<ObjectId, Object*> byId_;  // the same objects, found without a tree walk
    std::unordered_map<std::string, ObjectId> names_;
    std::unordered_map<std::int32_t, std::set<ObjectId>> byKind_;
    CellIndex cells_;
    std::unordered_map<ObjectId, std::uint8_t> menMasks_;
    std::set<ObjectId> encircledMen_;
    std::vector<ObjectId> chainIds_;  // segment k at k - 1
    std::deque<Point> chainPositions_;

    std::set<ObjectId> irregular_;
    bool tracking_ = false;
    Redraws redraws_;
    // Whether bodyLooksAlike() holds, once known; forgotten when a segment changes its look.
    mutable std::optional<bool> bodyAlike_;
    std::uint64_t layoutRevision_ = 0;
};

}  // namespace kiemurala
