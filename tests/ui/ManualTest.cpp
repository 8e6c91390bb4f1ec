// The manual under F1: a window of its own, in the editor and while a game is
// paused, never during a running game; Escape closes it and the focus goes
// back; its contents lead to its sections; a missing manual is an error box and
// the game goes on; the desktop's language picks the Finnish or English text.
#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <initializer_list>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "ui/ManualFace.h"
#include "ui/ManualWindow.h"
#include "ui/PauseFace.h"

namespace kiemurala::widgets {
namespace {

// Drives the manual from the game's window with key presses and watches which window is active,
// whether the game is paused and where the focus ends up. ManualTest opens the window with F1 and
// closes it with Escape; its helpers wait for each change, since windows are activated and closed
// through the event loop. Two guards set environment variables that steer which text is opened and
// restore them on leaving scope. ManualContentsTest skips the game and opens each text by path,
// and the last test checks the heading-to-anchor rule on plain strings.
const QString ManualTitle = QString::fromUtf8("Kiemurala – käyttöohje");
const QString FinnishTitle = QString::fromUtf8("Kiemurala: pelaajan opas");
const QString EnglishTitle = QStringLiteral("Kiemurala: the player's manual");
// The macro has to expand to a string literal, because QStringLiteral joins a prefix to it. Only
// ManualContentsTest uses this folder; the F1 tests let the program find the text itself.
const QString Docs = QStringLiteral(KIEMURALA_TEST_DOCS);

// The variables the desktop's language is read from, as given, for the life of
// the object; those not given are unset meanwhile.
class ScopedLanguage {
public:
    // All four variables are saved and cleared before any value is set, so a variable left over
    // from the desktop cannot outrank the ones given. The values may name only these four: another
    // name would be set but not put back.
    explicit ScopedLanguage(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // Whether the variable was set is kept apart from its value, because qgetenv returns
            // an empty array both for an unset variable and for an empty one.
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        for (const auto& [name, value] : values) qputenv(name, value);
    }
    ~ScopedLanguage() {
        // A variable that was absent is removed again, not left behind as an empty string. Guards
        // may be nested: the inner one puts back what the outer one had set.
        for (const Saved& saved : saved_) saved.set ? qputenv(saved.name, saved.value) : qunsetenv(saved.name);
    }
    // A copy would restore the environment a second time, possibly after later changes.
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

// Points KIEMURALA_MANUAL at a folder for the life of the object.
class ScopedManualFolder {
public:
    // The old value is read in the initializer, before the body overwrites it.
    explicit ScopedManualFolder(const QString& folder) : previous_(qgetenv("KIEMURALA_MANUAL")) {
        // encodeName gives the bytes the system uses for file names, so a folder with non-ASCII
        // letters survives the trip through the environment.
        qputenv("KIEMURALA_MANUAL", QFile::encodeName(folder));
    }
    ~ScopedManualFolder() { qputenv("KIEMURALA_MANUAL", previous_); }
    ScopedManualFolder(const ScopedManualFolder&) = delete;
    ScopedManualFolder& operator=(const ScopedManualFolder&) = delete;

private:
    QByteArray previous_;
};

// The manual's windows on screen, wherever they came from.
int manualWindowsShown() {
    int count = 0;
    // Looks at the application's own list and not at manual(), so a second window that the form
    // has lost track of is counted too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<ManualWindow*>(widget) != nullptr && widget->isVisible()) ++count;
    return count;
}

// The heading that carries an anchor, or an invalid block.
QTextBlock headingNamed(const QTextDocument* document, const QString& anchor) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Level 0 is ordinary text. Skipping it keeps an anchor in a paragraph from being taken
        // for the section's heading.
        if (block.blockFormat().headingLevel() == 0) continue;
        // Anchor names belong to the character format, so each fragment of the heading has to be
        // looked at, not just the block.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor)) return block;
    }
    return {};
}

// Every link of the text that leads to a place in the same text ("#...").
std::vector<std::pair<QString, int>> inPageLinks(const QTextDocument* document) {
    // Each entry pairs the link's address with the position of its first character, counted from
    // the start of the document. A link whose text is split by formatting gives one entry per
    // fragment.
    std::vector<std::pair<QString, int>> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Empty for text that is no link, which the test for "#" then rejects along with links
            // to other files.
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.startsWith(QLatin1Char('#'))) links.emplace_back(href, it.fragment().position());
        }
    return links;
}

