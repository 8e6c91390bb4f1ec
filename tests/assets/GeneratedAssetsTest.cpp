#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "AssetTestSupport.h"

namespace kiemurala {
namespace {

using testing::committedAssets;

QStringList assetFilesIn(const QString& folder) {
    QStringList files =
        QDir(folder).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    return files;
}

// The committed assets are make_assets' output: running it again must give the
// same files, byte for byte, so the recipe and the files never drift apart.
TEST(GeneratedAssets, MakeAssetsWritesExactlyTheCommittedFiles) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());

    QProcess tool;
    tool.start(QStringLiteral(KIEMURALA_MAKE_ASSETS), {output.path()});
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const QStringList made = assetFilesIn(output.path());
    EXPECT_EQ(made.size(), 12);  // nine sprites, three cues
    EXPECT_EQ(made, assetFilesIn(committedAssets()));
    EXPECT_TRUE(made.contains(QStringLiteral("Punainen10x10Pää.bmp")));

    for (const QString& name : made) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray fresh = testing::readBytes(output.filePath(name));
        const QByteArray committed = testing::readBytes(committedAssets() + QLatin1Char('/') + name);
        ASSERT_FALSE(fresh.isEmpty());
        EXPECT_EQ(fresh.size(), committed.size());
        EXPECT_TRUE(fresh == committed) << "regenerate assets/ with the regenerate_assets target";
    }
}

TEST(GeneratedAssets, MakeAssetsWantsAnOutputFolder) {
    QProcess tool;
    tool.start(QStringLiteral(KIEMURALA_MAKE_ASSETS), {});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_TRUE(tool.readAllStandardError().contains("usage"));
}

TEST(GeneratedAssets, MakeAssetsFailsWhenItCannotWrite) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // A plain file where the folder should be: nothing can be written under it.
    const QString blocker = scratch.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(testing::writeBytes(blocker, "x"));

    QProcess tool;
    tool.start(QStringLiteral(KIEMURALA_MAKE_ASSETS), {blocker + QStringLiteral("/assets")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
}

}  // namespace
}  // namespace kiemurala
