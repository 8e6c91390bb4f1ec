// The field chooser: "&Kentät..." opens a grid of the library's fields by
// grade and the player's own; arrows and Enter load the chosen field as
// "Lataa..." does, Escape changes nothing, and it opens at the field last loaded.
#include <QListWidget>
#include <QSettings>

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "editor/LibraryIndex.h"
#include "editor/LibraryShortest.h"
#include "media/FieldFolders.h"
#include "media/ReplayFile.h"
#include "records/RecordKey.h"
#include "records/RecordsStore.h"
#include "records/RecordsTestSupport.h"
#include "solve/Replay.h"
#include "solve/Solver.h"
#include "support/SmallFields.h"
#include "ui/ChooserDialog.h"
#include "ui/ChooserFace.h"
#include "ui/ChooserItemDelegate.h"
#include "ui/FieldFilesFace.h"
#include "ui/FindingsPanel.h"
#include "ui/FirstStepsLine.h"
#include "ui/RecordsText.h"
#include "ui/ShortestFace.h"

namespace kiemurala::widgets {
namespace {

// A field file's text: the given cells ({column, row} -> kind code), the rest empty.
std::string fieldText(const std::vector<std::pair<Point, std::string>>& cells, const std::string& winLength,
                      const std::string& interval) {
    std::vector<std::string> lines(FieldFile::CellLines);
    for (const auto& [cell, code] : cells) lines[FieldFile::lineOf(cell.x, cell.y)] = code;
    lines.push_back(winLength);
    lines.push_back(interval);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void writeText(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The library shipped with the game, as its index lists it.
std::vector<LibraryEntry> shippedLibrary() {
    QFile index(QDir(sampleFieldsFolder()).filePath(QStringLiteral("kentat.txt")));
    if (!index.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = index.readAll();
    return readLibraryIndex(std::string_view(text.data(), static_cast<std::size_t>(text.size()))).entries;
}

QString libraryPath(const std::string& file) {
    return QFileInfo(QDir(sampleFieldsFolder()).filePath(QString::fromStdString(file))).absoluteFilePath();
}

class ChooserTest : public WindowTest {
protected:
    void SetUp() override {
        // Nothing of an earlier test: no remembered field, no fields of the player's own.
        QFile::remove(ChooserFace::defaultSettingsFile());
        QDir(playerFieldsFolder()).removeRecursively();
        openWindow();
    }
    void TearDown() override {
        form.reset();
        QFile::remove(ChooserFace::defaultSettingsFile());
        QDir(playerFieldsFolder()).removeRecursively();
    }

    ChooserFace* chooser() const { return form->chooser(); }

    // The field and the settings as a save would write them now.
    std::string fieldBytes() const {
        return FieldFile::write(form->game().field(), form->SpinEdit1->value(), form->SpinEdit2->value());
    }

    // Opens the chooser with `act` run inside it once it is up; false when no chooser opened.
    bool withChooser(const std::function<void(ChooserDialog&)>& act) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            ChooserDialog* dialog = chooser()->dialog();
            if (dialog == nullptr) return;
            opened = true;
            EXPECT_TRUE(waitUntil([&] { return dialog->isVisible(); }, 5000));
            act(*dialog);
            // Whatever the test did, the chooser does not stay open.
            if (chooser()->dialog() != nullptr) chooser()->dialog()->reject();
        });
        chooser()->button()->click();
        return opened;
    }

    static void key(ChooserDialog& dialog, Qt::Key which) { QTest::keyClick(dialog.grid(), which); }

    // Every line of the grid, a heading or a field's name.
    static QStringList firstLines(const ChooserDialog& dialog) {
        QStringList lines;
        for (int i = 0; i < dialog.grid()->count(); ++i)
            lines << dialog.grid()->item(i)->text().section(QLatin1Char('\n'), 0, 0);
        return lines;
    }

    static QListWidgetItem* itemOf(const ChooserDialog& dialog, const QString& name) {
        for (int i = 0; i < dialog.grid()->count(); ++i)
            if (dialog.grid()->item(i)->text().section(QLatin1Char('\n'), 0, 0) == name) return dialog.grid()->item(i);
        return nullptr;
    }
};

TEST_F(ChooserTest, TheButtonLiesUnderLataaInFreeSpaceAndKeepsTheTabOrder) {
    QPushButton* button = chooser()->button();
    EXPECT_EQ(button->text(), QString::fromUtf8("&Kentät..."));
    EXPECT_EQ(button->geometry(), QRect(256, 490, 75, 22));
    EXPECT_TRUE(button->isVisible());
    for (QWidget* control : form->editorControls())
        EXPECT_FALSE(button->geometry().intersects(control->geometry())) << nameOf(control);
    EXPECT_FALSE(button->geometry().intersects(form->firstSteps()->label()->geometry()));
    EXPECT_FALSE(button->geometry().intersects(QRect(FindingsPanel::Left, FindingsPanel::Top, 2000, 2000)));
    EXPECT_FALSE(button->geometry().intersects(QRect(10, 10, 660, 400))) << "the field";
    // Tab goes round the designed controls as before, from "Lataa..." back to "Valmis!".
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    form->Button4->setFocus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(form->Button1); }, 2000)) << focusName();
    // Hidden in play mode with the other editor controls, back after the game.
    startPlay();
    EXPECT_FALSE(button->isVisible());
}

