/*
 * Keeps the field's objects together with indexes by id, name, kind and cell, and updates these on
 * each change so that questions need no walk over all objects. An ordinary object is listed in its
 * cell; a chained worm segment is only counted there, and its position lives in the chain. Changes
 * therefore take an object out of the indexes under its old values, alter it, and put it back
 * under the new ones. Segment counts that leave or reach zero update a bit mask for each man
 * nearby, and a full mask marks him as encircled. Changes also note areas to redraw and move the
 * layout revision.
 */
#include "model/Field.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "model/Kind.h"

namespace kiemurala {

namespace {

// The dense part of the cell index: the field and the ring of cells around it,
// where nearly every object lies: a new object starts at (0, 0), and a head or a
// fireball that crosses the border lands one cell beyond it. Anything else (a
// worm that roams off the field, an object between cells) goes to the sparse
// map. Kept under 128 KB, so that making a field takes memory from the
// allocator's pools instead of a mapping of its own, whose pages fault in anew
// each time: the field check, the solver and the fuzzer make many fields.
constexpr std::int32_t GridMinX = 0;
constexpr std::int32_t GridMinY = 0;
constexpr std::int32_t GridColumns = 68;  // x 0 .. 670
constexpr std::int32_t GridRows = 42;     // y 0 .. 410

constexpr std::string_view SegmentPrefix = "Pala";

// "PalaK" with K a decimal number without leading zeros, else 0.
std::size_t segmentNumber(std::string_view name) {
    // Zero means "not a chain name": "Pala", "Pala07", "Pala3x" and a number too big for size_t
    // all give it. It can never match in setName, which compares with the chain length plus one.
    if (name.size() <= SegmentPrefix.size() || name.substr(0, SegmentPrefix.size()) != SegmentPrefix) return 0;
    const std::string_view digits = name.substr(SegmentPrefix.size());
    if (digits.front() == '0') return 0;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return 0;
    return value;
}

template <class Entry>
void insertSorted(std::vector<Entry>& entries, Entry entry) {
    // Keeps a cell's list in ascending id order even when an older object moves in or is restored
    // among newer ones; atNewestFirst reads the list backwards and relies on this.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.id,
                                     [](ObjectId id, const Entry& e) { return id < e.id; });
    entries.insert(at, entry);
}

template <class Entry>
void eraseId(std::vector<Entry>& entries, ObjectId id) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it != entries.end()) entries.erase(it);
}

}  // namespace

Field::CellIndex::CellIndex() : grid_(static_cast<std::size_t>(GridColumns * GridRows)) {
    static_assert(sizeof(Cell) * GridColumns * GridRows <= 128 * 1024, "the dense cells stay under 128 KB");
}

std::optional<std::size_t> Field::CellIndex::gridSlot(Point p) {
    // An object between cells has no dense slot. With cells of 10, (120, 30) is column 12, row 3
    // and so slot 3 * 68 + 12 = 216, while (-10, 0) passes this test but fails the column check
    // below.
    if (p.x % CellSize != 0 || p.y % CellSize != 0) return std::nullopt;
    const std::int64_t column = (std::int64_t{p.x} - GridMinX) / CellSize;
    const std::int64_t row = (std::int64_t{p.y} - GridMinY) / CellSize;
    if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows) return std::nullopt;
    return static_cast<std::size_t>(row * GridColumns + column);
}

Field::Cell* Field::CellIndex::find(Point p) {
    if (const auto slot = gridSlot(p)) return &grid_[*slot];
    const auto it = sparse_.find(p);
    return it == sparse_.end() ? nullptr : &it->second;
}

const Field::Cell* Field::CellIndex::find(Point p) const {
    return const_cast<CellIndex*>(this)->find(p);
}

Field::Cell& Field::CellIndex::at(Point p) {
    if (const auto slot = gridSlot(p)) return grid_[*slot];
    // Unlike find, this makes the sparse cell when it is absent, so it is meant for adding; a mere
    // question must not leave empty cells behind.
    return sparse_[p];
}

