/*
 * Paints a grid item in two passes: the base class draws picture and text as usual, then a star
 * and one more line go on top within the same rectangle. Both are read from the item's own data,
 * so an item with neither looks just as the base class leaves it.
 */
#include "ui/ChooserItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// A five-pointed star filling a square.
QPainterPath star(const QRectF& square) {
    QPainterPath path;
    const QPointF centre = square.center();
    const qreal outer = square.width() / 2;
    const qreal inner = outer * 0.45;
    for (int point = 0; point < 10; ++point) {
        // Ten corners 36 degrees apart, outer and inner in turn. As y grows downwards, -90 degrees
        // points the first tip straight up: in a square of 26 the tips lie 13 from the centre and
        // the notches 5.85.
        const qreal angle = qDegreesToRadians(-90.0 + 36.0 * point);
        const qreal radius = point % 2 == 0 ? outer : inner;
        const QPointF at(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (point == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

QColor ChooserItemDelegate::markColour() {
    return QColor(255, 196, 0);
}

void ChooserItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString line = index.data(ShortestRole).toString();
    const bool marked = index.data(MarkRole).toBool();
    if (line.isEmpty() && !marked) return;

    // The option passed in lacks this item's text and icon; a copy is filled in, so the style can
    // tell where they were drawn.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    painter->save();
    // A name long enough to wrap may leave no room: the line is cut rather than drawn over the next row.
    painter->setClipRect(option.rect);
    if (marked) {
        const QRect picture = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
        // Three pixels in from the top right corner: with the picture's right edge at 205 and top
        // at 0, the star spans 176 to 202 across and 3 to 29 down.
        const QRectF corner(picture.right() - MarkSize - 3, picture.top() + 3, MarkSize, MarkSize);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(96, 64, 0), 1.5));
        painter->setBrush(markColour());
        painter->drawPath(star(corner));
    }
    if (!line.isEmpty()) {
        // Right under the item's own text, as one more line of it.
        const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QRect used =
            item.fontMetrics.boundingRect(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.text);
        // QRect's bottom() is the last row inside, hence the 1: text from 130 with three lines of
        // 15 ends at 174, and this line starts at 175.
        const QRect below(item.rect.left(), used.bottom() + 1, item.rect.width(), item.fontMetrics.height());
        painter->setFont(item.font);
        painter->setPen(item.palette.color(QPalette::Normal, QPalette::Text));
        painter->drawText(below, Qt::AlignHCenter | Qt::AlignTop, line);
    }
    // The view paints further items with the same painter, so clip, pen, brush and font must not
    // leak out.
    painter->restore();
}