TEST_F(ChooserTest, TheAccessKeyOpensTheChooserWithAltAndWhileAButtonHoldsTheFocus) {
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
        ASSERT_TRUE(holdsFocus(form->Button1)) << focusName();
        ModalScript boxes(form.get());
        boxes.then([](QWidget* box) {
            EXPECT_TRUE(qobject_cast<ChooserDialog*>(box) != nullptr) << box->metaObject()->className();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        press(Qt::Key_K, modifiers);
        EXPECT_TRUE(waitUntil([&] { return boxes.finished() && chooser()->dialog() == nullptr; }, 5000));
        EXPECT_TRUE(boxes.unexpected().empty());
        reactivate();
    }
    // In play mode K is the game's.
    startPlay();
    ModalScript boxes(form.get());
    press(Qt::Key_K, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(ChooserTest, TheGridListsTheLibraryByGradeThenThePlayersOwnFields) {
    const std::vector<LibraryEntry> library = shippedLibrary();
    ASSERT_FALSE(library.empty());
    ASSERT_FALSE(makePlayerFieldsFolder().isEmpty());
    const QDir own(playerFieldsFolder());
    writeText(own.filePath(QStringLiteral("oma-b.kmu")), fieldText({{{20, 20}, "2"}}, "4", "150"));
    writeText(own.filePath(QStringLiteral("Oma-a.kmu")), fieldText({{{30, 10}, "3"}}, "19", "200"));
    writeText(own.filePath(QStringLiteral("muistio.txt")), "not a field");

    QStringList expected;
    const std::array<QString, 3> headings{QString::fromUtf8("Helpot"), QString::fromUtf8("Keskitasoiset"),
                                          QString::fromUtf8("Vaikeat")};
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (i == 0 || library[i].grade != library[i - 1].grade)
            expected << headings[static_cast<std::size_t>(library[i].grade)];
        expected << QString::fromStdString(library[i].name);
    }
    expected << QString::fromUtf8("Omat kentät") << QStringLiteral("Oma-a") << QStringLiteral("oma-b");

    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_EQ(firstLines(dialog), expected);
        // Headings cannot be chosen.
        EXPECT_EQ(dialog.grid()->item(0)->flags(), Qt::NoItemFlags);
        // Every picture fills in, with the field's settings and verdict under it.
        EXPECT_TRUE(waitUntil([&] { return chooser()->cachedPictures() == library.size() + 2; }, 20000));
        QListWidgetItem* own = itemOf(dialog, QStringLiteral("oma-b"));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->text(), QString::fromUtf8("oma-b\nVoittoon 4, 150 ms\nVoitettavissa"));
        QListWidgetItem* first = itemOf(dialog, QString::fromStdString(library.front().name));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->text().contains(QString::fromUtf8("\nVoittoon "))) << first->text().toStdString();
        // The picture is the field scaled down: the apple at column 20, row 20 is red where the window draws it.
        const QImage picture =
            own->icon().pixmap(QSize(ChooserDialog::PictureWidth, ChooserDialog::PictureHeight)).toImage();
        const QColor apple =
            colourAt(picture, 205 * ChooserDialog::PictureWidth / 721, 205 * ChooserDialog::PictureHeight / 418);
        EXPECT_GT(apple.red(), apple.green() + 60) << apple.name().toStdString();
        EXPECT_GT(apple.red(), apple.blue() + 60) << apple.name().toStdString();
        const QColor bare =
            colourAt(picture, 405 * ChooserDialog::PictureWidth / 721, 305 * ChooserDialog::PictureHeight / 418);
        EXPECT_EQ(bare, eightBit(form->clientArea()->background())) << bare.name().toStdString();
    }));
}