void Field::CellIndex::releaseIfEmpty(Point p) {
    // Dense cells stay for good; a sparse one goes once it holds neither objects nor segments, so
    // a worm roaming outside leaves no trail of empty entries. Pointers to that cell are dead
    // afterwards.
    if (gridSlot(p)) return;
    const auto it = sparse_.find(p);
    if (it != sparse_.end() && it->second.objects.empty() && it->second.segments == 0) sparse_.erase(it);
}

Field::Field() = default;

Field::Object& Field::get(ObjectId id) {
    const auto it = byId_.find(id);
    if (it == byId_.end()) throw std::out_of_range("no field object " + std::to_string(id));
    return *it->second;
}

const Field::Object& Field::get(ObjectId id) const {
    return const_cast<Field*>(this)->get(id);
}

Point Field::positionOf(const Object& object) const {
    // A chained object's own position goes stale as the worm moves, so everything that needs a
    // place must ask here.
    return object.segment != 0 ? chainPositions_[object.segment - 1] : object.position;
}

ObjectView Field::makeView(const Object& object) const {
    const Point p = positionOf(object);
    return ObjectView{object.id,          object.tag,     p.x,         p.y,
                      object.width,       object.height,  object.name, object.visible,
                      object.helpKeyword, &object.picture};
}

ObjectId Field::create() {
    const ObjectId id = nextId_++;
    // Ids only grow, so the end is the right hint. Map nodes keep their address, which lets byId_
    // hold plain pointers to them.
    Object& object = objects_.emplace_hint(objects_.end(), id, Object{})->second;
    byId_.emplace(id, &object);
    object.id = id;
    byKind_[object.tag].insert(id);
    attach(object);
    return id;
}

void Field::restore(ObjectId id) {
    // Only an id handed out earlier and now free will do: with nextId_ at 8, that is one of 1 to 7
    // that is not in use. The object returns with default values, and the caller must set the rest
    // again.
    if (id == 0 || id >= nextId_ || contains(id))
        throw std::invalid_argument("cannot restore field object " + std::to_string(id));
    Object& object = objects_.emplace(id, Object{}).first->second;
    byId_.emplace(id, &object);
    object.id = id;
    byKind_[object.tag].insert(id);
    attach(object);
}

void Field::remove(ObjectId id) {
    Object& object = get(id);
    // The covered area has to be noted while the object still has its picture and place.
    noteRedraw(drawnRectOf(object));
    noteLayout(object);
    // Must precede detach, which ignores chained objects. Removing segment 3 of 5 leaves a chain
    // of 2; the old segments 4 and 5 stay on the field as ordinary objects with their names.
    if (object.segment != 0) unchainFrom(object.segment);
    if (object.irregular) irregular_.erase(id);
    detach(object);
    byKind_[object.tag].erase(id);
    if (!object.name.empty()) names_.erase(object.name);
    byId_.erase(id);
    // Last, because this destroys the object that the lines above still read through the
    // reference.
    objects_.erase(id);
}

void Field::setTag(ObjectId id, std::int32_t tag) {
    Object& object = get(id);
    if (object.tag == tag) return;
    // Noted under the old kind here and under the new one at the end, so a change either to or
    // from a kind the check sees moves the revision.
    noteLayout(object);
    noteRedraw(drawnRectOf(object));
    if (object.segment != 0) unchainFrom(object.segment);
    // detach reads the tag to decide which counts and masks to undo, so it must run before the tag
    // changes, and attach after.
    detach(object);
    byKind_[object.tag].erase(id);
    object.tag = tag;
    byKind_[tag].insert(id);
    attach(object);
    noteLayout(object);
}

void Field::setPicture(ObjectId id, PicturePtr picture) {
    Object& object = get(id);
    const auto before = drawnRectOf(object);
    object.picture = std::move(picture);
    if (object.autoSize && object.picture) {
        object.width = object.picture->width;
        object.height = object.picture->height;
    }
    redrawn(object, before);
}

