// The window in each language: English on an English desktop, and Finnish,
// byte for byte as it always was, everywhere else. The texts are set when the
// window is made, so each case makes its window after choosing the language.
#include "WindowTestSupport.h"
#include "play/Messages.h"
#include "records/FieldShortest.h"
#include "ui/ChooserFace.h"
#include "ui/DesignedControls.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsText.h"
#include "ui/Translation.h"

namespace kiemurala::widgets {
namespace {

// The expected texts are UTF-8 literals written out here, not fetched from the translation, so a
// changed translation makes a test fail. Read them with QString::fromUtf8, since several hold ä.
struct Language {
    const char* name;
    bool english;
    // What the player reads.
    const char* readyButton;
    // Follows the letter after the ampersand in the button's text: "&Valmis!" gives V, "&Ready!"
    // gives R. Change the two together.
    Qt::Key readyKey;
    const char* clearButton;
    const char* loadButton;
    Qt::Key loadKey;
    const char* soundsBox;
    const char* winLengthHint;
    const char* deathCaption;
    const char* newGameText;
    const char* clearQuestion;
    const char* verdict;
    const char* finding;
};

const Language Languages[] = {
    {"Finnish", false, "&Valmis!", Qt::Key_V, "&Tyhjennä", "&Lataa...", Qt::Key_L, "Äänet",
     "Kuinka pitkä madon on oltava, että peli voitetaan (Huomaa, että madon aloituspituus on 3)",
     "KUOLEMA: Osuit pelialueen reunaan",
     "Valitse Retry, jos haluat avata jonkin tallennetun kentän.\nValitse Cancel, jos haluat poistua ohjelmasta.",
     "Oletko varma, että haluat poistaa KAIKKI objektit?", "KENTTÄÄ EI VOI VOITTAA",
     "Ei voi voittaa: Voittoon tarvitaan pituus 47, mutta mato voi kasvaa vain pituuteen 45."},
    {"English", true, "&Ready!", Qt::Key_R, "&Clear", "&Load...", Qt::Key_L, "Sounds",
     "How long the worm must be to win the game (Note that the worm starts 3 long)",
     "DEATH: You hit the edge of the field", "Choose Retry to open a saved field.\nChoose Cancel to quit the program.",
     "Are you sure you want to remove ALL objects?", "THE FIELD CANNOT BE WON",
     "Cannot be won: Winning needs the length 47, but the worm can grow only to the length 45."},
};

class LanguageTest : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    // Opens the window itself, after the language is chosen. If English cannot be set, the
    // assertion leaves SetUp before a window is made; the test body is then skipped, but TearDown
    // still runs.
    void SetUp() override {
        if (GetParam().english) {
            ASSERT_TRUE(translation::useEnglish());
        }
        openWindow();
    }
    // The language is not part of the window and would outlast it, so Finnish is put back for the
    // tests that follow. The Finnish case relies on this, as SetUp chooses nothing for it. The
    // window goes first, so it never lives through the switch.
    void TearDown() override {
        form.reset();
        translation::useFinnish();
    }
};

TEST_P(LanguageTest, ControlsTheirAccessKeysAndToolTips) {
    const Language& language = GetParam();
    EXPECT_EQ(form->Button1->text(), QString::fromUtf8(language.readyButton));
    EXPECT_EQ(form->Button2->text(), QString::fromUtf8(language.clearButton));
    EXPECT_EQ(form->Button4->text(), QString::fromUtf8(language.loadButton));
    EXPECT_EQ(form->CheckBox1->text(), QString::fromUtf8(language.soundsBox));
    EXPECT_EQ(form->Label1->toolTip(), QString::fromUtf8(language.winLengthHint));
    EXPECT_EQ(form->SpinEdit1->toolTip(), QString::fromUtf8(language.winLengthHint));
    EXPECT_EQ(DesignedControls::accessKeyOf(form->Button1), language.readyKey);
    // Checks the opposite direction: from the key back to the button.
    EXPECT_EQ(form->designedButtonFor(language.readyKey), form->Button1);
    EXPECT_EQ(form->designedButtonFor(language.loadKey), form->Button4);
    // No two controls of the window share an access key.
    QList<int> keys;
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(form->Button1), static_cast<QAbstractButton*>(form->Button2),
          static_cast<QAbstractButton*>(form->Button3), static_cast<QAbstractButton*>(form->Button4)}) {
        const int key = DesignedControls::accessKeyOf(button);
        // 0 stands for a button without an access key. The duplicate check alone would miss a
        // single such button.
        EXPECT_NE(key, 0) << button->text().toStdString();
        EXPECT_FALSE(keys.contains(key)) << button->text().toStdString();
        keys << key;
    }
    // The access key starts play, with Alt as on any desktop.
    press(language.readyKey, Qt::AltModifier);
    // Play mode hides the editor's controls.
    EXPECT_TRUE(waitUntil([&] { return form->Button1->isHidden(); }, 5000));
}

