#include <gtest/gtest.h>

#include <QCoreApplication>

// Images and files need no window system; a core application is enough and
// gives applicationDirPath() its meaning.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