void Field::setAutoSize(ObjectId id) {
    Object& object = get(id);
    object.autoSize = true;
    object.width = object.picture ? object.picture->width : 0;
    object.height = object.picture ? object.picture->height : 0;
}

void Field::setPosition(ObjectId id, Point position) {
    Object& object = get(id);
    const auto before = drawnRectOf(object);
    if (object.segment != 0) {
        // Only this segment moves; its neighbours in the chain stay put. The old cell is uncounted
        // before the slot is overwritten, since the slot is the sole record of it.
        Point& slot = chainPositions_[object.segment - 1];
        if (slot == position) return;
        removeSegmentAt(slot);
        slot = position;
        addSegmentAt(slot);
    } else {
        if (object.position == position) return;
        detach(object);
        object.position = position;
        attach(object);
    }
    noteLayout(object);
    redrawn(object, before);
}

void Field::setName(ObjectId id, std::string name) {
    Object& object = get(id);
    if (object.name == name) return;
    // A taken name throws before anything has changed. Empty names are never indexed, so any
    // number of objects can go without one.
    if (const auto other = names_.find(name); !name.empty() && other != names_.end())
        throw std::invalid_argument("A component named " + name + " already exists");
    // The head is whichever object is named "Pala1".
    ++layoutRevision_;
    // A renamed segment leaves the chain and takes all those behind it along, even if its new name
    // lets it join again below.
    if (object.segment != 0) unchainFrom(object.segment);
    if (!object.name.empty()) names_.erase(object.name);
    object.name = std::move(name);
    if (object.name.empty()) return;
    names_[object.name] = id;
    // With a chain of 4, "Pala5" joins and "Pala6" does not. The kind must already be set: naming
    // first and calling setTag afterwards leaves the object unchained.
    if (object.tag == Kind::Segment && segmentNumber(object.name) == chainIds_.size() + 1) {
        // The object's cell now counts it through the chain instead.
        detach(object);
        chainIds_.push_back(id);
        chainPositions_.push_back(object.position);
        // Set after the push, so the length is this segment's 1-based place, and after detach,
        // which would do nothing for a chained object.
        object.segment = chainIds_.size();
        addSegmentAt(object.position);
        refreshIrregular(object);
        // One more segment alike keeps the body alike; the first after the head need only fit its cell.
        if (bodyAlike_ && *bodyAlike_ && object.segment >= 2) {
            const Object& second = get(chainIds_[1]);
            const auto drawn = drawnRectOf(object);
            bodyAlike_ = object.visible == second.visible && samePicture(object.picture, second.picture) &&
                         (!drawn || (drawn->width <= CellSize && drawn->height <= CellSize));
        }
    }
}

void Field::setVisible(ObjectId id, bool visible) {
    Object& object = get(id);
    if (object.visible == visible) return;
    const auto before = drawnRectOf(object);
    object.visible = visible;
    redrawn(object, before);
}

void Field::setHelpKeyword(ObjectId id, std::string keyword) {
    get(id).helpKeyword = std::move(keyword);
}

ObjectView Field::view(ObjectId id) const {
    return makeView(get(id));
}

Point Field::position(ObjectId id) const {
    return positionOf(get(id));
}

std::int32_t Field::tag(ObjectId id) const {
    return get(id).tag;
}

std::vector<ObjectId> Field::idsNewestFirst() const {
    std::vector<ObjectId> ids;
    ids.reserve(objects_.size());
    // The result is a copy, so a caller may remove objects while going through it.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) ids.push_back(it->first);
    return ids;
}

