#include <gtest/gtest.h>

#include "media/AssetFolder.h"
#include "support/ProgramFolders.h"

namespace kiemurala {
namespace {

// Where the assets are found for a program lying in a build tree, in an
// installation prefix (bin/, or games/ as a distribution lays out its games),
// or anywhere else, with and without the variable.
TEST(AssetLocation, IsDecidedFromTheVariableThenFromWhereTheProgramLies) {
    testing::ProgramTree tree;
    ASSERT_TRUE(tree.lay(
        {
            // A build tree: the program with an assets/ folder beside it.
            QStringLiteral("/build/app/assets"),
            // An installation: bin/ with share/kiemurala beside it.
            QStringLiteral("/prefix/bin"),
            QStringLiteral("/prefix/share/kiemurala"),
            // A distribution's games: games/ with share/games/kiemurala beside it.
            QStringLiteral("/usr/games"),
            QStringLiteral("/usr/share/games/kiemurala"),
        },
        QStringLiteral("/odd/bin/assets")));
    const QString base = tree.base();
    testing::expectFolders(
        {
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
        },
        assetFolderFor);
}

}  // namespace
}  // namespace kiemurala