TEST_F(ChooserTest, ArrowsAndEnterLoadTheFieldAsLataaDoesInOneUndoableStep) {
    const std::vector<LibraryEntry> library = shippedLibrary();
    ASSERT_GE(library.size(), 2u);
    const std::string before = fieldBytes();
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_EQ(dialog.current(), libraryPath(library[0].file));
        key(dialog, Qt::Key_Right);
        EXPECT_EQ(dialog.current(), libraryPath(library[1].file));
        key(dialog, Qt::Key_Left);
        key(dialog, Qt::Key_Right);
        key(dialog, Qt::Key_Return);
    }));
    EXPECT_EQ(chooser()->dialog(), nullptr);
    reactivate();
    const std::string chosen = fieldBytes();
    EXPECT_NE(chosen, before);
    EXPECT_EQ(form->files()->offeredForOpen(), libraryPath(library[1].file));
    // One step back is the field as it was.
    ASSERT_TRUE(form->editor().canUndo());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fieldBytes(), before);
    EXPECT_FALSE(form->editor().canUndo());
    // The same file through the load command's own path gives the same field and settings.
    form->files()->open(libraryPath(library[1].file));
    EXPECT_EQ(fieldBytes(), chosen);
}

TEST_F(ChooserTest, ADoubleClickLoadsTheFieldClicked) {
    const std::vector<LibraryEntry> library = shippedLibrary();
    ASSERT_GE(library.size(), 3u);
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        QListWidgetItem* third = itemOf(dialog, QString::fromStdString(library[2].name));
        ASSERT_NE(third, nullptr);
        dialog.grid()->scrollToItem(third);
        QApplication::processEvents();
        const QRect place = dialog.grid()->visualItemRect(third);
        ASSERT_FALSE(place.isEmpty());
        const QPoint at = place.center();
        // As a mouse does it: through the dialog's window, a press and release, then the second press.
        const QPoint inDialog = dialog.grid()->viewport()->mapTo(&dialog, at);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, inDialog);
        QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, inDialog);
    }));
    reactivate();
    const std::string loaded = fieldBytes();
    form->files()->open(libraryPath(library[2].file));
    EXPECT_EQ(fieldBytes(), loaded);
    EXPECT_EQ(chooser()->startField(), libraryPath(library[2].file));
}

TEST_F(ChooserTest, EscapeClosesItWithNothingChanged) {
    const std::string before = fieldBytes();
    const QString spins = form->SpinEdit1->text() + form->SpinEdit2->text();
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        key(dialog, Qt::Key_Right);
        key(dialog, Qt::Key_Down);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(fieldBytes(), before);
    EXPECT_EQ(form->SpinEdit1->text() + form->SpinEdit2->text(), spins);
    EXPECT_FALSE(form->editor().canUndo());
    EXPECT_TRUE(form->files()->offeredForOpen().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ChooserFace::defaultSettingsFile()));
}

TEST_F(ChooserTest, OpensAtTheLibrarysFirstFieldThenAtTheFieldLastLoadedAlsoInTheNextRun) {
    const std::vector<LibraryEntry> library = shippedLibrary();
    ASSERT_GE(library.size(), 2u);
    EXPECT_EQ(chooser()->startField(), libraryPath(library[0].file));
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_EQ(dialog.current(), libraryPath(library[0].file));
        key(dialog, Qt::Key_Right);
        key(dialog, Qt::Key_Enter);
    }));
    reactivate();
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) { EXPECT_EQ(dialog.current(), libraryPath(library[1].file)); }));
    reactivate();
    // A field loaded with "Lataa..." counts too.
    ASSERT_FALSE(makePlayerFieldsFolder().isEmpty());
    const QString own = QDir(playerFieldsFolder()).filePath(QStringLiteral("oma.kmu"));
    writeText(own, fieldText({{{5, 5}, "4"}}, "19", "200"));
    form->files()->open(own);
    // The next run opens where this one left off.
    form.reset();
    openWindow();
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) { EXPECT_EQ(dialog.current(), own); }));
}

