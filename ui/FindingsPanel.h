#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "editor/FieldCheck.h"

// Outlines a few cells of the field; draws nothing, and so changes no pixel,
// while it has none. It lies over the field and lets every press through.
class CellOutline : public QWidget {
    Q_OBJECT
public:
    explicit CellOutline(QWidget* canvas);

    void setCells(std::vector<kiemurala::CheckCell> cells, QColor colour);
    const std::vector<kiemurala::CheckCell>& cells() const { return cells_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<kiemurala::CheckCell> cells_;
    QColor colour_;
};

// What the field check says of the field as it stands, in the free space right
// of the field under the length display (x 682, y 60, down to y 410 at most).
// It advises only: it never takes the focus, never opens a box, and pointing at
// a finding outlines its cells on the field.
class FindingsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Left = 682;
    static constexpr int Top = 60;
    static constexpr int Bottom = 410;
    static constexpr int RightMargin = 8;
    static constexpr int MaxWidth = 360;

    explicit FindingsPanel(QWidget* canvas);

    // Lines that others show with the check's: two sections above its verdict
    // (the first line of all, then a note under it) and one below its findings.
    // An empty section takes no room. When the panel is too short for all, the
    // check's findings give way, not the sections.
    enum class Section { Top, Note, Bottom };
    Q_ENUM(Section)
    struct Line {
        QString text;
        QColor colour;
        bool bold = false;
        // A click on it is told (lineClicked); the pointer shows it.
        bool clickable = false;
        friend bool operator==(const Line&, const Line&) = default;
    };
    void setSection(Section section, const std::vector<Line>& lines);
    QStringList sectionLines(Section section) const;
    // The shown line of a section under a point of the panel, or -1.
    int sectionLineAt(Section section, QPoint point) const;

    void setResult(kiemurala::FieldCheckResult result);
    const kiemurala::FieldCheckResult& result() const { return result_; }
    CellOutline* outline() const { return outline_; }

    // The check's lines, first the verdict, then one per finding.
    QStringList lines() const;
    // The finding under a point of the panel, or -1.
    int findingAt(QPoint point) const;
    // The finding pointed at, or -1.
    int pointed() const { return pointed_; }

    static QColor cannotBeWonColour() { return QColor(200, 0, 0); }
    static QColor warningColour() { return QColor(150, 80, 0); }
    static QColor canBeWonColour() { return QColor(0, 110, 0); }

signals:
    // A left press on a clickable line of a section.
    void lineClicked(FindingsPanel::Section section, int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QString text;
        QColor colour;
        bool bold = false;
        int finding = -1;  // -1 for the verdict and the sections' lines
        QRect bounds;
        bool shown = true;
        bool cut = false;  // the last line of the check that fits: "…" stands for the rest
        bool clickable = false;
    };
    struct SectionLine {
        Section section = Section::Top;
        int line = -1;
        friend bool operator==(const SectionLine&, const SectionLine&) = default;
    };

    std::vector<Item>& section(Section which) {
        return which == Section::Top ? top_ : which == Section::Note ? note_ : bottom_;
    }
    const std::vector<Item>& section(Section which) const {
        return which == Section::Top ? top_ : which == Section::Note ? note_ : bottom_;
    }
    void relayout();
    void point(int finding);
    // The clickable line under a point, or line -1.
    SectionLine clickableAt(QPoint point) const;
    void hover(SectionLine line);

    kiemurala::FieldCheckResult result_;
    std::vector<Item> top_;
    std::vector<Item> note_;
    std::vector<Item> items_;  // the check's
    std::vector<Item> bottom_;
    QPointer<CellOutline> outline_;
    int pointed_ = -1;
    SectionLine hovered_;
    int checkBottom_ = 0;  // the check's lines end here; below lie the bottom section's
};