// The heading with that anchor is at the top of the view, or the view is scrolled
// as far as it goes with the heading in it.
::testing::AssertionResult scrolledTo(const ManualWindow* manual, const QString& anchor) {
    const QTextBlock heading = headingNamed(manual->document(), anchor);
    if (!heading.isValid()) return ::testing::AssertionFailure() << "no heading is named " << anchor.toStdString();
    const QRectF rect = manual->document()->documentLayout()->blockBoundingRect(heading);
    const QScrollBar* bar = manual->verticalScrollBar();
    const int value = bar->value();
    // The one pixel of slack allows for rounding the heading's fractional y to a whole scroll
    // value: a heading at 500.5 passes with the bar at 500, since 500 >= 499.5.
    const bool atTop = value >= rect.top() - 1 && value <= rect.bottom();
    // A section near the end cannot reach the top. With a maximum of 900 and a view 400 high, a
    // heading at 1200..1230 passes when the bar is at 900, as it lies within 900..1300.
    const bool atEnd =
        value == bar->maximum() && rect.top() >= value && rect.bottom() <= value + manual->viewport()->height();
    if (atTop || atEnd) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << anchor.toStdString() << " is at y " << rect.top() << ".." << rect.bottom()
                                         << ", the view at " << value << " (of " << bar->maximum() << ")";
}

class ManualTest : public WindowTest {
protected:
    // Finnish, as under C, whatever the tests run under.
    ScopedLanguage language_{{{"LANG", "C"}}};

    // Null while no manual is open, which is how the helpers tell that it has closed. Ask again
    // after opening or closing instead of keeping the old pointer.
    ManualWindow* manual() const { return form->manual()->manualWindow(); }

    // Offscreen, a window's own isActiveWindow() may still say yes once another
    // is active: the application's active window is the one that counts.
    static bool isActive(QWidget* window) {
        return waitUntil([window] { return QApplication::activeWindow() == window; }, 3000);
    }
    static void activate(QWidget* window) {
        // The assertion needs a void function and leaves only this helper when it fails; the
        // calling test runs on.
        window->activateWindow();
        ASSERT_TRUE(isActive(window)) << window->metaObject()->className() << " did not become active";
    }
    bool paused() const { return form->pause()->paused(); }

    // Returns a value, so it cannot use fatal assertions: failures are recorded and null is
    // returned. Callers assert on the result before using the window.
    ManualWindow* openWithF1() {
        press(Qt::Key_F1);
        EXPECT_TRUE(waitUntil([&] { return manual() != nullptr && manual()->isVisible(); }, 3000))
            << "F1 opened no manual";
        if (manual() == nullptr) return nullptr;
        EXPECT_TRUE(isActive(manual())) << "the manual is not the active window";
        return manual();
    }

    void closeWithEscape() {
        ASSERT_NE(manual(), nullptr);
        // The key goes to the native window, so Qt passes it to whichever widget holds the focus
        // there, as with real typing.
        QTest::keyClick(manual()->windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return manual() == nullptr; }, 3000)) << "Escape left the manual open";
        EXPECT_EQ(manualWindowsShown(), 0);
    }
};