TEST_F(ChooserTest, ABadFileShowsAsSuchAndChoosingItGivesTheLoadsOwnError) {
    ASSERT_FALSE(makePlayerFieldsFolder().isEmpty());
    const QDir own(playerFieldsFolder());
    const QString bad = own.filePath(QStringLiteral("a-rikki.kmu"));
    writeText(bad, fieldText({}, "kolme", "200"));
    writeText(own.filePath(QStringLiteral("b-ehja.kmu")), fieldText({{{3, 3}, "7"}}, "21", "100"));
    // The error box the load command gives for this file.
    QString expectedError;
    {
        ModalScript boxes(form.get());
        boxes.then([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) expectedError = message->text();
            answer::click(QMessageBox::Ok)(box);
        });
        form->files()->open(bad);
        ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
        reactivate();
    }
    ASSERT_FALSE(expectedError.isEmpty());
    const std::size_t library = shippedLibrary().size();
    const std::string before = fieldBytes();

    ModalScript boxes(form.get());
    QString shownError;
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_TRUE(waitUntil([&] { return chooser()->cachedPictures() == library + 2; }, 20000));
        QListWidgetItem* broken = itemOf(dialog, QStringLiteral("a-rikki"));
        QListWidgetItem* whole = itemOf(dialog, QStringLiteral("b-ehja"));
        ASSERT_NE(broken, nullptr);
        ASSERT_NE(whole, nullptr);
        EXPECT_TRUE(broken->text().startsWith(QString::fromUtf8("a-rikki\nTiedostoa ei voi ladata:\n")))
            << broken->text().toStdString();
        // One man lets the worm grow to 5 only.
        EXPECT_EQ(whole->text(), QString::fromUtf8("b-ehja\nVoittoon 21, 100 ms\nEi voitettavissa"));
        boxes.then([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) shownError = message->text();
            answer::click(QMessageBox::Ok)(box);
        });
        dialog.grid()->setCurrentItem(broken);
        key(dialog, Qt::Key_Return);
    }));
    EXPECT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    EXPECT_EQ(shownError, expectedError);
}

// A library of two fields in an asset folder of the test's own: the first is won at the first tick.
class ChooserLibraryTest : public ChooserTest {
protected:
    void SetUp() override {
        const QDir source(QStringLiteral(KIEMURALA_TEST_ASSETS));
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), assets_.filePath(name));
        ASSERT_TRUE(QDir(assets_.path()).mkpath(QStringLiteral("tallennukset")));
        const QDir library(assets_.filePath(QStringLiteral("tallennukset")));
        writeText(library.filePath(QStringLiteral("kentat.txt")),
                  "helppo\taa.kmu\tEka\nhelppo\tbb.kmu\tToka\nvaikea\tcc.kmu\tKolmas\n");
        writeText(library.filePath(QStringLiteral("aa.kmu")), fieldText({{{30, 30}, "2"}}, "3", "60000"));
        writeText(library.filePath(QStringLiteral("bb.kmu")), fieldText({{{31, 30}, "2"}}, "4", "200"));
        writeText(library.filePath(QStringLiteral("cc.kmu")), fieldText({{{32, 30}, "2"}}, "4", "200"));
        folder_ = std::make_unique<ScopedAssetFolder>(assets_.path());
        ChooserTest::SetUp();
    }
    void TearDown() override {
        ChooserTest::TearDown();
        folder_.reset();
    }

    QString libraryFile(const char* name) const {
        return QFileInfo(QDir(assets_.filePath(QStringLiteral("tallennukset"))).filePath(QString::fromLatin1(name)))
            .absoluteFilePath();
    }

    QTemporaryDir assets_;
    std::unique_ptr<ScopedAssetFolder> folder_;
};

