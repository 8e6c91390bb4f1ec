#include "ui/FindingsPanel.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
    for (const kiemurala::CheckCell& cell : cells_) {
        // A square two pixels wide around the cell's 10 x 10 pixels.
        const QRect around(cell.column * 10 - 1 - OutlineArea.left(), cell.row * 10 - 1 - OutlineArea.top(), 12, 12);
        painter.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

FindingsPanel::FindingsPanel(QWidget* canvas) : QWidget(canvas), outline_(new CellOutline(canvas)) {
    setObjectName(QStringLiteral("FindingsPanel"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setMouseTracking(true);
    canvas->installEventFilter(this);
    relayout();
}

void FindingsPanel::setResult(kiemurala::FieldCheckResult result) {
    // Nothing new: what is pointed at stays outlined.
    if (!items_.empty() && result == result_) return;
    result_ = std::move(result);
    items_.clear();
    const bool won = result_.canBeWon();
    items_.push_back({won ? fromUtf8(kiemurala::verdictText(result_)) : QString::fromUtf8("KENTTÄÄ EI VOI VOITTAA"),
                      won ? canBeWonColour() : cannotBeWonColour(),
                      true,
                      -1,
                      {}});
    for (std::size_t i = 0; i < result_.findings.size(); ++i) {
        const kiemurala::Finding& finding = result_.findings[i];
        const bool lost = finding.severity == kiemurala::Severity::CannotBeWon;
        items_.push_back(
            {(lost ? QString::fromUtf8("Ei voi voittaa: ") : QString::fromUtf8("Varoitus: ")) + fromUtf8(finding.text),
             lost ? cannotBeWonColour() : warningColour(),
             lost,
             static_cast<int>(i),
             {}});
    }
    pointed_ = -1;
    if (outline_) outline_->setCells({}, {});
    relayout();
    update();
    if (underMouse()) point(findingAt(mapFromGlobal(QCursor::pos())));
}

QStringList FindingsPanel::lines() const {
    QStringList lines;
    for (const Item& item : items_) lines << item.text;
    return lines;
}

void FindingsPanel::relayout() {
    const QWidget* canvas = parentWidget();
    const int room = canvas != nullptr ? canvas->width() - Left - RightMargin : MaxWidth;
    const int width = std::clamp(room, 1, MaxWidth);
    int y = 0;
    clipped_ = false;
    for (Item& item : items_) {
        QFont font = this->font();
        font.setBold(item.bold);
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item.text);
        item.bounds = QRect(0, y, width, needed.height());
        y += needed.height() + Gap;
    }
    const int height = std::clamp(y - Gap, 1, Bottom - Top);
    clipped_ = y - Gap > Bottom - Top;
    setGeometry(Left, Top, width, height);
}

int FindingsPanel::findingAt(QPoint point) const {
    for (const Item& item : items_)
        if (item.finding >= 0 && item.bounds.contains(point) && item.bounds.bottom() < height()) return item.finding;
    return -1;
}

void FindingsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Item& item : items_) {
        if (item.bounds.top() >= height()) break;
        QFont font = this->font();
        font.setBold(item.bold);
        font.setUnderline(item.finding >= 0 && item.finding == pointed_);
        painter.setFont(font);
        painter.setPen(item.colour);
        // What does not fit above y 410 is cut off; the last line that does says so.
        const bool last = item.bounds.bottom() >= height() - 1 && clipped_;
        const QString text = last ? QStringLiteral("…") : item.text;
        painter.drawText(item.bounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }
}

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
}

void FindingsPanel::leaveEvent(QEvent*) {
    point(-1);
}

void FindingsPanel::hideEvent(QHideEvent*) {
    point(-1);
}

bool FindingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}
