/*
 * Lays out and paints a column of text lines beside the field, and outlines a finding's cells
 * while the mouse is on its line. setResult() and setSection() turn their input into items and
 * then call relayout(), which fixes each item's bounds and flags; painting and hit tests read only
 * those, so changed items need a relayout first. The mouse state is kept as indices, pointed_ into
 * the findings and hovered_ into a section, and is reset when the lines it refers to are replaced.
 */
#include "ui/FindingsPanel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/Translation.h"

namespace {

constexpr int Gap = 4;  // between items

// The outline is drawn just around a cell, so it covers a one-pixel rim of the field.
const QRect OutlineArea(8, 8, 664, 404);

}  // namespace

CellOutline::CellOutline(QWidget* canvas) : QWidget(canvas) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(OutlineArea);
}

// An empty list clears the outline, because paintEvent() then returns before it makes a painter;
// the colour passed with it plays no part.
void CellOutline::setCells(std::vector<kiemurala::CheckCell> cells, QColor colour) {
    cells_ = std::move(cells);
    colour_ = colour;
    update();
}

void CellOutline::paintEvent(QPaintEvent*) {
    if (cells_.empty()) return;
    QPainter painter(this);
    painter.setPen(QPen(colour_, 2));
    painter.setBrush(Qt::NoBrush);
    // Cells are in field coordinates, but painting is relative to this widget, so its own origin
    // is subtracted. Column 3, row 2 gives x = 30 - 1 - 8 = 21 and y = 20 - 1 - 8 = 11.
    for (const kiemurala::CheckCell& cell : cells_) {
        // A square two pixels wide around the cell's 10 x 10 pixels.
        const QRect around(cell.column * 10 - 1 - OutlineArea.left(), cell.row * 10 - 1 - OutlineArea.top(), 12, 12);
        painter.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

// The canvas is the parent of both the outline and this panel, so either may be destroyed first.
// The QPointer turns null when the outline goes, which is why its users test it.
FindingsPanel::FindingsPanel(QWidget* canvas) : QWidget(canvas), outline_(new CellOutline(canvas)) {
    setObjectName(QStringLiteral("FindingsPanel"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Without tracking, moves arrive only while a button is held, and merely pointing at a line
    // would do nothing.
    setMouseTracking(true);
    canvas->installEventFilter(this);
    relayout();
}

// The test for existing items lets the first result through even if it equals the default result_;
// otherwise the verdict would not appear.
void FindingsPanel::setResult(kiemurala::FieldCheckResult result) {
    // Nothing new: what is pointed at stays outlined.
    if (!items_.empty() && result == result_) return;
    result_ = std::move(result);
    items_.clear();
    const bool won = result_.canBeWon();
    items_.push_back({won ? translation::ruleText(kiemurala::verdictText(result_))
                          : QCoreApplication::translate("FindingsPanel", "KENTTÄÄ EI VOI VOITTAA"),
                      won ? canBeWonColour() : cannotBeWonColour(),
                      true,
                      -1,
                      {}});
    // The verdict is item 0, so finding i is item i + 1; each item stores i itself, as point()
    // uses it to index result_.findings.
    for (std::size_t i = 0; i < result_.findings.size(); ++i) {
        const kiemurala::Finding& finding = result_.findings[i];
        const bool lost = finding.severity == kiemurala::Severity::CannotBeWon;
        items_.push_back({(lost ? QCoreApplication::translate("FindingsPanel", "Ei voi voittaa: %1")
                                : QCoreApplication::translate("FindingsPanel", "Varoitus: %1"))
                              .arg(translation::ruleText(finding.text)),
                          lost ? cannotBeWonColour() : warningColour(),
                          lost,
                          static_cast<int>(i),
                          {}});
    }
    // Old indices mean nothing in the new result. With pointed_ at -1, point() below accepts even
    // the same index again and outlines the new finding's cells.
    pointed_ = -1;
    if (outline_) outline_->setCells({}, {});
    relayout();
    update();
    // A still mouse sends no move event when the text under it changes, so the hit test is
    // repeated here, after relayout() has set the new bounds.
    if (underMouse()) point(findingAt(mapFromGlobal(QCursor::pos())));
}

QStringList FindingsPanel::lines() const {
    QStringList lines;
    for (const Item& item : items_) lines << item.text;
    return lines;
}

void FindingsPanel::setSection(Section which, const std::vector<Line>& lines) {
    std::vector<Item> items;
    for (const Line& line : lines) {
        Item item{line.text, line.colour, line.bold, -1, {}};
        item.clickable = line.clickable;
        items.push_back(std::move(item));
    }
    std::vector<Item>& shown = section(which);
    // Only what the caller supplies is compared. The new items have no bounds yet, so comparing
    // those too would make unchanged lines look changed and drop the hover.
    const bool same =
        std::equal(shown.begin(), shown.end(), items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.text == b.text && a.colour == b.colour && a.bold == b.bold && a.clickable == b.clickable;
        });
    if (same) return;
    shown = std::move(items);
    if (hovered_.section == which) hover({});
    relayout();
    update();
}

// The index returned is the line's place in the vector given to setSection(), and lineClicked
// passes on the same number.
int FindingsPanel::sectionLineAt(Section which, QPoint point) const {
    const std::vector<Item>& items = section(which);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].shown && items[i].bounds.contains(point)) return static_cast<int>(i);
    return -1;
}

FindingsPanel::SectionLine FindingsPanel::clickableAt(QPoint point) const {
    for (const Section which : {Section::Top, Section::Note, Section::Bottom}) {
        const int line = sectionLineAt(which, point);
        if (line >= 0 && section(which)[static_cast<std::size_t>(line)].clickable) return {which, line};
    }
    return {};
}

void FindingsPanel::hover(SectionLine line) {
    if (line == hovered_) return;
    hovered_ = line;
    if (line.line >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void FindingsPanel::mousePressEvent(QMouseEvent* event) {
    const SectionLine line = clickableAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || line.line < 0) {
        // Anything else goes on to the window, as before.
        event->ignore();
        return;
    }
    event->accept();
    // Emitted last, with a copied section and index: a receiver may call setSection() and replace
    // the lines.
    emit lineClicked(line.section, line.line);
}

QStringList FindingsPanel::sectionLines(Section which) const {
    QStringList lines;
    for (const Item& item : section(which)) lines << item.text;
    return lines;
}

void FindingsPanel::relayout() {
    const QWidget* canvas = parentWidget();
    // A canvas 900 wide leaves 900 - 682 - 8 = 210 pixels; one 1100 wide leaves 410, which is held
    // to 360.
    const int room = canvas != nullptr ? canvas->width() - Left - RightMargin : MaxWidth;
    const int width = std::clamp(room, 1, MaxWidth);
    const int height = Bottom - Top;
    // Measures with the same bold setting and wrap flag as paintEvent() uses, so that the bounds
    // match the drawn text. The great height lets the text wrap onto as many lines as it needs.
    auto place = [&](Item& item, int& y) {
        QFont font = this->font();
        font.setBold(item.bold);
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item.text);
        item.bounds = QRect(0, y, width, needed.height());
        item.shown = true;
        item.cut = false;
        y += needed.height() + Gap;
    };
    // The sections keep their room; the check has what is left.
    int y = 0;
    for (Item& item : top_) place(item, y);
    for (Item& item : note_) place(item, y);
    const int checkTop = y;
    int bottomHeight = 0;
    // Placed from 0 only to learn the height, and moved to the real position below. The sum
    // includes a gap after the last line, which pays for the gap between the check and this
    // section.
    for (Item& item : bottom_) place(item, bottomHeight);
    for (Item& item : items_) place(item, y);
    // For example, with checkTop 40 and bottomHeight 60, the check has 350 - 40 - 60 = 250 pixels.
    // If it needs 300, it ends at 290; the bottom section then starts at 294 and its 56 pixels of
    // lines end at 350.
    const int checkRoom = std::max(height - checkTop - bottomHeight, 0);
    const int checkHeight = std::max(y - Gap - checkTop, 0);
    const int checkBottom = checkTop + std::min(checkHeight, checkRoom);
    checkBottom_ = checkBottom;
    // What does not fit is cut off; the last line that does says so.
    bool cut = checkHeight > checkRoom;
    for (Item& item : items_) {
        item.shown = item.bounds.top() < checkBottom;
        // QRect::bottom() is top + height - 1. With checkBottom at 290, a line at 270 of height 20
        // has its bottom at 289 and so meets the condition. Clearing cut afterwards keeps the mark
        // to one line.
        if (cut && item.shown && item.bounds.bottom() >= checkBottom - 1) {
            item.cut = true;
            cut = false;
        }
    }
    y = items_.empty() ? checkTop : checkBottom + Gap;
    for (Item& item : bottom_) {
        item.bounds.moveTop(y);
        item.shown = item.bounds.top() < height;
        y += item.bounds.height() + Gap;
    }
    const int end = bottom_.empty() ? checkBottom : y - Gap;
    // With no lines at all end is 0, and the clamp gives a height of one pixel.
    setGeometry(Left, Top, width, std::clamp(end, 1, height));
}

// A line that runs past checkBottom_ cannot be pointed at, not even on its visible part. The
// verdict is skipped because its finding is -1.
int FindingsPanel::findingAt(QPoint point) const {
    for (const Item& item : items_)
        if (item.finding >= 0 && item.bounds.contains(point) && item.bounds.bottom() < checkBottom_)
            return item.finding;
    return -1;
}

void FindingsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const std::vector<Item>& hoveredSection = section(hovered_.section);
    // The item is later matched by address, so two lines with the same text are not both
    // underlined.
    const Item* hoveredItem = hovered_.line >= 0 && static_cast<std::size_t>(hovered_.line) < hoveredSection.size()
                                  ? &hoveredSection[static_cast<std::size_t>(hovered_.line)]
                                  : nullptr;
    for (const std::vector<Item>* items : {&top_, &note_, &items_, &bottom_}) {
        for (const Item& item : *items) {
            if (!item.shown) continue;
            QFont font = this->font();
            font.setBold(item.bold);
            font.setUnderline((item.finding >= 0 && item.finding == pointed_) || &item == hoveredItem);
            painter.setFont(font);
            painter.setPen(item.colour);
            painter.drawText(item.bounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                             item.cut ? QStringLiteral("…") : item.text);
        }
    }
}

