#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "AssetTestSupport.h"
#include "media/ManualFiles.h"

namespace kiemurala {
namespace {

// Where the manual is found for a program lying in a build tree, in an
// installation prefix (bin/, or games/ as a distribution lays out its games),
// or anywhere else, with and without the variable.
TEST(ManualLocation, IsDecidedFromTheVariableThenFromWhereTheProgramLies) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/build/app/docs/manual")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/prefix/bin")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/usr/games")));
    // A file named docs is no folder to read from.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/odd/bin")));
    ASSERT_TRUE(testing::writeBytes(base + QStringLiteral("/odd/bin/docs"), "x"));

    struct Case {
        const char* what;
        QString variable;
        QString programFolder;
        QString expected;
    };
    const std::vector<Case> cases{
        {"build tree", {}, base + "/build/app", base + "/build/app/docs"},
        {"installed", {}, base + "/prefix/bin", base + "/prefix/share/help/C/kiemurala"},
        {"installed, the folder written untidily",
         {},
         base + "/prefix/./bin/",
         base + "/prefix/share/help/C/kiemurala"},
        {"installed as a game", {}, base + "/usr/games", base + "/usr/share/help/C/kiemurala"},
        {"a file named docs", {}, base + "/odd/bin", base + "/odd/share/help/C/kiemurala"},
        {"the variable first, in a build tree", base + "/mine", base + "/build/app", base + "/mine"},
        {"the variable first, installed", base + "/mine/", base + "/prefix/bin", base + "/mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manualFolderFor(c.variable, c.programFolder), QDir::cleanPath(c.expected));
    }
    EXPECT_EQ(manualFileIn(base + "/docs/", false), base + "/docs/manual/fi.md");
    EXPECT_EQ(manualFileIn(base + "/docs", true), base + "/docs/manual/en.md");
}

// The manual of the source tree, in both languages, and every picture it shows
// lies where its link says, as the install lays them out too.
TEST(ManualLocation, BothManualsAndTheirPicturesAreInTheSourceTree) {
    const QString docs = QStringLiteral(KIEMURALA_SOURCE_DIR "/docs");
    const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    for (bool english : {false, true}) {
        const QString path = manualFileIn(docs, english);
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        int pictures = 0;
        for (const auto& match : picture.globalMatch(text)) {
            const QString target = match.captured(1);
            EXPECT_TRUE(target.startsWith(QStringLiteral("../")) && !target.mid(3).contains(QLatin1Char('/')))
                << target.toStdString() << ": the install puts pictures right beside manual/";
            EXPECT_TRUE(QFile::exists(QDir(docs + QStringLiteral("/manual")).filePath(target))) << target.toStdString();
            ++pictures;
        }
        EXPECT_GE(pictures, 7);
    }
}

}  // namespace
}  // namespace kiemurala
