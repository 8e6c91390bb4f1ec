#include "ui/ManualWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <utility>
#include <vector>

ManualWindow::ManualWindow(QWidget* parent, const QString& file) : QTextBrowser(parent) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    // A window beside the game's, not over it; closing the game's window ends
    // the program though the manual is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("ManualWindow"));
    setWindowTitle(tr("Kiemurala – käyttöohje"));
    // The text in the desktop's own font, not the main window's small design font.
    setFont(QApplication::font());
    resize(PictureWidth + 140, 680);
    // Links to the web open in the desktop's browser; the manual's own are followed here.
    setOpenExternalLinks(true);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Every text shown, also one gone back to, gets its anchors and fitted pictures.
    connect(this, &QTextBrowser::sourceChanged, this, &ManualWindow::prepare);
    setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::MarkdownResource);
}

QString ManualWindow::headingAnchor(const QString& heading) {
    QString anchor;
    for (QChar c : heading.toLower()) {
        if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            anchor += c;
    }
    return anchor;
}

void ManualWindow::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // A page the installed manual leaves out (the developers' pages it links
    // to) is not gone to: the manual stays as it is rather than going blank.
    if (name.isLocalFile() && !QFileInfo(name.toLocalFile()).isFile()) return;
    // A place in the text shown is scrolled to. The browser would read the
    // whole text again, since its anchors were added after it was read.
    if (name.hasFragment() && name.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        scrollToHeading(name.fragment());
        return;
    }
    QTextBrowser::doSetSource(name, type);
    prepare();
    // The browser looked for the anchor before the text had any.
    if (name.hasFragment()) scrollToHeading(name.fragment());
}

void ManualWindow::prepare() {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0) {
            // Prepared already: its headings carry their anchors.
            if (block.begin() != block.end() && block.begin().fragment().charFormat().isAnchor()) return;
            break;
        }
    nameHeadings();
    fitPictures();
}

void ManualWindow::scrollToHeading(const QString& anchor) {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.begin() == block.end()) continue;
        if (!block.begin().fragment().charFormat().anchorNames().contains(anchor)) continue;
        // A long text is laid out bit by bit as it is shown; the heading's place
        // is known once the text is laid out down to it.
        document()->documentLayout()->blockBoundingRect(block);
        scrollToAnchor(anchor);
        return;
    }
}

void ManualWindow::nameHeadings() {
    // The same heading twice is "nimi", then "nimi-1", "nimi-2", as on GitHub.
    QHash<QString, int> seen;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) continue;
        QString anchor = headingAnchor(block.text());
        const int times = seen.value(anchor, 0);
        seen.insert(anchor, times + 1);
        if (times > 0) anchor += QLatin1Char('-') + QString::number(times);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat named;
        named.setAnchor(true);
        named.setAnchorNames({anchor});
        cursor.mergeCharFormat(named);
    }
}

void ManualWindow::fitPictures() {
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.emplace_back(it.fragment().position(), it.fragment().charFormat().toImageFormat());
    for (auto& [position, format] : pictures) {
        // The file's bytes the first time; the picture made of them once it is drawn.
        const QVariant resource = document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
        const QImage image = resource.typeId() == QMetaType::QImage    ? resource.value<QImage>()
                             : resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                                       : QImage::fromData(resource.toByteArray());
        if (image.isNull() || image.width() <= PictureWidth) continue;
        format.setWidth(PictureWidth);
        format.setHeight(static_cast<qreal>(image.height()) * PictureWidth / image.width());
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

bool ManualWindow::event(QEvent* event) {
    const bool handled = QTextBrowser::event(event);
    if (event->type() == QEvent::WindowActivate) emit activated();
    return handled;
}

void ManualWindow::closeEvent(QCloseEvent* event) {
    QTextBrowser::closeEvent(event);
    if (event->isAccepted()) emit closed();
}