TEST_F(ChooserLibraryTest, AfterAWonLibraryGameTheLoadDialogOffersTheNextField) {
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_EQ(firstLines(dialog),
                  (QStringList{QString::fromUtf8("Helpot"), QStringLiteral("Eka"), QStringLiteral("Toka"),
                               QString::fromUtf8("Vaikeat"), QStringLiteral("Kolmas")}));
        EXPECT_EQ(dialog.current(), libraryFile("aa.kmu"));
        key(dialog, Qt::Key_Return);
    }));
    reactivate();
    // Won at the first tick: the win box, the new-game question as ever, then the load dialog at the next field.
    QStringList offered;
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (dialog == nullptr) return answer::closeInstead(box, "a file dialog");
        offered = dialog->selectedFiles();
        dialog->reject();
    });
    form->Button1->click();
    form->Timer1Timer();
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_EQ(boxes.seen().at(1).className, QStringLiteral("QMessageBox"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(QFileInfo(offered.front()).absoluteFilePath(), libraryFile("bb.kmu"));
}

TEST_F(ChooserLibraryTest, AGameOnAnEditedLibraryFieldOffersNothingNew) {
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) { key(dialog, Qt::Key_Return); }));
    reactivate();
    // An apple more: no longer the library's field.
    form->OmenaNappi->click();
    form->FormMouseDown(405, 305);
    ASSERT_EQ(count(Kind::Apple), 2u);
    ModalScript boxes(form.get());
    QStringList offered;
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then([&](QWidget* box) {
        if (auto* dialog = qobject_cast<QFileDialog*>(box)) offered = dialog->selectedFiles();
        answer::cancelDialog()(box);
    });
    form->Button1->click();
    form->Timer1Timer();
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(QFileInfo(offered.front()).absoluteFilePath(), libraryFile("aa.kmu"));
}

TEST_F(ChooserLibraryTest, TheBestGameOfAWonFieldCanBeWatchedAndLeavesTheEditorAsItWas) {
    // Win "Eka" once: its best game is recorded.
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_FALSE(dialog.watchButton()->isEnabled()) << "nothing played yet";
        key(dialog, Qt::Key_Return);
    }));
    reactivate();
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
    form->Button1->click();
    form->Timer1Timer();
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    reactivate();
    // Another field in the window, so that watching shows what it does not load.
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        dialog.setCurrent(libraryFile("cc.kmu"));
        key(dialog, Qt::Key_Return);
    }));
    reactivate();
    const std::string before = fieldBytes();
    const QString caption = form->windowTitle();

    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_TRUE(dialog.watchButton()->isVisible());
        dialog.setCurrent(libraryFile("bb.kmu"));
        EXPECT_FALSE(dialog.watchButton()->isEnabled()) << "a field never won";
        dialog.setCurrent(libraryFile("aa.kmu"));
        ASSERT_TRUE(waitUntil([&] { return dialog.watchButton()->isEnabled(); }, 5000)) << "the records of a won field";
        dialog.watchButton()->click();
        EXPECT_FALSE(dialog.isVisible()) << "watching closes the chooser";
    }));
    // The best game plays as a demonstration of its own field; the window's field is not loaded.
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Kiemurala – esittely. Lopeta painamalla Esc."));
    EXPECT_NE(&form->clientArea()->shownField(), &form->game().field());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return form->windowTitle() == caption; }, 5000));
    EXPECT_EQ(fieldBytes(), before);
}

TEST_F(ChooserLibraryTest, TheBestGameOfAWonFieldCanBeSavedAsAReplay) {
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        EXPECT_TRUE(dialog.saveBestButton()->isVisible());
        EXPECT_FALSE(dialog.saveBestButton()->isEnabled()) << "nothing played yet";
        key(dialog, Qt::Key_Return);
    }));
    reactivate();
    const std::string eka = fieldBytes();
    {
        // Gone before the save dialog opens, so that it does not take that dialog for one more box of the game.
        ModalScript game(form.get());
        game.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
        form->Button1->click();
        form->Timer1Timer();
        ASSERT_TRUE(waitUntil([&] { return game.finished(); }, 5000));
    }
    reactivate();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("eka.kmr"));
    QString offered;
    std::unique_ptr<ModalScript> dialogs;
    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        dialog.setCurrent(libraryFile("bb.kmu"));
        EXPECT_FALSE(dialog.saveBestButton()->isEnabled()) << "a field never won";
        dialog.setCurrent(libraryFile("aa.kmu"));
        ASSERT_TRUE(waitUntil([&] { return dialog.saveBestButton()->isEnabled(); }, 5000));
        // Made only now, so that it answers the save dialog and never takes the chooser for it.
        dialogs = std::make_unique<ModalScript>(form.get());
        dialogs->then([&](QWidget* box) {
            auto* files = qobject_cast<QFileDialog*>(box);
            if (files == nullptr) return answer::closeInstead(box, "the save dialog");
            offered = QFileInfo(files->selectedFiles().value(0)).fileName();
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
        });
        dialog.saveBestButton()->click();
        EXPECT_FALSE(dialog.isVisible()) << "saving closes the chooser";
    }));
    ASSERT_TRUE(dialogs);
    ASSERT_TRUE(waitUntil([&] { return dialogs->finished(); }, 5000));
    EXPECT_TRUE(dialogs->unexpected().empty());
    EXPECT_EQ(offered, QStringLiteral("aa-paras.kmr"));
    // The replay holds the field as it was won and the keys of that game: a win at the first tick, no keys.
    const ReplayReading replay = readReplayFile(path);
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_TRUE(replay.fieldBytes == eka);
    EXPECT_TRUE(replay.route.empty());
    EXPECT_EQ(ReplayOutcome::End::Won, replayRoute(replay.fieldBytes, replay.route, 0).end);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("# aa.kmu: paras peli, 1 tikkiä"));
}

