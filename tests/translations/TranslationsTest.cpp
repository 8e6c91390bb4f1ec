// The English translation is whole: every Finnish text in the sources has a
// finished English translation, with the same %1 ... %9 places, and the rules'
// texts built from patterns are recognized and translated whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <utility>

#include "editor/FieldCheck.h"
#include "model/RuleText.h"
#include "play/Messages.h"
#include "solve/Solver.h"
#include "ui/Translation.h"

namespace {

using Key = std::pair<QString, QString>;  // context, Finnish text

// One message's translation. `finished` is true when the translation element has no type
// attribute; lupdate writes type="unfinished" on a text still to be translated.
struct Entry {
    QString translation;
    bool finished = false;
};

// The messages of a .ts file by context and source text.
std::map<Key, Entry> readTs(const QString& path) {
    std::map<Key, Entry> entries;
    QFile file(path);
    // A file that does not open gives an empty map and no test failure at this point.
    if (!file.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&file);
    // Both carry over from one element to the next: a .ts file gives a context's name before its
    // messages, and a message's source before its translation. When a translation is reached, they
    // therefore hold its key.
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            // <byte value="xd"/> stands for a carriage return.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == u"translation") {
            // The attribute has to be read before the text, because readElementText moves the
            // reader on to the closing tag.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Entry entry;
            entry.finished = type.isEmpty();
            // Child elements are allowed here as for the source; by default readElementText raises
            // an error when it meets one.
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A key that comes twice keeps its last entry.
            entries[{context, source}] = entry;
        }
    }
    // The loop also ends on malformed XML, so the error is checked here; entries read before it
    // are still returned.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// Gives a set, so order and repetition do not count: "%2 / %1 / %2" and "%1, %2" both give {%1,
// %2}. A translation may thus move its places around.
QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression number(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) found.insert(match.captured());
    return found;
}

// Runs a tool and returns its standard output and error merged, so that a failing test can print
// both. The wait is limited to 120000 ms, two minutes, and a crash is reported as exit code -1.
QString run(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// Holds the committed translations and a fresh extraction from the sources. Both are made once for
// the suite, so lupdate runs a single time, and the tests must leave the maps unchanged.
class TranslationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        committed_ = new std::map<Key, Entry>(readTs(QStringLiteral(KIEMURALA_TS_FILE)));
        // The texts as lupdate reads them from the sources today, into a .ts of its own.
        fresh_ = new std::map<Key, Entry>;
        // The folder is deleted when set-up returns, so the fresh file has to be read into memory
        // before that.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ts = dir.filePath(QStringLiteral("fresh_en.ts"));
        QFile options(QStringLiteral(KIEMURALA_LUPDATE_OPTIONS));
        ASSERT_TRUE(options.open(QIODevice::ReadOnly | QIODevice::Text));
        // One argument to a line, so an option containing spaces stays whole; empty lines are
        // dropped.
        QStringList arguments = QString::fromUtf8(options.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The @ makes lupdate take its list of source files from the named file.
        arguments << QStringLiteral("@" KIEMURALA_TRANSLATED_SOURCES) << QStringLiteral("-ts") << ts;
        int code = 0;
        const QString output = run(QStringLiteral(KIEMURALA_LUPDATE), arguments, &code);
        ASSERT_EQ(code, 0) << output.toStdString();
        *fresh_ = readTs(ts);
    }
    static void TearDownTestSuite() {
        delete committed_;
        delete fresh_;
        committed_ = fresh_ = nullptr;
    }
    static std::map<Key, Entry>* committed_;
    static std::map<Key, Entry>* fresh_;
};

std::map<Key, Entry>* TranslationsTest::committed_ = nullptr;
std::map<Key, Entry>* TranslationsTest::fresh_ = nullptr;

TEST_F(TranslationsTest, EveryTextInTheSourcesHasAFinishedEnglishTranslation) {
    // The sources hold the texts of every room; far more than a handful.
    ASSERT_GT(fresh_->size(), 150u);
    for (const auto& [key, unused] : *fresh_) {
        // The context is part of the key: the same Finnish text in two contexts needs two entries.
        const auto committed = committed_->find(key);
        ASSERT_NE(committed, committed_->end())
            << "no translation in translations/kiemurala_en.ts for [" << key.first.toStdString() << "] \""
            << key.second.toStdString() << "\": run `make translations` and translate it";
        EXPECT_TRUE(committed->second.finished) << key.second.toStdString();
        // An entry can be marked finished and still hold nothing but spaces.
        EXPECT_FALSE(committed->second.translation.trimmed().isEmpty()) << key.second.toStdString();
    }
}

TEST_F(TranslationsTest, TranslationsKeepTheNumberedPlacesAndAnAccessKeyWhereTheFinnishHasOne) {
    // Goes through the committed file, so entries that the sources no longer use are checked as
    // well.
    for (const auto& [key, entry] : *committed_) {
        EXPECT_EQ(placeholders(entry.translation), placeholders(key.second)) << key.second.toStdString();
        // An access key is an & followed by something other than a space or another &: "&Valmis!"
        // has one, "A & B" has none. The letter itself may differ between the languages.
        const bool finnishKey = key.second.contains(QRegularExpression(QStringLiteral("&[^&\\s]")));
        const bool englishKey = entry.translation.contains(QRegularExpression(QStringLiteral("&[^&\\s]")));
        EXPECT_EQ(englishKey, finnishKey) << key.second.toStdString();
    }
}

