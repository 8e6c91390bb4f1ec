#include <algorithm>

#include "model/Field.h"

// What the field knows of its drawing: where each object is drawn, which
// objects an area shows, and the areas that changes leave to be drawn again.

namespace kiemurala {

namespace {

// Beyond this many areas to draw again, the whole field is drawn again instead.
constexpr std::size_t RedrawListLimit = 2048;

// A drawn rectangle that lies inside exactly one cell, at its top-left corner.
bool coversOneCell(const Rect& r) {
    return r.left % CellSize == 0 && r.top % CellSize == 0 && r.width <= CellSize && r.height <= CellSize;
}

bool meet(const Rect& a, const Rect& b) {
    const std::int64_t aRight = std::int64_t{a.left} + a.width, aBottom = std::int64_t{a.top} + a.height;
    const std::int64_t bRight = std::int64_t{b.left} + b.width, bBottom = std::int64_t{b.top} + b.height;
    return a.left < bRight && b.left < aRight && a.top < bBottom && b.top < aBottom;
}

Rect cellRect(Point p) {
    return {p.x, p.y, CellSize, CellSize};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

bool Field::noteStepRedraws() {
    // The head leaves its place to segment 2, and the tail leaves its own. With
    // every segment after the head alike, each of the others takes the place of
    // one that looked the same: its cell changes only where it shares the cell
    // with another object, whose place in the drawing order may now differ.
    noteRedraw(drawnRectOf(get(chainIds_.front())));
    noteRedraw(cellRect(chainPositions_.front()));
    noteRedraw(cellRect(chainPositions_.back()));
    if (!irregular_.empty() || !bodyLooksAlike()) return false;
    for (std::size_t k = 1; k + 1 < chainPositions_.size(); ++k) {
        const Point p = chainPositions_[k];
        if (p.x % CellSize != 0 || p.y % CellSize != 0) return false;
        const Cell* cell = cells_.find(p);
        if (cell != nullptr && (!cell->objects.empty() || cell->segments > 1)) noteRedraw(cellRect(p));
    }
    return true;
}

bool Field::bodyLooksAlike() const {
    if (bodyAlike_) return *bodyAlike_;
    bool alike = true;
    if (chainIds_.size() >= 2) {
        const Object& second = get(chainIds_[1]);
        const auto drawn = drawnRectOf(second);
        alike = !drawn || (drawn->width <= CellSize && drawn->height <= CellSize);
        for (std::size_t k = 2; alike && k < chainIds_.size(); ++k) {
            const Object& other = get(chainIds_[k]);
            alike = other.visible == second.visible && samePicture(other.picture, second.picture);
        }
    }
    bodyAlike_ = alike;
    return alike;
}

std::optional<Rect> Field::drawnRectOf(const Object& object) const {
    if (!object.visible || !object.picture || object.picture->width <= 0 || object.picture->height <= 0)
        return std::nullopt;
    const Point p = positionOf(object);
    return Rect{p.x, p.y, object.picture->width, object.picture->height};
}

std::optional<Rect> Field::drawnRect(ObjectId id) const {
    return drawnRectOf(get(id));
}

std::vector<ObjectId> Field::drawnIn(const Rect& area) const {
    std::vector<ObjectId> ids;
    if (area.width <= 0 || area.height <= 0) return ids;
    const auto drawnThere = [&](const Object& object) {
        const auto rect = drawnRectOf(object);
        return rect && meet(*rect, area);
    };
    const std::int64_t firstColumn = floorDiv(area.left, CellSize);
    const std::int64_t lastColumn = floorDiv(std::int64_t{area.left} + area.width - 1, CellSize);
    const std::int64_t firstRow = floorDiv(area.top, CellSize);
    const std::int64_t lastRow = floorDiv(std::int64_t{area.top} + area.height - 1, CellSize);
    const std::int64_t cells = (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (cells > static_cast<std::int64_t>(objects_.size())) {
        // A large area: fewer objects than cells to look at.
        for (const auto& [id, object] : objects_)
            if (drawnThere(object)) ids.push_back(id);
        return ids;
    }
    // Every other unchained object covers at most the cell at its place.
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column)
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const Cell* cell =
                cells_.find({static_cast<std::int32_t>(column * CellSize), static_cast<std::int32_t>(row * CellSize)});
            if (cell == nullptr) continue;
            for (const CellEntry& entry : cell->objects) {
                const Object& object = get(entry.id);
                if (!object.irregular && drawnThere(object)) ids.push_back(entry.id);
            }
        }
    for (ObjectId id : irregular_)
        if (drawnThere(get(id))) ids.push_back(id);
    for (ObjectId id : chainIds_)
        if (drawnThere(get(id))) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Field::trackRedraws(bool on) {
    tracking_ = on;
    redraws_ = {};
}

Field::Redraws Field::takeRedraws() {
    Redraws taken = std::move(redraws_);
    redraws_ = {};
    return taken;
}

void Field::noteRedraw(const Rect& area) {
    if (!tracking_ || redraws_.everything || area.width <= 0 || area.height <= 0) return;
    if (redraws_.areas.size() >= RedrawListLimit) {
        redraws_.everything = true;
        redraws_.areas = {};
        return;
    }
    redraws_.areas.push_back(area);
}

void Field::redrawn(Object& object, const std::optional<Rect>& before) {
    refreshIrregular(object);
    if (object.segment >= 2) bodyAlike_.reset();
    if (!tracking_) return;
    noteRedraw(before);
    noteRedraw(drawnRectOf(object));
}

void Field::refreshIrregular(Object& object) {
    const auto drawn = drawnRectOf(object);
    const bool irregular = object.segment == 0 && drawn && !coversOneCell(*drawn);
    if (irregular == object.irregular) return;
    object.irregular = irregular;
    if (irregular)
        irregular_.insert(object.id);
    else
        irregular_.erase(object.id);
}

}  // namespace kiemurala