TEST_F(ManualTest, F1InTheEditorOpensTheFinnishManualInAWindowOfItsOwn) {
    ManualWindow* window = openWithF1();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), ManualTitle);
    EXPECT_TRUE(window->isWindow());
    // A separate native window, not a panel inside the game's own.
    EXPECT_NE(window->windowHandle(), form->windowHandle());
    EXPECT_TRUE(window->source().toLocalFile().endsWith(QStringLiteral("/manual/fi.md")))
        << window->source().toString().toStdString();
    const QString text = window->toPlainText();
    EXPECT_TRUE(text.startsWith(FinnishTitle)) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Sisällys")));
    EXPECT_EQ(manualWindowsShown(), 1);
    // The editor is as it was behind it.
    EXPECT_TRUE(editorControlsShown());
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(ManualTest, ItShowsThePicturesOfTheGameScaledToFit) {
    ManualWindow* window = openWithF1();
    ASSERT_NE(window, nullptr);
    QStringList shown;
    for (QTextBlock block = window->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Pictures sit in the text as fragments with an image format; all other fragments are
            // passed over.
            if (!it.fragment().charFormat().isImageFormat()) continue;
            const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
            shown << QFileInfo(picture.name()).fileName();
            SCOPED_TRACE(picture.name().toStdString());
            const QVariant loaded = window->document()->resource(QTextDocument::ImageResource, QUrl(picture.name()));
            // The file's bytes until the picture is drawn, the picture after.
            const QImage image = loaded.typeId() == QMetaType::QImage    ? loaded.value<QImage>()
                                 : loaded.typeId() == QMetaType::QPixmap ? loaded.value<QPixmap>().toImage()
                                                                         : QImage::fromData(loaded.toByteArray());
            EXPECT_FALSE(image.isNull()) << "the picture cannot be read";
            EXPECT_GT(picture.width(), 0.0);
            EXPECT_LE(picture.width(), ManualWindow::PictureWidth);
            // Guards the divisions after a failed load or a missing width, which the checks above
            // have already reported.
            if (!image.isNull() && picture.width() > 0) {
                // Compares the proportions. An 800 x 600 picture has the ratio 0.75: shown 400
                // wide it passes at a height of 303 (0.7575) and fails at 305 (0.7625).
                EXPECT_NEAR(picture.height() / picture.width(), double(image.height()) / image.width(), 0.01);
            }
        }
    // These seven are required; further pictures in the text do no harm.
    for (const char* name : {"play.png", "editor.png", "kentat.png", "valitsin.png", "pause.png",
                             "kentan-tarkistus.png", "uusi-kentta.png"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name << " is not in the manual";
}

TEST_F(ManualTest, ASecondF1BringsTheSameWindowToTheFront) {
    ManualWindow* first = openWithF1();
    ASSERT_NE(first, nullptr);
    // The game's window has to be active first, otherwise the second F1 would not show that the
    // manual is raised from behind.
    activate(form.get());
    press(Qt::Key_F1);
    EXPECT_TRUE(isActive(first)) << "the manual did not come to the front";
    EXPECT_EQ(manual(), first);
    EXPECT_EQ(manualWindowsShown(), 1);
}

TEST_F(ManualTest, EscapeClosesItAndTheFocusGoesBackToTheControlThatHeldIt) {
    // Button1 holds the focus at start, so another control is chosen: coming back to SpinEdit2
    // cannot be a mere return to the default.
    form->SpinEdit2->setFocus();
    ASSERT_TRUE(holdsFocus(form->SpinEdit2));
    ASSERT_NE(openWithF1(), nullptr);
    closeWithEscape();
    EXPECT_TRUE(isActive(form.get())) << "the game's window did not become active again";
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(form->SpinEdit2); }, 2000)) << "the focus is on " << focusName();
    // Escape went to the manual alone: the editor is as it was.
    EXPECT_TRUE(editorControlsShown());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
}

TEST_F(ManualTest, F1WhilePausedOpensItAndTheGameStaysPausedUntilP) {
    startPlay(19, 250);
    press(Qt::Key_P);
    ASSERT_TRUE(paused());
    const Point before = head();
    ManualWindow* window = openWithF1();
    ASSERT_NE(window, nullptr);
    // Keys typed in the manual, the game's own among them, are the manual's.
    for (Qt::Key key : {Qt::Key_P, Qt::Key_6, Qt::Key_0, Qt::Key_Pause, Qt::Key_Down})
        QTest::keyClick(window->windowHandle(), key);
    // Long enough for two of the fireball timer's 300 ms ticks, so a timer that was still running
    // would show.
    QTest::qWait(600);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->TuliPalloTimer->isActive());
    EXPECT_EQ(head(), before);

    closeWithEscape();
    ASSERT_TRUE(isActive(form.get()));
    EXPECT_TRUE(paused()) << "closing the manual went on with the game";
    EXPECT_TRUE(editorControlsHidden());
    // The same key that had no effect from the manual resumes the game now that its own window is
    // active.
    press(Qt::Key_P);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(form->Timer1->isActive());
}