TEST_P(LanguageTest, DeathCaptionAndTheNewGameBox) {
    const Language& language = GetParam();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kiemurala"));
    ModalScript boxes(form.get());
    // The answer is queued before play starts. With win length 19 and a 1 ms interval the
    // unsteered worm soon hits the border, and the question opens without further input.
    boxes.then(answer::key(Qt::Key_Escape));
    startPlay(19, 1);
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 20000));
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_EQ(boxes.seen().size(), 1u);
    const BoxSeen& box = boxes.seen().front();
    EXPECT_EQ(box.windowCaption, QString::fromUtf8(language.deathCaption));
    EXPECT_EQ(box.text, QString::fromUtf8(language.newGameText));
    // The toolkit's own title and buttons, as ever.
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_EQ(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
}

TEST_P(LanguageTest, TheClearingQuestion) {
    const Language& language = GetParam();
    ModalScript boxes(form.get());
    boxes.then(answer::click(QMessageBox::No));
    form->Button2->click();
    ASSERT_TRUE(waitUntil([&] { return boxes.finished(); }, 5000));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen().front().text, QString::fromUtf8(language.clearQuestion));
    // Title and buttons are the same literals for both languages, so they are not in the table.
    EXPECT_EQ(boxes.seen().front().title, QStringLiteral("Confirm"));
    EXPECT_EQ(boxes.seen().front().buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_P(LanguageTest, AFindingOfTheFieldCheckOnThePanel) {
    const Language& language = GetParam();
    // The table's finding quotes this number: 47 is needed and 45 can be reached. Another value
    // here would need other texts there.
    form->SpinEdit1->setValue(47);
    FindingsPanel* panel = form->findingsPanel();
    // The verdict may arrive later than the new value, so the test waits for the text itself.
    // value(0) gives an empty string while the panel has no lines, so asking early does no harm.
    ASSERT_TRUE(waitUntil([&] { return panel->lines().value(0) == QString::fromUtf8(language.verdict); }, 5000))
        << panel->lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(panel->lines().value(1), QString::fromUtf8(language.finding));
}

// The shortest's lines count the ticks won in as English counts: one tick, two ticks.
TEST(ShortestLanguage, TheShortestsLinesInEnglishAndFinnish) {
    // Only kind and ticks matter to the lines below. The other two records are copies of this one,
    // each changed in what it needs.
    FieldShortest proven = unknownShortest("x");
    proven.kind = ShortestKind::Shortest;
    proven.ticks = 68;
    FieldShortest one = proven;
    one.ticks = 1;
    FieldShortest found = proven;
    found.kind = ShortestKind::Found;
    found.ticks = 162;
    struct Said {
        QString oneTick, longer, chooserProven, chooserFound;
    };
    // Makes the same four calls in whichever language is set, so the two results can differ only
    // through the translation. The strings are returned by value and keep their English after the
    // switch.
    auto said = [&] {
        // A win in 1 tick equals the proven shortest of 1 and gets the "no win is shorter"
        // wording; 74 against 68 gets the line that names the shortest.
        return Said{recordsText::shortestLine(1, &one, false), recordsText::shortestLine(74, &proven, false),
                    ChooserFace::shortestLine(&proven, false, true), ChooserFace::shortestLine(&found, true, false)};
    };
    ASSERT_TRUE(translation::useEnglish());
    const Said english = said();
    // Finnish is back before the first comparison, because this test has no fixture to restore it.
    translation::useFinnish();
    const Said finnish = said();
    EXPECT_EQ(english.oneTick, QStringLiteral("You won in 1 tick: no win is shorter!"));
    EXPECT_EQ(english.longer, QStringLiteral("You won in 74 ticks; the shortest possible is 68."));
    EXPECT_EQ(english.chooserProven, QString::fromUtf8("★ Shortest possible: 68 ticks"));
    EXPECT_EQ(english.chooserFound, QStringLiteral("Shortest found: 162 ticks"));
    // Finnish uses the same form, "tikissä", after 1 and after 74; only English needs a separate
    // singular.
    EXPECT_EQ(finnish.oneTick, QString::fromUtf8("Voitit 1 tikissä: lyhyemmin ei voi voittaa!"));
    EXPECT_EQ(finnish.longer, QString::fromUtf8("Voitit 74 tikissä; lyhin mahdollinen on 68."));
    EXPECT_EQ(finnish.chooserProven, QString::fromUtf8("★ Lyhin mahdollinen: 68 tikkiä"));
    EXPECT_EQ(finnish.chooserFound, QString::fromUtf8("Lyhin löydetty: 162 tikkiä"));
}

// With the prefix left empty the names begin with the suite itself, as in
// LanguageTest.TheClearingQuestion/Finnish.
INSTANTIATE_TEST_SUITE_P(, LanguageTest, ::testing::ValuesIn(Languages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiemurala::widgets
