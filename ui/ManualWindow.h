#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>

// The player's manual in a window of its own: the Markdown of docs/manual with
// its pictures. Its contents link to its headings as GitHub names them
// ("#kentän-muokkaaminen"), and Qt's Markdown reader gives headings no anchors,
// so each heading is named here by the same rule and the one text's links work
// in both places. Escape closes the window.
class ManualWindow : public QTextBrowser {
    Q_OBJECT
public:
    // The widest a picture is shown; wider ones are scaled down to it.
    static constexpr int PictureWidth = 640;

    // Shows the Markdown file `file`; the caller has made sure it can be read.
    ManualWindow(QWidget* parent, const QString& file);

    // The anchor a heading's text gets on GitHub: in lower case, without
    // anything but letters, digits, '_', '-' and spaces, each space made a '-'.
    static QString headingAnchor(const QString& heading);

signals:
    // The window became the active one.
    void activated();
    // The player closed the window.
    void closed();

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Once for every text shown.
    void prepare();
    void nameHeadings();
    void fitPictures();
    void scrollToHeading(const QString& anchor);
};
