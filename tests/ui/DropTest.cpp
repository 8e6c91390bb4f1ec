/*
 * Checks how the window treats field files dropped on it, at two levels. DroppedFieldFile hands
 * hand-built mime data straight to droppedFieldFile() and compares the path that comes back. The
 * Drop tests write real files into a temporary folder and send drag-enter and drop events to the
 * window without a real mouse drag. They read the answer from the event's accepted flag, then from
 * SpinEdit1 and the object counts, which show whether a field was loaded. The starting field's own
 * numbers, win length 19 with 14 apples and 11 men, are the baseline.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

#include "WindowTestSupport.h"
#include "model/Kind.h"
#include "ui/FieldDrop.h"

namespace kiemurala::widgets {
namespace {

// A field file with one man at column 5, row 5 and the given settings.
QByteArray fieldWithOneMan(const char* winLength, const char* interval) {
    // The cells come column by column, 40 rows to a column, so a line's index from zero is column
    // * 40 + row. 4 * 40 + 4 = 164 is therefore the fifth row of the fifth column. 2640 lines make
    // 66 columns, and the two settings follow the last cell.
    QByteArray text;
    for (int line = 0; line < 2640; ++line) text += (line == 4 * 40 + 4 ? "7\r\n" : "\r\n");
    return text + winLength + "\r\n" + interval + "\r\n";
}

// The caller owns the data and must keep it alive while an event made from it is being sent,
// because the event holds a bare pointer.
std::unique_ptr<QMimeData> urlsOf(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

struct DropCase {
    const char* what;
    QList<QUrl> urls;
    bool text = false;  // plain text instead of addresses
    QString expected;   // the field file the drop names; empty: none
};

// The two field files are never written, so their paths must be accepted without the files
// existing. The folder is really created, because on disk is the one place where it differs from a
// file called kansio.kmu.
TEST(DroppedFieldFile, IsOneLocalFileNamedKmu) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString field = dir.filePath(QStringLiteral("kenttä.kmu"));
    const QString capital = dir.filePath(QStringLiteral("ISO.KMU"));
    const QString folder = dir.filePath(QStringLiteral("kansio.kmu"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::vector<DropCase> cases{
        {"a field file", {QUrl::fromLocalFile(field)}, false, field},
        {"a capital suffix", {QUrl::fromLocalFile(capital)}, false, capital},
        {"two field files", {QUrl::fromLocalFile(field), QUrl::fromLocalFile(capital)}, false, {}},
        {"another kind of file", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("kuva.png")))}, false, {}},
        {"a name that only ends in kmu", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("kenttakmu")))}, false, {}},
        {"a folder named like a field", {QUrl::fromLocalFile(folder)}, false, {}},
        {"a remote address", {QUrl(QStringLiteral("https://example.com/kentta.kmu"))}, false, {}},
        {"nothing", {}, false, {}},
        {"text", {}, true, {}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = urlsOf(c.urls);
        // The text is the path of an acceptable field file, so this case fails if plain text is
        // ever read as an address.
        if (c.text) data->setText(field);
        EXPECT_EQ(droppedFieldFile(data.get()), c.expected);
    }
    EXPECT_EQ(droppedFieldFile(nullptr), QString());
}

class Drop : public WindowTest {
protected:
    QTemporaryDir dir;

    QString writeField(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The file
        // is closed when it goes out of scope, so the bytes are on disk before the path is used.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Drags the data over the window's centre; true when the window would take it.
    bool dragEnter(const QMimeData& data) {
        const QPoint centre = form->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts out refused, so a true result can come only from the window's own handling of the
        // event.
        enter.setAccepted(false);
        QApplication::sendEvent(form.get(), &enter);
        return enter.isAccepted();
    }

    // Drops the data on the window's centre; true when the window took it.
    bool drop(const QMimeData& data) {
        const QPoint centre = form->rect().center();
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropped.setAccepted(false);
        QApplication::sendEvent(form.get(), &dropped);
        return dropped.isAccepted();
    }
};

// A field file dropped in editor mode loads as if chosen in the load dialog.
TEST_F(Drop, AFieldFileDroppedInTheEditorLoads) {
    const QString path = writeField(QStringLiteral("pudotettu.kmu"), fieldWithOneMan("25", "120"));
    const auto data = urlsOf({QUrl::fromLocalFile(path)});
    ModalScript boxes(form.get());
    EXPECT_TRUE(dragEnter(*data));
    EXPECT_TRUE(drop(*data));
    // The drop may return before the field is loaded, so the test waits for the file's win length,
    // 25, to replace the starting 19.
    ASSERT_TRUE(waitUntil([&] { return form->SpinEdit1->value() == 25; }, 5000));
    EXPECT_EQ(form->SpinEdit2->value(), 120);
    EXPECT_EQ(count(Kind::Man), 1u);
    EXPECT_EQ(count(Kind::Apple), 0u) << "the starting field's apples are gone";
    EXPECT_EQ(count(Kind::Segment), 3u) << "the worm stays";
    QTest::qWait(50);
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_TRUE(editorControlsShown());
}

// A file that cannot be read shows the load command's error box, and the game goes on.
TEST_F(Drop, ADroppedFileThatCannotBeReadShowsTheErrorBox) {
    // Three lines, far short of the 2640 cells and two settings of a whole field. The name still
    // passes, so the drop is taken and the failure comes from reading.
    const QString path = writeField(QStringLiteral("rikki.kmu"), "2\r\n3\r\nkolme\r\n");
    const auto data = urlsOf({QUrl::fromLocalFile(path)});
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok));
    ASSERT_TRUE(dragEnter(*data));
    ASSERT_TRUE(drop(*data));
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Kiemurala"));
    EXPECT_EQ(boxes.seen()[0].text, QStringLiteral("'' is not a valid integer value."));
    EXPECT_EQ(count(Kind::Apple), 14u) << "the starting field stays";
    EXPECT_EQ(form->SpinEdit1->value(), 19);
    reactivate();
    startPlay(19, 0);
    EXPECT_TRUE(form->borderShown());
}

// During play the window refuses drops: nothing is taken and nothing loads.
TEST_F(Drop, DuringPlayADropIsRefused) {
    const QString path = writeField(QStringLiteral("pudotettu.kmu"), fieldWithOneMan("25", "120"));
    const auto data = urlsOf({QUrl::fromLocalFile(path)});
    startPlay(19, 0);
    ASSERT_TRUE(editorControlsHidden());
    ModalScript boxes(form.get());
    EXPECT_FALSE(dragEnter(*data));
    // Sent although the drag was refused, which a real drag would not do, so the drop handler has
    // to refuse by itself.
    EXPECT_FALSE(drop(*data));
    // Gives a load that was wrongly started time to show before the field is checked.
    QTest::qWait(100);
    EXPECT_EQ(form->SpinEdit1->value(), 19);
    EXPECT_EQ(count(Kind::Man), 11u);
    EXPECT_TRUE(boxes.unexpected().empty());
}

// Other things dragged over the editor are refused too.
TEST_F(Drop, InTheEditorOnlyOneFieldFileIsTaken) {
    // The win lengths 25, 26 and 27 all differ from the starting 19, so a load of any of the three
    // would show in SpinEdit1. The text file holds a complete field, which leaves its name as the
    // reason to refuse it.
    const QString a = writeField(QStringLiteral("a.kmu"), fieldWithOneMan("25", "120"));
    const QString b = writeField(QStringLiteral("b.kmu"), fieldWithOneMan("26", "120"));
    const QString text = writeField(QStringLiteral("c.txt"), fieldWithOneMan("27", "120"));
    for (const QList<QUrl>& urls :
         {QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}, QList<QUrl>{QUrl::fromLocalFile(text)}}) {
        const auto data = urlsOf(urls);
        EXPECT_FALSE(dragEnter(*data));
        EXPECT_FALSE(drop(*data));
    }
    QTest::qWait(100);
    EXPECT_EQ(form->SpinEdit1->value(), 19);
    EXPECT_EQ(count(Kind::Man), 11u);
}

}  // namespace
}  // namespace kiemurala::widgets
