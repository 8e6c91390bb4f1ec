#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace kiemurala::testing {

// A temporary tree for the tests of where a program finds a folder of its own
// (its assets, its manual): the folders a build tree or an installation lays
// out, and a file named like such a folder, which is no folder to read from.
class ProgramTree {
public:
    // Makes each folder, a path below the tree, and the file.
    ::testing::AssertionResult lay(const QStringList& folders, const QString& fileNamedLikeAFolder) {
        if (!root_.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
        for (const QString& folder : folders)
            if (!QDir().mkpath(base() + folder))
                return ::testing::AssertionFailure() << "cannot make " << folder.toStdString();
        QFile file(base() + fileNamedLikeAFolder);
        if (!QDir().mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return ::testing::AssertionFailure() << "cannot write " << fileNamedLikeAFolder.toStdString();
        return ::testing::AssertionSuccess();
    }
    QString base() const { return root_.path(); }

private:
    QTemporaryDir root_;
};

// Where a program lying in `programFolder` finds its folder, the variable that
// names one set to `variable` (empty: not set).
struct FolderCase {
    const char* what;
    QString variable;
    QString programFolder;
    QString expected;
};

inline void expectFolders(
    const std::vector<FolderCase>& cases,
    const std::function<QString(const QString& variable, const QString& programFolder)>& folderFor) {
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(folderFor(c.variable, c.programFolder), QDir::cleanPath(c.expected));
    }
}

}  // namespace kiemurala::testing