std::optional<ObjectId> Field::findByName(std::string_view name) const {
    const auto it = names_.find(std::string(name));
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

std::vector<ObjectId> Field::ofKindNewestFirst(std::int32_t kind) const {
    const auto it = byKind_.find(kind);
    if (it == byKind_.end()) return {};
    return {it->second.rbegin(), it->second.rend()};
}

std::size_t Field::countOfKind(std::int32_t kind) const {
    const auto it = byKind_.find(kind);
    return it == byKind_.end() ? 0 : it->second.size();
}

std::vector<ObjectId> Field::atNewestFirst(Point position, std::int32_t kind) const {
    std::vector<ObjectId> ids;
    const Cell* cell = cells_.find(position);
    // No cell means no chained segment either, because counting a segment creates its cell.
    if (cell == nullptr) return ids;
    for (auto it = cell->objects.rbegin(); it != cell->objects.rend(); ++it)
        if (it->tag == kind) ids.push_back(it->id);
    if (kind == Kind::Segment) {
        // Chained segments are not listed per cell; walk the chain for this rare question.
        for (std::size_t k = chainIds_.size(); k > 0; --k)
            if (chainPositions_[k - 1] == position) ids.push_back(chainIds_[k - 1]);
        // Chain order need not be id order, and unchained segments may already be in the list.
        // Sorting through reverse iterators puts the highest id first.
        std::sort(ids.rbegin(), ids.rend());
    }
    return ids;
}

bool Field::anyAt(Point position) const {
    const Cell* cell = cells_.find(position);
    // The count is needed as well, since a chained segment is missing from the object list.
    return cell != nullptr && (!cell->objects.empty() || cell->segments > 0);
}

std::size_t Field::countAt(Point position, std::int32_t kind) const {
    const Cell* cell = cells_.find(position);
    if (cell == nullptr) return 0;
    if (kind == Kind::Segment) return static_cast<std::size_t>(cell->segments);
    return static_cast<std::size_t>(
        std::count_if(cell->objects.begin(), cell->objects.end(), [&](const CellEntry& e) { return e.tag == kind; }));
}

std::optional<ObjectId> Field::newestEncircledMan() const {
    if (encircledMen_.empty()) return std::nullopt;
    // The set is ordered by id, so its last entry is the newest man.
    return *encircledMen_.rbegin();
}

void Field::advanceWorm(Point step) {
    if (chainPositions_.empty()) return;
    ++layoutRevision_;
    // Asked before anything moves, because the answer depends on the worm's present cells. When it
    // is false, every segment is noted both before and after the step.
    const bool everySegment = tracking_ && !noteStepRedraws();
    const auto noteEverySegment = [&] {
        for (ObjectId id : chainIds_) noteRedraw(drawnRectOf(get(id)));
    };
    if (everySegment) noteEverySegment();
    const Point newHead = chainPositions_.front() + step;
    // Only two cells change: heads-first positions (30, 0), (20, 0), (10, 0) with step (10, 0)
    // become (40, 0), (30, 0), (20, 0). The ids stay where they are, so each segment now reads its
    // predecessor's old place. If the new head enters the tail's cell, its count simply drops and
    // rises again.
    removeSegmentAt(chainPositions_.back());
    chainPositions_.pop_back();
    chainPositions_.push_front(newHead);
    addSegmentAt(newHead);
    if (everySegment) noteEverySegment();
    if (tracking_) noteRedraw(drawnRectOf(get(chainIds_.front())));
}

bool Field::seenByCheck(const Object& object) {
    switch (object.tag) {
        case Kind::Segment:
        case Kind::Apple:
        case Kind::Block:
        case Kind::Brick:
        case Kind::Man:
        case Kind::Candy:
            return true;
        default:
            return !object.name.empty();
    }
}

void Field::retreatWorm(Point tail) {
    if (chainPositions_.empty()) return;
    // The exact reverse of the shift in advanceWorm: (40, 0), (30, 0), (20, 0) with tail (10, 0)
    // gives back (30, 0), (20, 0), (10, 0). The caller must have kept the last chain position from
    // before the step.
    removeSegmentAt(chainPositions_.front());
    chainPositions_.pop_front();
    chainPositions_.push_back(tail);
    addSegmentAt(tail);
}

void Field::attach(const Object& object) {
    if (object.segment != 0) return;
    Cell& cell = cells_.at(object.position);
    insertSorted(cell.objects, CellEntry{object.id, object.tag});
    if (object.tag == Kind::Segment) addSegmentAt(object.position);
    if (object.tag == Kind::Man) registerMan(object);
}

void Field::detach(const Object& object) {
    if (object.segment != 0) return;
    // Undoes attach in reverse. The object's entry is still listed while its segment count drops,
    // so the cell cannot be released before the entry is erased.
    if (object.tag == Kind::Man) unregisterMan(object.id);
    if (object.tag == Kind::Segment) removeSegmentAt(object.position);
    if (Cell* cell = cells_.find(object.position)) eraseId(cell->objects, object.id);
    cells_.releaseIfEmpty(object.position);
}

void Field::addSegmentAt(Point p) {
    Cell& cell = cells_.at(p);
    // Only the first segment in a cell matters to the men; a second one on top changes nothing but
    // the count.
    if (cell.segments++ == 0) markMenAround(p, true);
}

void Field::removeSegmentAt(Point p) {
    Cell* cell = cells_.find(p);
    if (cell == nullptr || cell->segments == 0) return;
    if (--cell->segments == 0) markMenAround(p, false);
    cells_.releaseIfEmpty(p);
}

void Field::markMenAround(Point p, bool covered) {
    if (menMasks_.empty()) return;  // no man to tell
    for (std::size_t bit = 0; bit < NeighbourOffsets.size(); ++bit) {
        // The bit stands for the neighbour at that offset from the man, so the man is found by
        // going back along it: for offset (-10, 0), a segment at (50, 20) concerns a man at (60,
        // 20). Wrapping arithmetic avoids signed overflow at extreme coordinates.
        const Point manCell{wrappingAdd(p.x, -NeighbourOffsets[bit].x), wrappingAdd(p.y, -NeighbourOffsets[bit].y)};
        const Cell* around = cells_.find(manCell);
        if (around == nullptr) continue;
        const auto flag = static_cast<std::uint8_t>(1u << bit);
        for (const CellEntry& entry : around->objects) {
            if (entry.tag != Kind::Man) continue;
            const auto mask = menMasks_.find(entry.id);
            if (mask == menMasks_.end()) continue;
            if (covered) {
                mask->second = static_cast<std::uint8_t>(mask->second | flag);
                // The eighth neighbour completes the mask, as in 0x7F | 0x80 = 0xFF.
                if (mask->second == 0xFF) encircledMen_.insert(entry.id);
            } else {
                // Tested before the bit is cleared, as afterwards the mask no longer tells that he
                // was encircled.
                if (mask->second == 0xFF) encircledMen_.erase(entry.id);
                mask->second = static_cast<std::uint8_t>(mask->second & ~flag);
            }
        }
    }
}

void Field::registerMan(const Object& man) {
    std::uint8_t mask = 0;
    for (std::size_t bit = 0; bit < NeighbourOffsets.size(); ++bit) {
        // A man may be put down among segments already lying there, so his mask starts from the
        // present counts; markMenAround reports only later changes.
        const Cell* around = cells_.find(man.position + NeighbourOffsets[bit]);
        if (around != nullptr && around->segments > 0) mask = static_cast<std::uint8_t>(mask | (1u << bit));
    }
    menMasks_[man.id] = mask;
    if (mask == 0xFF) encircledMen_.insert(man.id);
}

void Field::unregisterMan(ObjectId id) {
    menMasks_.erase(id);
    encircledMen_.erase(id);
}

void Field::unchainFrom(std::size_t segment) {
    // Works from the tail forwards: from 3 in a chain of 5 it frees 5, 4 and 3. `segment` must be
    // at least 1, or the loop would go on with an empty chain.
    while (chainIds_.size() >= segment) {
        Object& object = get(chainIds_.back());
        const Point p = chainPositions_.back();
        removeSegmentAt(p);
        chainIds_.pop_back();
        chainPositions_.pop_back();
        // The place comes back from the chain, and the mark is cleared first because attach skips
        // chained objects. attach then counts the segment again, so the cell's total ends as it
        // was.
        object.segment = 0;
        object.position = p;
        attach(object);
        refreshIrregular(object);
    }
    bodyAlike_.reset();
}

}  // namespace kiemurala