TEST_F(TranslationsTest, LreleaseFindsNothingUntranslated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int code = 0;
    const QString output =
        run(QStringLiteral(KIEMURALA_LRELEASE),
            {QStringLiteral(KIEMURALA_TS_FILE), QStringLiteral("-qm"), dir.filePath(QStringLiteral("en.qm"))}, &code);
    EXPECT_EQ(code, 0) << output.toStdString();
    // The leading space matters: "10 unfinished" contains "0 unfinished" but not " 0 unfinished".
    // The output is checked as well as the exit code, since lrelease can succeed with texts left
    // unfinished.
    EXPECT_TRUE(output.contains(QStringLiteral(" 0 unfinished"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("untranslated"))) << output.toStdString();
}

TEST_F(TranslationsTest, TheWindowKnowsEveryPatternTheRulesBuildTextsFrom) {
    QSet<QString> marked;
    for (const auto& [key, unused] : *fresh_)
        if (key.first == QLatin1String(kiemurala::RuleTextContext.data()) && !placeholders(key.second).isEmpty())
            marked.insert(key.second);
    const QStringList& known = translation::rulePatterns();
    // Compared as sets, so this fails both for a pattern in the sources that the window does not
    // know and for a known one that the sources no longer have.
    EXPECT_EQ(QSet<QString>(known.begin(), known.end()), marked);
}

// --- The rules' texts shown in each language ---------------------------------

class RuleTextTest : public ::testing::Test {
protected:
    // The language is set for the whole application, so it is put back for the next test, which
    // may expect to begin in Finnish.
    void TearDown() override { translation::useFinnish(); }
};

TEST_F(RuleTextTest, AFilledPatternIsRecognizedAndTranslatedWhole) {
    ASSERT_TRUE(translation::useEnglish());
    for (const QString& pattern : translation::rulePatterns()) {
        // Two numbers of different lengths show up swapped places. The third value is itself a
        // Finnish text, expected to come out as "Unsolved.".
        const std::string finnish = kiemurala::fillText(pattern.toStdString(), {"12", "345", "Ratkaisematta."});
        const QString english = translation::ruleText(finnish);
        const QByteArray source = pattern.toUtf8();
        QString wanted = QCoreApplication::translate("Rules", source.constData());
        // translate returns its source text when it finds no translation, so an equal result would
        // mean the pattern is untranslated.
        ASSERT_NE(wanted, pattern) << source.constData();
        // Replacing one place after another works because no inserted value contains a % that a
        // later step could match.
        wanted.replace(QStringLiteral("%1"), QStringLiteral("12"))
            .replace(QStringLiteral("%2"), QStringLiteral("345"))
            .replace(QStringLiteral("%3"), QStringLiteral("Unsolved."));
        EXPECT_EQ(english, wanted) << finnish;
    }
}

TEST_F(RuleTextTest, RulesTextsInEnglishAndInFinnish) {
    const struct {
        std::string finnish;
        const char* english;
    } cases[] = {
        {std::string(kiemurala::Text::DeathBorder), "DEATH: You hit the edge of the field"},
        {std::string(kiemurala::Text::Win), "Great! You won!"},
        {"Kentällä ei ole matoa.", "The field has no worm."},
        {"Madon nopeus on 0 ms: mato ei liiku lainkaan.", "The worm's speed is 0 ms: the worm does not move at all."},
        {"Omenoita, joihin mato ei pääse: 4", "Apples the worm cannot reach: 4"},
        // A finding inside a solver's answer is translated too.
        {"Kenttätarkistus: Kentällä ei ole matoa.", "Field check: The field has no worm."},
        // What the rules do not know stays as it is: a platform's message.
        {"Cannot open file /tmp/x.kmu", "Cannot open file /tmp/x.kmu"},
    };
    for (const auto& c : cases) {
        // Finnish: byte for byte what the rules made.
        EXPECT_EQ(translation::ruleText(c.finnish).toStdString(), c.finnish);
    }
    // Switched only after the Finnish pass above, since the same calls give English from here on.
    ASSERT_TRUE(translation::useEnglish());
    for (const auto& c : cases) EXPECT_EQ(translation::ruleText(c.finnish), QString::fromUtf8(c.english));
}

TEST_F(RuleTextTest, TheFieldChecksOwnFindingsOfAnEmptyFieldShowInEnglish) {
    kiemurala::Field field;
    // An empty field with an interval of "0" breaks two rules at once. The missing worm is
    // expected as the first finding and the zero speed as the second.
    const kiemurala::FieldCheckResult result = kiemurala::checkField(field, "oikealle", "19", "0");
    // Fatal, because the findings are indexed below.
    ASSERT_GE(result.findings.size(), 2u);
    ASSERT_TRUE(translation::useEnglish());
    EXPECT_EQ(translation::ruleText(kiemurala::verdictText(result)), QStringLiteral("The field cannot be won."));
    EXPECT_EQ(translation::ruleText(result.findings[0].text), QStringLiteral("The field has no worm."));
    EXPECT_EQ(translation::ruleText(result.findings[1].text),
              QStringLiteral("The worm's speed is 0 ms: the worm does not move at all."));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt's translators are installed on the application object, so it has to exist before the
    // tests run; hence a main of our own.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