// --- The shortest wins -------------------------------------------------------

// The library's shortest wins as shipped beside it.
std::vector<LibraryShortest> shippedShortest() {
    QFile file(QDir(sampleFieldsFolder()).filePath(QStringLiteral("lyhimmat.txt")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    return readLibraryShortest(std::string_view(text.data(), static_cast<std::size_t>(text.size()))).entries;
}

// A field file as the chooser and the window key it: loaded onto a new game's worm, as a save writes it.
std::string asTheChooserSavesIt(const std::string& fileBytes) {
    const HeadlessGame loaded(fileBytes);
    EXPECT_TRUE(loaded.loaded()) << loaded.loadError();
    return FieldFile::write(loaded.game().field(), loaded.winLength(), static_cast<std::int32_t>(loaded.interval()));
}

// Pixels of the mark's own colour where the grid draws an item.
int markPixels(ChooserDialog& dialog, QListWidgetItem* item) {
    dialog.grid()->scrollToItem(item);
    QApplication::processEvents();
    const QImage shown = dialog.grid()->viewport()->grab().toImage();
    const QRect place = dialog.grid()->visualItemRect(item) & shown.rect();
    int found = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (colourAt(shown, x, y) == ChooserItemDelegate::markColour()) ++found;
    return found;
}

// A database laid down before the window opens; the player's folder empty.
class ChooserShortestTest : public ChooserTest {
protected:
    void SetUp() override {
        QFile::remove(ChooserFace::defaultSettingsFile());
        QDir(playerFieldsFolder()).removeRecursively();
        for (const QString& end : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(RecordsStore::defaultPath() + end);
    }

    static void won(const std::string& key, std::int64_t ticks) {
        RecordsStore store(RecordsStore::defaultPath());
        ASSERT_EQ(store.write({{key, "2026-12-17T12:00:00.000Z", "won", ticks, 12, 12, 250, ""}}).status,
                  StoreStatus::Written);
    }

    // Every field shown has its line: nothing is still sought.
    bool allSettled(const ChooserDialog& dialog) const {
        for (int i = 0; i < dialog.grid()->count(); ++i) {
            const QListWidgetItem* item = dialog.grid()->item(i);
            if (item->flags() == Qt::NoItemFlags) continue;
            if (ChooserDialog::shortestOf(item).isEmpty() ||
                ChooserDialog::shortestOf(item) == QString::fromUtf8("Lyhintä etsitään…"))
                return false;
        }
        return form->shortest()->idle();
    }
};

TEST_F(ChooserShortestTest, LibraryFieldsShowTheirShortestProvenOrFoundAndAStarWhereWonInAsFewTicks) {
    const std::vector<LibraryEntry> library = shippedLibrary();
    const std::vector<LibraryShortest> shortest = shippedShortest();
    ASSERT_EQ(shortest.size(), library.size());
    auto shortestOfFile = [&](const std::string& file) {
        return *std::find_if(shortest.begin(), shortest.end(),
                             [&](const LibraryShortest& e) { return e.file == file; });
    };
    // The first field won in its shortest, the second in a few ticks more, and a field only found won in its ticks.
    const LibraryShortest first = shortestOfFile(library[0].file);
    const LibraryShortest second = shortestOfFile(library[1].file);
    ASSERT_TRUE(first.proven && second.proven);
    won(first.key, first.ticks);
    won(second.key, second.ticks + 4);
    const auto onlyFound =
        std::find_if(shortest.begin(), shortest.end(), [](const LibraryShortest& e) { return !e.proven; });
    if (onlyFound != shortest.end()) won(onlyFound->key, onlyFound->ticks);
    openWindow();

    ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
        ASSERT_TRUE(waitUntil([&] { return chooser()->cachedPictures() == library.size(); }, 20000));
        QListWidgetItem* marked = itemOf(dialog, QString::fromStdString(library[0].name));
        ASSERT_NE(marked, nullptr);
        ASSERT_TRUE(waitUntil([&] { return ChooserDialog::markedOf(marked); })) << "the records of a won field";
        for (const LibraryEntry& entry : library) {
            QListWidgetItem* item = itemOf(dialog, QString::fromStdString(entry.name));
            ASSERT_NE(item, nullptr);
            const LibraryShortest known = shortestOfFile(entry.file);
            const QString ticks = recordsText::ticks(known.ticks);
            const bool star = entry.file == library[0].file;
            EXPECT_EQ(ChooserDialog::shortestOf(item), known.proven
                                                           ? (star ? QString::fromUtf8("★ Lyhin mahdollinen: ")
                                                                   : QString::fromUtf8("Lyhin mahdollinen: ")) +
                                                                 ticks
                                                           : QString::fromUtf8("Lyhin löydetty: ") + ticks)
                << entry.file;
            EXPECT_EQ(ChooserDialog::markedOf(item), star) << entry.file;
        }
        // The item's own text is as it ever was; the line is drawn under it.
        EXPECT_EQ(marked->text(), QString::fromUtf8("%1\nVoittoon 12, 250 ms\nVoitettavissa\nParas: %2  ✔ voitettu")
                                      .arg(QString::fromStdString(library[0].name), recordsText::ticks(first.ticks)));
        EXPECT_GT(markPixels(dialog, marked), 20);
        EXPECT_EQ(markPixels(dialog, itemOf(dialog, QString::fromStdString(library[1].name))), 0);
    }));
    // The library's fields are never solved in the game.
    EXPECT_TRUE(form->shortest()->idle());
    EXPECT_EQ(form->shortest()->runner().runsAlive(), 0u);
}

