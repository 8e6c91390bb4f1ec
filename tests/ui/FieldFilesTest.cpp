// Field files on a real disk: a save that cannot be finished keeps the old
// file, a file nobody may write is refused even to root, and reading takes
// only regular files, in bounded chunks.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "media/FieldFiles.h"

namespace kiemurala::widgets {
namespace {

// A file that cannot be opened gives a marker text instead of stopping the test, so a later
// comparison fails and can show why.
std::string bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

std::string cannotCreate(const QString& path) {
    return "Cannot create file " + QDir::toNativeSeparators(path).toStdString();
}

std::string sampleField(const char* name) {
    return bytesOf(QStringLiteral(KIEMURALA_TEST_ASSETS "/tallennukset/") + QString::fromLatin1(name));
}

// A small tmpfs of its own, unmounted again at the end.
class SmallDisk {
public:
    SmallDisk() {
        // Mounted over the temporary folder, so path() leads onto the small disk. If mounting
        // fails, the reason is kept for the skip message and nothing is unmounted later.
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=64k") == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // Runs before folder_ is destroyed, so the temporary folder is no longer a mount point
        // when it is removed. MNT_DETACH lets the unmount succeed even if something on the disk is
        // still in use.
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // Fills the disk, then frees `leave` bytes of it again.
    bool fill(std::size_t leave) {
        const int fd = ::open(QFile::encodeName(path("filler")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        off_t size = 0;
        // Writes until the disk takes no more. A write may be shorter than the block, so the bytes
        // really written are added up; the cut below is measured from that sum.
        for (;;) {
            const ssize_t written = ::write(fd, block.data(), block.size());
            if (written <= 0) break;
            size += written;
        }
        // errno is read before ftruncate and close can change it. Only ENOSPC counts as a full
        // disk; a write that failed for another reason makes fill() return false.
        const bool full = errno == ENOSPC;
        const bool freed = ::ftruncate(fd, size - static_cast<off_t>(leave)) == 0;
        ::close(fd);
        return full && freed;
    }
    void empty() { QFile::remove(path("filler")); }
    // Hidden and system entries are listed too, so a leftover temporary file shows up whatever its
    // name.
    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string error_;
};

TEST(FieldFileWriting, AFullDiskCancelsTheSaveAndKeepsTheOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small full disk needs root (CI runs the tests as root)";
    const std::string oldField = sampleField("esimerkki-puutarha.kmu");
    const std::string newField = sampleField("esimerkki-alkukentta.kmu");
    // A missing sample would come back as the short text "(unreadable)", which this check catches.
    ASSERT_GT(oldField.size(), 5000u);
    ASSERT_NE(oldField, newField);

    // With nothing free the save fails at once. With 4096 bytes free it fails midway, because the
    // 2642 line ends of a field alone take 5284 bytes.
    for (std::size_t free : {std::size_t{0}, std::size_t{4096}}) {
        SCOPED_TRACE(std::to_string(free) + " bytes free");
        SmallDisk disk;
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
        const QString field = disk.path("puutarha.kmu");
        // The old field has to be written before the disk is filled, since there is no room for it
        // afterwards.
        ASSERT_TRUE(writeBytes(field, oldField));
        ASSERT_TRUE(disk.fill(free));

        EXPECT_EQ(writeFieldFile(field, newField), "Stream write error");
        const std::string after = bytesOf(field);
        // On a mismatch the message tells a file cut short from one with other content:
        // rfind(after, 0) is 0 only when what is left is a beginning of the old field.
        EXPECT_TRUE(after == oldField) << "the old field was damaged: " << after.size() << " bytes of "
                                       << oldField.size() << " left, "
                                       << (oldField.rfind(after, 0) == 0 ? "its start" : "other bytes");
        EXPECT_EQ(disk.files(), (QStringList{QStringLiteral("filler"), QStringLiteral("puutarha.kmu")}))
            << "the unfinished copy was left behind";

        // With room again the same save goes through.
        disk.empty();
        // The same save to the same path now succeeds, which shows that only the lack of room
        // stopped it before.
        EXPECT_EQ(writeFieldFile(field, newField), "");
        EXPECT_TRUE(bytesOf(field) == newField) << "the save with room again did not write the new field";
    }
}

TEST(FieldFileWriting, AFileNobodyMayWriteIsRefusedAndKeepsItsMode) {
    QTemporaryDir folder;
    const std::string oldField = sampleField("esimerkki-puutarha.kmu");
    for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0}}) {
        // The trace shows the mode in decimal: 0444 appears as 292 and 0400 as 256.
        SCOPED_TRACE("mode " + std::to_string(mode));
        const QString field = folder.filePath(QStringLiteral("lukittu.kmu"));
        // Each round starts from a new file, so nothing carries over from the round before.
        QFile::remove(field);
        ASSERT_TRUE(writeBytes(field, oldField));
        ASSERT_EQ(::chmod(QFile::encodeName(field).constData(), mode), 0);

        EXPECT_EQ(writeFieldFile(field, "new\r\n"), cannotCreate(field));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(field).constData(), &after), 0);
        // The mask drops the file type bits of st_mode and leaves the permission bits to compare.
        EXPECT_EQ(after.st_mode & 07777, mode);
        ::chmod(QFile::encodeName(field).constData(), 0644);
        // The mode is set back to 0644 first, because an ordinary user could not read a file of
        // mode 0 or check its content.
        EXPECT_TRUE(bytesOf(field) == oldField) << "the file nobody may write was replaced";
    }
}

