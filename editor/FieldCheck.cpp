/*
 * Judges a placed field without playing it and returns the findings a designer is shown.
 * checkField first sorts the objects into a grid of cells plus lists of food and men, then floods
 * the grid from the worm's head twice, once with bricks passable and once with bricks as walls.
 * Comparing the two floods tells what is out of reach, what needs a brick shot away and how much
 * the worm could grow. That growth must be summed before the win length is held against it, and
 * the unwinnable findings are added before the warnings. verdictText turns the finished result
 * into one line.
 */
#include "editor/FieldCheck.h"

#include <algorithm>
#include <array>
#include <optional>

#include "editor/IntegerText.h"
#include "model/Direction.h"
#include "model/Kind.h"
#include "model/RuleText.h"

namespace kiemurala {

namespace {

constexpr int Columns = FieldColumns;
constexpr int Rows = FieldRows;
// The same 3 stands in longestWorm() and in the message texts, so they change together.
constexpr int StartingLength = 3;

// Flags rather than one kind, since several objects can share a cell: a brick and a man there both
// count.
struct CellContents {
    bool block = false;
    bool man = false;
    bool brick = false;
};

using Grid = std::array<CellContents, Columns * Rows>;
using Marks = std::array<bool, Columns * Rows>;

// Index in column order, as in a field file: column 1 row 1 is 0, column 2 row 1 is 40. There is
// no range check, so the cell must have passed inside().
constexpr int slot(CheckCell c) {
    return (c.column - 1) * Rows + (c.row - 1);
}

constexpr bool inside(CheckCell c) {
    return c.column >= 1 && c.column <= Columns && c.row >= 1 && c.row <= Rows;
}

// The cell an object lies in, when it lies exactly in one of the field's.
std::optional<CheckCell> checkCellOf(std::int32_t left, std::int32_t top) {
    // Tested before dividing, because division truncates: a left of 15 would otherwise pass for
    // column 1. Cells count from 1, so a left of 10 is column 1 and a left of 0 lies outside.
    if (left % CellSize != 0 || top % CellSize != 0) return std::nullopt;
    const CheckCell cell{left / CellSize, top / CellSize};
    if (!inside(cell)) return std::nullopt;
    return cell;
}

// Cells joined to `start` by steps to the four neighbours over cells without a
// block or a man, and, unless `throughBricks`, without a brick.
Marks reachable(const Grid& grid, std::optional<CheckCell> start, bool throughBricks) {
    // With no start nothing is marked, so a field without a worm has all its food out of reach and
    // a growth of 0.
    Marks marks{};
    if (!start) return marks;
    std::vector<CheckCell> queue{*start};
    // The start is marked without looking at its contents, so an object under the head does not
    // stop the flood.
    marks[slot(*start)] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: push_back below may move the vector's storage.
        const CheckCell at = queue[next];
        for (const CheckCell step : {CheckCell{1, 0}, CheckCell{-1, 0}, CheckCell{0, 1}, CheckCell{0, -1}}) {
            const CheckCell to{at.column + step.column, at.row + step.row};
            if (!inside(to) || marks[slot(to)]) continue;
            const CellContents& contents = grid[slot(to)];
            if (contents.block || contents.man || (contents.brick && !throughBricks)) continue;
            // Marked when queued, not when taken out, so a cell enters the queue at most once and
            // the loop ends.
            marks[slot(to)] = true;
            queue.push_back(to);
        }
    }
    return marks;
}

// Quotes keep an empty setting visible in a message, as "".
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What lies right ahead of the head, one whole sentence for each kind.
const char* aheadText(std::int32_t kind) {
    switch (kind) {
        case Kind::Apple:
            return KIEMURALA_TEXT("Rules", "Heti madon pään edessä on omena.");
        case Kind::Block:
            return KIEMURALA_TEXT("Rules", "Heti madon pään edessä on palikka.");
        case Kind::Brick:
            return KIEMURALA_TEXT("Rules", "Heti madon pään edessä on tiili.");
        case Kind::Man:
            return KIEMURALA_TEXT("Rules", "Heti madon pään edessä on ukko.");
        case Kind::Candy:
            return KIEMURALA_TEXT("Rules", "Heti madon pään edessä on karkki.");
        default:
            return nullptr;
    }
}

bool byColumnThenRow(CheckCell a, CheckCell b) {
    return slot(a) < slot(b);
}

// Sorting makes the cell list independent of the order in which the objects were created, so equal
// fields give equal findings.
void addFinding(FieldCheckResult& result, Severity severity, std::string text, std::vector<CheckCell> cells = {}) {
    std::sort(cells.begin(), cells.end(), byColumnThenRow);
    result.findings.push_back({severity, std::move(text), std::move(cells)});
}

// A finding for a group of cells, named with its count (%1); nothing when the group is empty.
void addGroup(FieldCheckResult& result, std::string_view pattern, std::vector<CheckCell> cells) {
    if (cells.empty()) return;
    // Taken before the call, since the cells are moved away in the same argument list.
    const std::string count = std::to_string(cells.size());
    addFinding(result, Severity::Warning, fillText(pattern, {count}), std::move(cells));
}

}  // namespace