TEST_F(ChooserShortestTest, ThePlayersOwnFieldsAreSolvedInTheBackgroundKeptAndNeverSolvedTwice) {
    ASSERT_FALSE(makePlayerFieldsFolder().isEmpty());
    const QDir own(playerFieldsFolder());
    // An apple straight ahead of the new game's worm, and one round a corner.
    const std::string straight = testing::fieldBytes({"", "SSH.....O"}, 4, 200);
    const std::string corner = testing::fieldBytes({"", "SSH", "", "", "", "", "......O"}, 4, 200);
    const std::string noFood = testing::fieldBytes({"", "SSH"}, 5, 200);
    writeText(own.filePath(QStringLiteral("a-suora.kmu")), straight);
    writeText(own.filePath(QStringLiteral("b-kulma.kmu")), corner);
    writeText(own.filePath(QStringLiteral("c-tyhja.kmu")), noFood);
    // Answers kept before: one of the background's own budget, one of the editor's shorter search.
    const std::string kept = testing::fieldBytes({"", "SSH", "", "O"}, 4, 200);
    const std::string older = testing::fieldBytes({"", "SSH", "", "", "O"}, 4, 200);
    writeText(own.filePath(QStringLiteral("d-tallessa.kmu")), kept);
    writeText(own.filePath(QStringLiteral("e-vanha.kmu")), older);
    const SolveOptions background = ShortestFace::backgroundOptions();
    FieldShortest keptAnswer = unknownShortest(recordKey(asTheChooserSavesIt(kept)));
    keptAnswer.kind = ShortestKind::Found;
    keptAnswer.ticks = 999;
    keptAnswer.route = "0: 2\n";
    keptAnswer.budget = ShortestBudget::of(background);
    keptAnswer.solved = "2026-01-01T00:00:00.000Z";
    FieldShortest olderAnswer = keptAnswer;
    olderAnswer.field = recordKey(asTheChooserSavesIt(older));
    olderAnswer.budget.timeLimitMs = 5000;
    {
        RecordsStore store(RecordsStore::defaultPath());
        ASSERT_EQ(store.keepShortest(keptAnswer).status, StoreStatus::Written);
        ASSERT_EQ(store.keepShortest(olderAnswer).status, StoreStatus::Written);
    }
    openWindow();
    // What the solver gives each of them, as the check of the lines.
    auto shortestLineOf = [&](const std::string& bytes) {
        const SolveResult result = solveField(asTheChooserSavesIt(bytes), background);
        EXPECT_TRUE(result.verdict != SolveVerdict::Won || result.shortest);
        return result.verdict == SolveVerdict::Won
                   ? QString::fromUtf8("Lyhin mahdollinen: ") + recordsText::ticks(result.ticks)
                   : QString::fromUtf8("Ratkaisija: ei voitettavissa");
    };
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("a-suora"), shortestLineOf(straight)},
        {QStringLiteral("b-kulma"), shortestLineOf(corner)},
        {QStringLiteral("c-tyhja"), QString::fromUtf8("Ratkaisija: ei voitettavissa")},
        {QStringLiteral("d-tallessa"), QString::fromUtf8("Lyhin löydetty: 999 tikkiä")},
        {QStringLiteral("e-vanha"), shortestLineOf(older)}};
    const std::size_t library = shippedLibrary().size();

    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        // The third opening is in a new run: what is kept is read back.
        if (opening == 2) {
            form.reset();
            openWindow();
        }
        ASSERT_TRUE(withChooser([&](ChooserDialog& dialog) {
            EXPECT_TRUE(waitUntil([&] { return chooser()->cachedPictures() == library + expected.size(); }, 20000));
            ASSERT_TRUE(waitUntil([&] { return allSettled(dialog); }, 60000));
            for (const auto& [name, line] : expected) {
                QListWidgetItem* item = itemOf(dialog, name);
                ASSERT_NE(item, nullptr) << name.toStdString();
                EXPECT_EQ(ChooserDialog::shortestOf(item), line) << name.toStdString();
                EXPECT_FALSE(ChooserDialog::markedOf(item));
            }
            // The own field's text is as it ever was.
            EXPECT_EQ(itemOf(dialog, QStringLiteral("a-suora"))->text(),
                      QString::fromUtf8("a-suora\nVoittoon 4, 200 ms\nVoitettavissa"));
        }));
        reactivate();
    }
    // Kept once each, when solved in the first run: the later openings read them back.
    testing::RawDatabase raw(RecordsStore::defaultPath());
    EXPECT_EQ(
        raw.column(QStringLiteral("SELECT answer || '|' || time_limit_ms FROM shortest ORDER BY solved, field")).size(),
        5);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT ticks || '|' || solved FROM shortest WHERE field = '%1'")
                            .arg(QString::fromStdString(keptAnswer.field))),
              QStringLiteral("999|2026-01-01T00:00:00.000Z"))
        << "an answer of the same budget is not searched again";
    EXPECT_EQ(raw.value(QStringLiteral("SELECT answer || '|' || time_limit_ms FROM shortest WHERE field = '%1'")
                            .arg(QString::fromStdString(olderAnswer.field))),
              QStringLiteral("shortest|%1").arg(background.timeLimit.count()))
        << "an answer of a smaller budget is searched again, once";
    EXPECT_EQ(raw.value(QStringLiteral("SELECT answer FROM shortest WHERE field = '%1'")
                            .arg(QString::fromStdString(recordKey(asTheChooserSavesIt(noFood))))),
              QStringLiteral("cannot"));
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games")), 0) << "no game is made of it";
}