TEST(FieldFileWriting, NamesThatCannotBeCreatedSaySo) {
    QTemporaryDir folder;
    // The name is 300 + 4 = 304 characters, over the usual limit of 255 bytes for one name. The
    // other two paths fail because their folder is missing and because a folder already has the
    // name.
    const QString tooLong = folder.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".kmu"));
    const QString noFolder = folder.filePath(QStringLiteral("ei/ole.kmu"));
    const QString aFolder = folder.filePath(QStringLiteral("kansio.kmu"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("kansio.kmu")));
    for (const QString& path : {tooLong, noFolder, aFolder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(writeFieldFile(path, "2\r\n"), cannotCreate(path));
    }
    // The longest name the folder takes is written, and nothing else is left beside it.
    const QString longest = folder.filePath(QString(251, QLatin1Char('b')) + QStringLiteral(".kmu"));
    // 251 + 4 = 255 characters just fits, so a temporary file named by adding to this name would
    // be too long.
    EXPECT_EQ(writeFieldFile(longest, "2\r\n"), "");
    EXPECT_EQ(bytesOf(longest), "2\r\n");
    // Folders are not counted, so kansio.kmu does not matter; a file left by one of the refused
    // names would.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FieldFileReading, OnlyRegularFilesAreReadAndInBoundedChunks) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("putki.kmu"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString missing = folder.filePath(QStringLiteral("puuttuu.kmu"));
    // Opening a FIFO normally blocks until a writer appears, and /dev/zero never ends, so reading
    // either like a plain file would hang the test.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), folder.path(), missing}) {
        SCOPED_TRACE(path.toStdString());
        int chunks = 0;
        EXPECT_EQ(readFieldFile(path, [&](std::string_view) { return ++chunks, true; }),
                  "Cannot open file " + QDir::toNativeSeparators(path).toStdString());
        EXPECT_EQ(chunks, 0);
    }

    const QString big = folder.filePath(QStringLiteral("iso.kmu"));
    std::string content;
    // Numbered lines make a lost, repeated or swapped chunk visible in the comparison. The content
    // is longer than three chunks, so at least four calls are needed.
    for (int i = 0; content.size() < 3 * FieldFileChunkSize + 100; ++i) content += std::to_string(i) + "\r\n";
    ASSERT_TRUE(writeBytes(big, content));
    std::string read;
    std::size_t largest = 0;
    EXPECT_EQ(readFieldFile(big,
                            [&](std::string_view chunk) {
                                read.append(chunk);
                                largest = std::max(largest, chunk.size());
                                return true;
                            }),
              "");
    EXPECT_EQ(read, content);
    EXPECT_LE(largest, FieldFileChunkSize);
    // Once the reader wants no more, no more is read.
    int calls = 0;
    // Returning false stops the reading but is no error, so the result is still the empty string.
    EXPECT_EQ(readFieldFile(big, [&](std::string_view) { return ++calls, false; }), "");
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowTest, TheErrorBoxShowsItsTextAsWritten) {
    ModalScript boxes(form.get());
    // Starts as a value other than the expected one, so the last check fails if the handler never
    // runs.
    Qt::TextFormat format = Qt::AutoText;
    boxes.then([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        format = message->textFormat();
        message->button(QMessageBox::Ok)->click();
    });
    // The text is passed without a full stop and the box is expected to add one. The tags must
    // appear as typed; under AutoText Qt could take them for markup and show a bold 7.
    form->showError("'<b>7</b>' is not a valid integer value");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, QStringLiteral("'<b>7</b>' is not a valid integer value."));
    EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
}  // namespace kiemurala::widgets
