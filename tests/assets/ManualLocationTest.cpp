#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "media/ManualFiles.h"
#include "support/ProgramFolders.h"

namespace kiemurala {
namespace {

// Where the manual is found for a program lying in a build tree, in an
// installation prefix (bin/, or games/ as a distribution lays out its games),
// or anywhere else, with and without the variable.
TEST(ManualLocation, IsDecidedFromTheVariableThenFromWhereTheProgramLies) {
    testing::ProgramTree tree;
    ASSERT_TRUE(tree.lay(
        {QStringLiteral("/build/app/docs/manual"), QStringLiteral("/prefix/bin"), QStringLiteral("/usr/games")},
        QStringLiteral("/odd/bin/docs")));
    const QString base = tree.base();
    testing::expectFolders(
        {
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
        },
        manualFolderFor);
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