TEST_F(ChooserShortestTest, AGameStopsTheSearchAndItGoesOnOnceTheGameIsOver) {
    openWindow();
    // The starting field at the longest win length the check allows: the search takes seconds.
    const std::string bytes = FieldFile::write(form->game().field(), 42, 200);
    form->shortest()->want(recordKey(bytes), bytes);
    ASSERT_TRUE(waitUntil([&] { return form->shortest()->runner().waiting(); }));
    EXPECT_TRUE(form->shortest()->seeking(recordKey(bytes)));

    ModalScript boxes(form.get());
    bool searchingMeanwhile = false;
    boxes.then([&](QWidget* box) {
        // The game is over: the search starts again while the question is open.
        searchingMeanwhile = waitUntil([&] { return form->shortest()->runner().waiting(); });
        answer::click(QMessageBox::Cancel)(box);
    });
    startPlay(19, 0);
    EXPECT_FALSE(form->shortest()->runner().waiting()) << "play stopped it";
    EXPECT_EQ(form->shortest()->searchesLeft(), 1u) << "and it waits for the game's end";
    for (int tick = 0; tick < 100 && !boxes.finished(); ++tick) {
        form->Timer1Timer();
        if (tick < 10) {
            EXPECT_FALSE(form->shortest()->runner().waiting());
        }
    }
    ASSERT_TRUE(boxes.finished());
    EXPECT_TRUE(searchingMeanwhile);
}

}  // namespace
}  // namespace kiemurala::widgets
