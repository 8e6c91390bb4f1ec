#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The chooser's window: a grid of field pictures under grade headings, each
// with its text below. Arrows move, Enter or a double click chooses, Escape
// closes with nothing chosen.
class ChooserDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 206;
    static constexpr int PictureHeight = 119;

    explicit ChooserDialog(QWidget* parent);

    void addHeading(const QString& text);
    // A field file, its picture to come; `path` is what choosing it gives.
    QListWidgetItem* addField(const QString& path, const QString& text);
    void setPicture(QListWidgetItem* item, const QIcon& picture);
    // The line under a field's text about its shortest win (empty for none),
    // and whether it was won in the fewest ticks there are: a star on its picture.
    void setShortest(QListWidgetItem* item, const QString& line, bool marked);
    static QString shortestOf(const QListWidgetItem* item);
    static bool markedOf(const QListWidgetItem* item);

    QListWidget* grid() const { return grid_; }
    // The path of the field chosen now; empty while none is.
    QString current() const;
    void setCurrent(const QString& path);
    // The field chosen with Enter or a double click; empty when the dialog was closed otherwise.
    const QString& chosen() const { return chosen_; }

    // "Katso paras peli" and beside it "Tallenna paras peli..." show when
    // `canWatch` is given, and may be pressed while it says yes of the field
    // chosen now; pressing either closes the dialog.
    void setWatchable(std::function<bool(const QString& path)> canWatch);
    // Tells the dialog that what it knows of the fields has changed.
    void updateWatch();
    QPushButton* watchButton() const { return watch_; }
    QPushButton* saveBestButton() const { return saveBest_; }
    // The field whose best game is to be watched; empty when none.
    const QString& watched() const { return watched_; }
    // The field whose best game is to be saved as a replay; empty when none.
    const QString& bestToSave() const { return bestToSave_; }

private:
    void choose(QListWidgetItem* item);

    QListWidget* grid_;
    QPushButton* watch_;
    QPushButton* saveBest_;
    std::function<bool(const QString&)> canWatch_;
    QString chosen_;
    QString watched_;
    QString bestToSave_;
};
