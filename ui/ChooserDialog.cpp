/*
 * Shows the fields as a grid of pictures under headings and closes with one of three answers: load
 * a field, watch its best game or save that game. Each field's path travels in its grid item, and
 * pictures and shortest wins can be set after the item was added. Each way out stores the path in
 * a member of its own before accepting the dialog, so the filled member tells what was asked.
 * Moving to another item decides afresh whether the two best-game buttons are enabled.
 */
#include "ui/ChooserDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ChooserItemDelegate.h"

namespace {

// The item data slot for a field's path; it must differ from the delegate's roles, which are
// stored on the same items.
constexpr int PathRole = Qt::UserRole;

// One grey picture shared by every field whose own is still to come.
const QIcon& placeholder() {
    // Built on the first call and not at start-up, because a QPixmap needs the application object
    // to exist.
    static const QIcon icon = [] {
        QPixmap pixmap(ChooserDialog::PictureWidth, ChooserDialog::PictureHeight);
        pixmap.fill(QColor(224, 224, 224));
        return QIcon(pixmap);
    }();
    return icon;
}

}  // namespace

ChooserDialog::ChooserDialog(QWidget* parent)
    : QDialog(parent),
      grid_(new QListWidget(this)),
      watch_(new QPushButton(QCoreApplication::translate("ChooserDialog", "&Katso paras peli"), this)),
      saveBest_(new QPushButton(QCoreApplication::translate("ChooserDialog", "&Tallenna paras peli..."), this)) {
    setObjectName(QStringLiteral("ChooserDialog"));
    setWindowTitle(QCoreApplication::translate("ChooserDialog", "Kentät"));
    grid_->setObjectName(QStringLiteral("ChooserGrid"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setMovement(QListView::Static);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setFlow(QListView::LeftToRight);
    grid_->setWrapping(true);
    grid_->setWordWrap(true);
    grid_->setUniformItemSizes(false);
    grid_->setSpacing(6);
    grid_->setIconSize(QSize(PictureWidth, PictureHeight));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of its delegate; the grid as parent is what deletes it.
    grid_->setItemDelegate(new ChooserItemDelegate(grid_));
    auto* hint = new QLabel(QCoreApplication::translate("ChooserDialog",
                                                        "Valitse kenttä nuolinäppäimillä ja lataa se Enterillä tai "
                                                        "kaksoisnapsautuksella. Esc sulkee valitsimen."),
                            this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    auto* row = new QHBoxLayout;
    row->addWidget(hint, 1);
    row->addWidget(watch_);
    row->addWidget(saveBest_);
    layout->addLayout(row);
    watch_->setObjectName(QStringLiteral("ChooserWatch"));
    saveBest_->setObjectName(QStringLiteral("ChooserSaveBest"));
    // Both reached with their access keys and the mouse; the arrows and Enter stay the grid's.
    for (QPushButton* button : {watch_, saveBest_}) {
        button->setFocusPolicy(Qt::NoFocus);
        // A push button in a dialog is an auto-default one unless told otherwise, and Enter could
        // then press it.
        button->setAutoDefault(false);
        // They stay hidden until setWatchable supplies a test.
        button->hide();
    }
    connect(watch_, &QPushButton::clicked, this, [this] {
        if (!watch_->isEnabled() || current().isEmpty()) return;
        watched_ = current();
        accept();
    });
    connect(saveBest_, &QPushButton::clicked, this, [this] {
        if (!saveBest_->isEnabled() || current().isEmpty()) return;
        bestToSave_ = current();
        accept();
    });
    connect(grid_, &QListWidget::currentItemChanged, this, &ChooserDialog::updateWatch);
    resize(960, 640);
    connect(grid_, &QListWidget::itemActivated, this, &ChooserDialog::choose);
    connect(grid_, &QListWidget::itemDoubleClicked, this, &ChooserDialog::choose);
}

// Adds a heading as a grid item without flags or a path, so it cannot be selected and choose turns
// it down. Its width is taken from the grid at the time of the call: a viewport of 940 pixels
// gives 916, and one of 300 or less gives 900.
void ChooserDialog::addHeading(const QString& text) {
    auto* item = new QListWidgetItem(text, grid_);
    QFont font = item->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    item->setFont(font);
    item->setFlags(Qt::NoItemFlags);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As wide as the grid, so that the fields of a grade start on a row of their own.
    item->setSizeHint(QSize(grid_->viewport()->width() > 300 ? grid_->viewport()->width() - 24 : 900, 28));
}

// The grid owns the new item; the returned pointer is for setPicture and setShortest and is good
// only as long as the item stays in the grid.
QListWidgetItem* ChooserDialog::addField(const QString& path, const QString& text) {
    auto* item = new QListWidgetItem(placeholder(), text, grid_);
    item->setData(PathRole, path);
    item->setToolTip(path);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setSizeHint(QSize(PictureWidth + 12, PictureHeight + 82));
    return item;
}

void ChooserDialog::setPicture(QListWidgetItem* item, const QIcon& picture) {
    item->setIcon(picture);
}

// Unchanged values return early, which spares the grid a change signal and a repaint.
void ChooserDialog::setShortest(QListWidgetItem* item, const QString& line, bool marked) {
    if (shortestOf(item) == line && markedOf(item) == marked) return;
    item->setData(ChooserItemDelegate::ShortestRole, line);
    item->setData(ChooserItemDelegate::MarkRole, marked);
}

QString ChooserDialog::shortestOf(const QListWidgetItem* item) {
    return item->data(ChooserItemDelegate::ShortestRole).toString();
}

bool ChooserDialog::markedOf(const QListWidgetItem* item) {
    return item->data(ChooserItemDelegate::MarkRole).toBool();
}

// Empty both when nothing is current and when a heading is, as a heading has no path stored.
QString ChooserDialog::current() const {
    const QListWidgetItem* item = grid_->currentItem();
    return item == nullptr ? QString() : item->data(PathRole).toString();
}

// An empty path is never looked up, since it would match the first heading. A path that is not in
// the grid leaves the current item as it was.
void ChooserDialog::setCurrent(const QString& path) {
    for (int i = 0; i < grid_->count(); ++i) {
        QListWidgetItem* item = grid_->item(i);
        if (!path.isEmpty() && item->data(PathRole).toString() == path) {
            grid_->setCurrentItem(item);
            grid_->scrollToItem(item);
            // The first field under its grade's heading: the heading shows too.
            if (i <= 1) grid_->scrollToTop();
            return;
        }
    }
}

// A double click can arrive both as an activation and as a double click; once chosen_ is filled,
// the second is ignored and the dialog is accepted only once.
void ChooserDialog::choose(QListWidgetItem* item) {
    if (item == nullptr || !(item->flags() & Qt::ItemIsSelectable) || !chosen_.isEmpty()) return;
    chosen_ = item->data(PathRole).toString();
    accept();
}

// An empty function hides both buttons. The closing updateWatch applies the new test to the item
// that is already current.
void ChooserDialog::setWatchable(std::function<bool(const QString& path)> canWatch) {
    canWatch_ = std::move(canWatch);
    watch_->setVisible(static_cast<bool>(canWatch_));
    saveBest_->setVisible(static_cast<bool>(canWatch_));
    updateWatch();
}

// The test for an empty canWatch_ must come first, because calling an empty std::function throws.
void ChooserDialog::updateWatch() {
    const bool best = canWatch_ && !current().isEmpty() && canWatch_(current());
    watch_->setEnabled(best);
    saveBest_->setEnabled(best);
}