// Returning early on an unchanged index spares a repaint on each mouse move. The index must fit
// result_.findings, as those from findingAt() do.
void FindingsPanel::point(int finding) {
    if (finding == pointed_) return;
    pointed_ = finding;
    if (outline_) {
        if (finding < 0) {
            outline_->setCells({}, {});
        } else {
            const kiemurala::Finding& f = result_.findings[static_cast<std::size_t>(finding)];
            outline_->setCells(
                f.cells, f.severity == kiemurala::Severity::CannotBeWon ? cannotBeWonColour() : QColor(255, 0, 255));
            outline_->raise();
        }
    }
    update();
}

void FindingsPanel::mouseMoveEvent(QMouseEvent* event) {
    point(findingAt(event->position().toPoint()));
    hover(clickableAt(event->position().toPoint()));
}

void FindingsPanel::leaveEvent(QEvent*) {
    point(-1);
    hover({});
}

// The outline is a sibling, not a child, so hiding the panel would otherwise leave it on the
// field.
void FindingsPanel::hideEvent(QHideEvent*) {
    point(-1);
    hover({});
}

bool FindingsPanel::eventFilter(QObject* watched, QEvent* event) {
    // The panel's width depends on the canvas's. Only the canvas's resize is watched, so the
    // setGeometry() in relayout() does not lead back here.
    if (watched == parentWidget() && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}
