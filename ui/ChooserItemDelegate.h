#pragma once

#include <QStyledItemDelegate>

// Paints a field of the chooser as the grid always has, and under its text
// one line more: what is known of the field's shortest win. A field won in
// the fewest ticks there are gets a star on the corner of its picture. The
// item's own text is left as it is.
class ChooserItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The line under the text (a QString), and whether the field is marked (a bool).
    static constexpr int ShortestRole = Qt::UserRole + 1;
    static constexpr int MarkRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The star's colour, and its size on the picture.
    static QColor markColour();
    static constexpr int MarkSize = 26;
};
