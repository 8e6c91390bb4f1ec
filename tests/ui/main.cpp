#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace {

// Each test starts with a home of its own, as if it were a program of its own:
// a suite's tests run in one process, and the records database or the player's
// fields that one test leaves are never the next one's.
class HomeForEachTest : public ::testing::EmptyTestEventListener {
public:
    explicit HomeForEachTest(QByteArray processHome) : processHome_(std::move(processHome)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        home_ = std::make_unique<QTemporaryDir>();
        if (home_->isValid()) qputenv("HOME", QFile::encodeName(home_->path()));
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        qputenv("HOME", processHome_);
        home_.reset();
    }

private:
    QByteArray processHome_;
    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // The window needs no screen: run offscreen unless told otherwise, also
    // when the test runner only lists the tests.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("KIEMURALA_ASSETS")) qputenv("KIEMURALA_ASSETS", KIEMURALA_TEST_ASSETS);
#ifdef KIEMURALA_TEST_DOCS
    // The manual that F1 shows, as the source tree has it.
    if (!qEnvironmentVariableIsSet("KIEMURALA_MANUAL")) qputenv("KIEMURALA_MANUAL", KIEMURALA_TEST_DOCS);
#endif
    // Saved fields go to a throw-away folder of this process alone (test runs go
    // on side by side), and the file dialogs are Qt's own widgets, which the tests
    // can answer.
    QTemporaryDir home;
    if (home.isValid()) qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#ifdef KIEMURALA_TEST_ZOOM
    // The window at a whole scale, as `kiemurala --zoom N` starts it.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(KIEMURALA_TEST_ZOOM));
#endif

    QApplication app(argc, argv);
    // Closing a window ends a game in the tests, not the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomeForEachTest(qgetenv("HOME")));
    return RUN_ALL_TESTS();
}
