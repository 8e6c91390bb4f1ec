#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "AssetTestSupport.h"
#include "media/AssetFolder.h"

namespace kiemurala {
namespace {

// Where the assets are found for a program lying in a build tree, in an
// installation prefix (bin/, or games/ as a distribution lays out its games),
// or anywhere else, with and without the variable.
TEST(AssetLocation, IsDecidedFromTheVariableThenFromWhereTheProgramLies) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    // A build tree: the program with an assets/ folder beside it.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/build/app/assets")));
    // An installation: bin/ with share/kiemurala beside it.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/prefix/bin")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/prefix/share/kiemurala")));
    // A distribution's games: games/ with share/games/kiemurala beside it.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/usr/games")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/usr/share/games/kiemurala")));
    // A file named assets is no folder to read from.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/odd/bin")));
    ASSERT_TRUE(testing::writeBytes(base + QStringLiteral("/odd/bin/assets"), "x"));

    struct Case {
        const char* what;
        QString variable;
        QString programFolder;
        QString expected;
    };
    const std::vector<Case> cases{
        {"build tree", {}, base + "/build/app", base + "/build/app/assets"},
        {"installed", {}, base + "/prefix/bin", base + "/prefix/share/kiemurala"},
        {"installed, the folder written untidily", {}, base + "/prefix/./bin/", base + "/prefix/share/kiemurala"},
        {"installed as a game", {}, base + "/usr/games", base + "/usr/share/games/kiemurala"},
        {"installed as a game, written untidily", {}, base + "/usr/games/./", base + "/usr/share/games/kiemurala"},
        {"a folder only named like games", {}, base + "/usr/mygames", base + "/usr/share/kiemurala"},
        {"a file named assets", {}, base + "/odd/bin", base + "/odd/share/kiemurala"},
        {"nothing there: still the installed place", {}, base + "/nowhere/bin", base + "/nowhere/share/kiemurala"},
        {"the variable first, in a build tree", base + "/mine", base + "/build/app", base + "/mine"},
        {"the variable first, installed", base + "/mine/", base + "/prefix/bin", base + "/mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(assetFolderFor(c.variable, c.programFolder), QDir::cleanPath(c.expected));
    }
}

}  // namespace
}  // namespace kiemurala