TEST_F(ManualTest, F1DuringARunningGameDoesNothing) {
    startPlay(19, 250);
    press(Qt::Key_F1);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed pause gives a
    // window the time to appear.
    QTest::qWait(300);
    EXPECT_EQ(manual(), nullptr);
    EXPECT_EQ(manualWindowsShown(), 0);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    // The game's keys still steer.
    const Point before = head();
    press(Qt::Key_2);
    EXPECT_TRUE(waitUntil([&] { return head().y > before.y; }, 3000)) << "the worm did not turn down";
}

TEST_F(ManualTest, TurningToAnOpenManualPausesARunningGame) {
    // Opened in the editor, since F1 does nothing once the game is running. The form is then made
    // active again so that play can start with the manual still open behind it.
    ManualWindow* window = openWithF1();
    ASSERT_NE(window, nullptr);
    activate(form.get());
    startPlay(19, 250);
    ASSERT_FALSE(paused());
    activate(window);
    EXPECT_TRUE(paused()) << "the game ran on while the manual had the keyboard";
}

TEST_F(ManualTest, ClickingAContentsLinkScrollsToItsSection) {
    ManualWindow* window = openWithF1();
    ASSERT_NE(window, nullptr);
    // The view has to start at the top, or the later check for a value above 0 would prove
    // nothing.
    ASSERT_EQ(window->verticalScrollBar()->value(), 0);
    int position = -1;
    for (const auto& [href, at] : inPageLinks(window->document()))
        if (href == QStringLiteral("#komentorivi")) {
            position = at;
            break;
        }
    ASSERT_GE(position, 0) << "the contents have no link to Komentorivi";
    QTextCursor cursor(window->document());
    // One character into the link, so that the cursor's rectangle falls on the link's text and not
    // on its left edge.
    cursor.setPosition(position + 1);
    const QPoint onLink = window->cursorRect(cursor).center();
    // The click is sent in viewport coordinates, so the link has to be visible without scrolling.
    ASSERT_TRUE(window->viewport()->rect().contains(onLink));
    QTest::mouseClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
    EXPECT_TRUE(waitUntil([&] { return window->verticalScrollBar()->value() > 0; }, 2000)) << "the view did not move";
    EXPECT_TRUE(scrolledTo(window, QStringLiteral("komentorivi")));
    // The opening title is still there, so the link moved the view and did not load another
    // document.
    EXPECT_TRUE(window->toPlainText().startsWith(FinnishTitle)) << "the link left the manual";
}

TEST_F(ManualTest, AMissingManualGivesTheErrorBoxAndTheGameGoesOn) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The folder exists but is empty, so the lookup fails on the file itself, and the message can
    // be predicted from the path.
    ScopedManualFolder folder(empty.path());
    ModalScript boxes(form.get());
    // The answer is queued before the key press so that it is ready when the modal box appears.
    boxes.then(answer::click(QMessageBox::Ok));
    press(Qt::Key_F1);
    // Waits for the box to be gone as well as answered; while it is modal the form would get no
    // input.
    ASSERT_TRUE(waitUntil([&] { return boxes.finished() && QApplication::activeModalWidget() == nullptr; }, 3000));
    ASSERT_EQ(boxes.seen().size(), 1u);
    const BoxSeen& box = boxes.seen().front();
    EXPECT_EQ(box.title, QStringLiteral("Kiemurala"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text, QString::fromUtf8("Käyttöohjetta ei voi näyttää: tiedostoa %1/manual/fi.md ei löydy.")
                            .arg(QDir(empty.path()).absolutePath()));
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_EQ(manual(), nullptr);
    EXPECT_EQ(manualWindowsShown(), 0);

    // The game goes on: Enter on "Valmis!" plays.
    activate(form.get());
    EXPECT_TRUE(holdsFocus(form->Button1)) << "the focus is on " << focusName();
    // Works only because the focus is back on Button1, which the line above checks.
    press(Qt::Key_Return);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(editorControlsHidden());
}