// Warnings do not count against the field, and an empty list of findings means it can be won.
bool FieldCheckResult::canBeWon() const {
    return std::none_of(findings.begin(), findings.end(),
                        [](const Finding& finding) { return finding.severity == Severity::CannotBeWon; });
}

FieldCheckResult checkField(const Field& field, std::string_view heading, std::string_view winLengthText,
                            std::string_view intervalText) {
    Grid grid{};
    struct Placed {
        std::int32_t kind;
        CheckCell cell;
    };
    std::vector<Placed> food;
    std::vector<CheckCell> men;
    field.forEach([&](const ObjectView& object) {
        const auto cell = checkCellOf(object.Left, object.Top);
        // An object off the grid is left out altogether: it neither blocks, feeds nor gets a
        // warning.
        if (!cell) return;
        CellContents& contents = grid[slot(*cell)];
        switch (object.Tag) {
            case Kind::Block:
                contents.block = true;
                break;
            case Kind::Brick:
                contents.brick = true;
                break;
            case Kind::Man:
                contents.man = true;
                men.push_back(*cell);
                break;
            case Kind::Apple:
            case Kind::Candy:
                // Kept per object, not per cell: two apples in one cell add 2 to the growth.
                food.push_back({object.Tag, *cell});
                break;
            default:
                break;
        }
    });

    std::optional<CheckCell> head;
    std::optional<Point> headPosition;
    if (const auto id = field.head()) {
        const Point p = field.position(*id);
        headPosition = p;
        // Stays empty for a head that is not exactly on a cell, which is then reported like a
        // missing worm.
        head = checkCellOf(p.x, p.y);
    }
    const Marks reach = reachable(grid, head, true);
    // Its marks are a subset of those in reach, so a cell marked there but not here can be reached
    // only by way of a brick.
    const Marks reachWithoutBricks = reachable(grid, head, false);

    FieldCheckResult result;
    std::vector<CheckCell> unreachableApples, unreachableCandy, foodBehindBricks;
    for (const Placed& item : food) {
        if (!reach[slot(item.cell)]) {
            (item.kind == Kind::Apple ? unreachableApples : unreachableCandy).push_back(item.cell);
            continue;
        }
        // Food behind bricks still counts as growth, since the bricks can be shot; it only earns a
        // warning as well. Two apples, one candy and one man who can be encircled give 2 + 3 + 2 =
        // 7, a longest worm of 10.
        result.mostGrowth += item.kind == Kind::Apple ? 1 : 3;
        if (!reachWithoutBricks[slot(item.cell)]) foodBehindBricks.push_back(item.cell);
    }

    std::vector<CheckCell> menNeverEncircled, menBehindBricks;
    for (const CheckCell man : men) {
        bool ringFree = true, anyReached = false, anyReachedWithoutBricks = false, ringHasBrick = false;
        for (const Point offset : NeighbourOffsets) {
            const CheckCell n{man.column + offset.x / CellSize, man.row + offset.y / CellSize};
            if (!inside(n)) {
                // A neighbour outside the field settles it: the ring can't be closed, whatever the
                // other cells hold.
                ringFree = false;
                break;
            }
            const CellContents& contents = grid[slot(n)];
            // A block or another man in the ring rules the man out, while a brick there is only
            // remembered, because it can be shot away.
            if (contents.block || contents.man) ringFree = false;
            ringHasBrick = ringHasBrick || contents.brick;
            anyReached = anyReached || reach[slot(n)];
            anyReachedWithoutBricks = anyReachedWithoutBricks || reachWithoutBricks[slot(n)];
        }
        if (!ringFree || !anyReached) {
            menNeverEncircled.push_back(man);
            continue;
        }
        result.mostGrowth += 2;
        // Either reason calls for shooting: a brick stands in the ring itself, or none of the ring
        // is reached with the bricks in place.
        if (ringHasBrick || !anyReachedWithoutBricks) menBehindBricks.push_back(man);
    }

    // What makes the field unwinnable.
    if (!head) addFinding(result, Severity::CannotBeWon, KIEMURALA_TEXT("Rules", "Kentällä ei ole matoa."));
    const auto interval = parseInteger(intervalText);
    if (!interval)
        addFinding(result, Severity::CannotBeWon,
                   fillText(KIEMURALA_TEXT("Rules", "Madon nopeus %1 ei ole luku: mato ei liiku lainkaan."),
                            {quoted(intervalText)}));
    else if (*interval <= 0)
        addFinding(result, Severity::CannotBeWon,
                   fillText(KIEMURALA_TEXT("Rules", "Madon nopeus on %1 ms: mato ei liiku lainkaan."),
                            {std::to_string(*interval)}));
    const auto winLength = parseInteger(winLengthText);
    // Text that is not a number reads as 0 here, so winLength is tested first to give it a message
    // of its own. With a longest worm of 10, a win length of 2 fails as too short, 3 to 10 pass
    // and 11 fails as too long.
    const std::int64_t win = spinValue(winLengthText);
    if (!winLength)
        addFinding(result, Severity::CannotBeWon,
                   fillText(KIEMURALA_TEXT("Rules",
                                           "Voittoon tarvittava pituus %1 ei ole luku: se luetaan "
                                           "nollaksi, ja mato on alussa jo 3 pitkä."),
                            {quoted(winLengthText)}));
    else if (win < StartingLength)
        addFinding(
            result, Severity::CannotBeWon,
            fillText(KIEMURALA_TEXT("Rules", "Voittoon tarvittava pituus %1 on alle 3: mato on alussa jo 3 pitkä."),
                     {std::to_string(win)}));
    else if (win > result.longestWorm())
        addFinding(
            result, Severity::CannotBeWon,
            fillText(KIEMURALA_TEXT("Rules", "Voittoon tarvitaan pituus %1, mutta mato voi kasvaa vain pituuteen %2."),
                     {std::to_string(win), std::to_string(result.longestWorm())}));

    // Warnings: the field can be won, but perhaps not as its designer meant.
    if (winLength && win == StartingLength)
        addFinding(
            result, Severity::Warning,
            KIEMURALA_TEXT("Rules", "Voittoon tarvittava pituus on 3: peli voitetaan heti ensimmäisellä askeleella."));
    if (headPosition && head) {
        const Point ahead = *headPosition + Direction::step(heading);
        // When the heading gives no step, ahead is the head's own position, and nothing is
        // reported.
        if (const auto cell = checkCellOf(ahead.x, ahead.y); cell && !(ahead == *headPosition)) {
            // Named as the first tick meets them: what kills first, then what feeds.
            for (const std::int32_t kind : {Kind::Block, Kind::Man, Kind::Brick, Kind::Apple, Kind::Candy}) {
                if (field.countAt(ahead, kind) == 0) continue;
                addFinding(result, Severity::Warning, aheadText(kind), {*cell});
                // One warning at most: with a block and an apple in the same cell, only the block
                // is named.
                break;
            }
        }
    }
    addGroup(result, KIEMURALA_TEXT("Rules", "Omenoita, joihin mato ei pääse: %1"), std::move(unreachableApples));
    addGroup(result, KIEMURALA_TEXT("Rules", "Karkkeja, joihin mato ei pääse: %1"), std::move(unreachableCandy));
    addGroup(result, KIEMURALA_TEXT("Rules", "Ukkoja, joita ei voi saartaa: %1"), std::move(menNeverEncircled));
    addGroup(result, KIEMURALA_TEXT("Rules", "Ruokaa vain tiilien takana (ammu tie auki): %1"),
             std::move(foodBehindBricks));
    addGroup(result, KIEMURALA_TEXT("Rules", "Ukkoja vain tiilien takana (ammu tie auki): %1"),
             std::move(menBehindBricks));
    return result;
}

// The length is given only for a field that can be won; otherwise the findings carry the reasons.
std::string verdictText(const FieldCheckResult& result) {
    if (!result.canBeWon()) return KIEMURALA_TEXT("Rules", "Kenttää ei voi voittaa.");
    return fillText(KIEMURALA_TEXT("Rules", "Kentän voi voittaa: mato voi kasvaa pituuteen %1."),
                    {std::to_string(result.longestWorm())});
}

}  // namespace kiemurala
