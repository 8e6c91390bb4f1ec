#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>
#include <vector>

#include "WindowTestSupport.h"
#include "app/AppIdentity.h"
#include "media/AssetFolder.h"
#include "media/FieldFolders.h"

namespace kiemurala::widgets {
namespace {

// What a file dialog offered when it opened.
struct DialogSeen {
    QString directory;
    QStringList selected;
    QList<QUrl> sidebar;
    QStringList filters;
    QString suffix;
    bool saving = false;
};

// Notes what a file dialog offers, then chooses `path` in it (or cancels when empty).
ModalScript::Answer noteAndChoose(DialogSeen& seen, const QString& path) {
    return [&seen, path](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (dialog == nullptr) return answer::closeInstead(box, "a file dialog");
        seen.directory = QDir::cleanPath(dialog->directory().absolutePath());
        seen.selected = dialog->selectedFiles();
        seen.sidebar = dialog->sidebarUrls();
        seen.filters = dialog->nameFilters();
        seen.suffix = dialog->defaultSuffix();
        seen.saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (path.isEmpty()) return dialog->reject();
        dialog->selectFile(path);
        // As the dialog's own button does: QFileDialog::accept() through its public base.
        static_cast<QDialog*>(dialog)->accept();
    };
}

QString samples() {
    return QDir::cleanPath(QStringLiteral(KIEMURALA_TEST_ASSETS) + QStringLiteral("/tallennukset"));
}

// Qt's own first places, the computer and the home folder, then the given folders.
QList<QUrl> sidebarWith(const QStringList& folders) {
    QList<QUrl> urls{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const QString& folder : folders) urls.append(QUrl::fromLocalFile(folder));
    return urls;
}

// Each test starts with no folder of the player's own (test mode keeps it out of the real home).
class FieldFolders : public WindowTest {
protected:
    void SetUp() override {
        QDir(playerFieldsFolder()).removeRecursively();
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        QDir(playerFieldsFolder()).removeRecursively();
    }

    DialogSeen runDialog(QPushButton* button, const QString& choose = {}) {
        DialogSeen seen;
        ModalScript boxes(form.get());
        boxes.then(noteAndChoose(seen, choose));
        button->click();
        EXPECT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
        EXPECT_TRUE(boxes.unexpected().empty());
        reactivate();
        return seen;
    }
};

TEST_F(FieldFolders, ThePlayersFolderIsInTheirDataFolder) {
    EXPECT_EQ(playerFieldsFolder(),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              QStringLiteral("/kiemurala/tallennukset")));
    EXPECT_EQ(sampleFieldsFolder(), samples());
    EXPECT_FALSE(QDir(playerFieldsFolder()).exists()) << "made before it was needed";
}

// The save dialog opens in the player's folder, made then; a field saved there
// is offered again next time; the samples are a click away in the side bar.
TEST_F(FieldFolders, SavesGoToThePlayersFolderMadeWhenFirstNeeded) {
    const QString own = playerFieldsFolder();
    const QString path = own + QStringLiteral("/oma.kmu");
    const DialogSeen first = runDialog(form->Button3, path);
    EXPECT_TRUE(first.saving);
    EXPECT_EQ(first.directory, own);
    EXPECT_EQ(first.sidebar, sidebarWith({samples(), own}));
    EXPECT_EQ(first.filters, QStringList{QStringLiteral("Kiemuralan tallennusmuoto (*.kmu)")});
    EXPECT_EQ(first.suffix, QStringLiteral("kmu"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 2642 * 2 + 64 + 2 + 3);  // CR LF per line, 64 cell codes, "19" and "200"

    const DialogSeen again = runDialog(form->Button3);
    EXPECT_EQ(again.selected, QStringList{path});
    // Nothing was written beside the samples.
    EXPECT_EQ(QDir(samples()).entryList({QStringLiteral("oma.kmu")}, QDir::Files), QStringList{});
}

struct OpenCase {
    const char* what;
    std::vector<const char*> playerFiles;  // null: no folder at all
    bool folderExists;
    bool opensAtPlayers;
};

// The first load dialog opens where the player's fields are, or at the samples while there are none.
TEST_F(FieldFolders, TheLoadDialogOpensAtThePlayersFieldsOrElseAtTheSamples) {
    const std::vector<OpenCase> cases{
        {"no folder yet", {}, false, false},
        {"an empty folder", {}, true, false},
        {"other files only", {"muistiinpanot.txt", "kmu"}, true, false},
        {"one field", {"oma.kmu"}, true, true},
        {"a field with a capital suffix", {"ISO.KMU"}, true, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(playerFieldsFolder()).removeRecursively();
        if (c.folderExists) {
            ASSERT_TRUE(QDir().mkpath(playerFieldsFolder()));
        }
        for (const char* name : c.playerFiles) {
            QFile file(playerFieldsFolder() + QLatin1Char('/') + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // A new window: its dialog has not chosen a file yet.
        form.reset();
        openWindow();
        const DialogSeen seen = runDialog(form->Button4);
        EXPECT_FALSE(seen.saving);
        EXPECT_EQ(seen.directory, c.opensAtPlayers ? playerFieldsFolder() : samples());
        EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Kiemuralan tallenusmuoto (*.kmu)")});
        EXPECT_EQ(seen.suffix, QStringLiteral("kmu"));
        EXPECT_EQ(seen.sidebar,
                  c.folderExists ? sidebarWith({samples(), playerFieldsFolder()}) : sidebarWith({samples()}));
    }
}

// A sample chosen in the load dialog loads; the dialog offers it again next time.
TEST_F(FieldFolders, ASampleLoadsFromTheLoadDialog) {
    const QString garden = samples() + QStringLiteral("/esimerkki-puutarha.kmu");
    runDialog(form->Button4, garden);
    EXPECT_EQ(form->SpinEdit1->value(), 40);
    EXPECT_EQ(form->SpinEdit2->value(), 150);
    const DialogSeen again = runDialog(form->Button4);
    EXPECT_EQ(again.selected, QStringList{garden});
}

TEST(ApplicationIcon, HoldsTheHeadAtEverySize) {
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a transparent corner";
        // Just right of the centre lies the ball's red.
        EXPECT_EQ(image.pixel(size / 2, size / 2 - size / 10), qRgb(255, 0, 0));
    }
    EXPECT_EQ(ApplicationId, QStringLiteral("fi.kiemurala.Kiemurala"));
}

}  // namespace
}  // namespace kiemurala::widgets