TEST_F(ManualTest, TheDesktopsLanguagePicksTheText) {
    struct Case {
        const char* what;
        // A vector, not an initializer list: a list's values would not outlive the table.
        std::vector<std::pair<const char*, const char*>> language;
        const char* file;
        QString title;
    };
    // The rows also fix which variable wins: LC_MESSAGES beats LANG, and LANGUAGE beats LANG with
    // its first entry deciding, so "en_GB:fi" gives English under a Finnish LANG. With nothing
    // set, or with C or POSIX, the text is Finnish.
    const std::vector<Case> cases{
        {"C", {{"LANG", "C"}}, "fi.md", FinnishTitle},
        {"POSIX", {{"LC_ALL", "POSIX"}}, "fi.md", FinnishTitle},
        {"nothing set", {}, "fi.md", FinnishTitle},
        {"Finnish", {{"LANG", "fi_FI.UTF-8"}}, "fi.md", FinnishTitle},
        {"English", {{"LANG", "en_US.UTF-8"}}, "en.md", EnglishTitle},
        {"English messages, Finnish otherwise",
         {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "fi_FI.UTF-8"}},
         "en.md",
         EnglishTitle},
        {"English first of several", {{"LANGUAGE", "en_GB:fi"}, {"LANG", "fi_FI.UTF-8"}}, "en.md", EnglishTitle},
        {"Finnish first of several", {{"LANGUAGE", "fi:en"}, {"LANG", "en_US.UTF-8"}}, "fi.md", FinnishTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's LANG=C for one round and puts it back at the end. The form
        // already exists, so the test requires the language to be read when the manual opens, not
        // once at startup.
        ScopedLanguage language(c.language);
        ManualWindow* window = openWithF1();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->source().fileName(), QString::fromLatin1(c.file));
        EXPECT_TRUE(window->toPlainText().startsWith(c.title)) << window->toPlainText().left(80).toStdString();
        // The window's title is the Finnish one in every row, whichever text is shown.
        EXPECT_EQ(window->windowTitle(), ManualTitle);
        // Each round has to close the manual, as F1 with one open only raises that window and its
        // old text would be checked again.
        closeWithEscape();
        ASSERT_TRUE(isActive(form.get()));
    }
}

// Every link of either manual's contents, followed as a click follows it, shows its section.
class ManualContentsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ManualContentsTest, EveryInPageLinkLeadsToItsHeading) {
    ManualWindow window(nullptr, Docs + QStringLiteral("/manual/") + QString::fromLatin1(GetParam()));
    window.show();
    // The heading positions and the scroll range depend on the window's real size, so it has to be
    // on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto links = inPageLinks(window.document());
    // Without a lower bound, a text with no links would pass the loop by never entering it.
    ASSERT_GE(links.size(), 12u) << "the contents are missing";
    for (const auto& [href, position] : links) {
        SCOPED_TRACE(href.toStdString());
        // Back to the top each time, so a link that does nothing cannot pass on the place the
        // previous one scrolled to.
        window.verticalScrollBar()->setValue(0);
        // Resolving "#x" against the current source keeps the file and replaces only the fragment,
        // even when an earlier round left its own fragment there.
        window.setSource(window.source().resolved(QUrl(href)));
        // fragment() drops the "#" and decodes percent escapes, giving the plain name the heading
        // carries.
        EXPECT_TRUE(scrolledTo(&window, QUrl(href).fragment()));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ManualContentsTest, ::testing::Values("fi.md", "en.md"));

// The rows show letters lowered, each space turned into a hyphen, punctuation dropped, and
// underscores, digits, hyphens and letters such as ä kept. Runs of hyphens are not merged: in
// "Ohje – F1" the dash goes and its two spaces give "ohje--f1", and the space before "--solve"
// makes three.
TEST(ManualHeadingAnchor, IsNamedAsGitHubNamesIt) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Pelaaminen", "pelaaminen"},
        {"Kentän muokkaaminen", "kentän-muokkaaminen"},
        {"Voiko kentän voittaa? Vastaus editorissa", "voiko-kentän-voittaa-vastaus-editorissa"},
        {"Kiemurala: pelaajan opas", "kiemurala-pelaajan-opas"},
        {"The field chooser's pictures", "the-field-choosers-pictures"},
        {"Ohje – F1", "ohje--f1"},
        {"--check and --solve", "--check-and---solve"},
        {"snake_case 1–4", "snake_case-14"},
    };
    for (const auto& [heading, anchor] : cases)
        EXPECT_EQ(ManualWindow::headingAnchor(QString::fromUtf8(heading)), QString::fromUtf8(anchor)) << heading;
}

}  // namespace
}  // namespace kiemurala::widgets
