// The chooser's pictures: made on the runner's own thread from the file alone,
// handed back as values in the order asked, the same as made on this thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "ui/FieldPictures.h"

namespace {

using namespace fieldPictures;

// Describes one picture to make. The size and background are repeated or reused in the checks
// below, so change them together. A path with no file is allowed: QFileInfo then reports size 0.
Job jobFor(const QString& path) {
    Job job;
    job.path = path;
    job.size = QFileInfo(path).size();
    job.pictureSize = QSize(206, 119);
    job.background = QColor(240, 240, 240);
    job.highlight = QColor(255, 255, 255);
    job.shadow = QColor(160, 160, 160);
    return job;
}

std::vector<Job> libraryJobs() {
    std::vector<Job> jobs;
    const QDir fields(QStringLiteral(KIEMURALA_TEST_FIELDS));
    // Sorted by name, so the jobs come in the same order on every run.
    for (const QString& name : fields.entryList({QStringLiteral("*.kmu")}, QDir::Files, QDir::Name))
        jobs.push_back(jobFor(fields.filePath(name)));
    return jobs;
}

// Polls until at least count summaries have arrived or 60 seconds have passed. It may return fewer
// after the timeout, so callers check the size; it may also return more, since a batch is taken
// whole.
std::vector<Summary> takeAll(Runner& runner, std::size_t count) {
    std::vector<Summary> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (Summary& summary : runner.take()) all.push_back(std::move(summary));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return all;
}

TEST(FieldPictures, TheRunnerHandsBackWhatTheSameJobsMakeOnThisThreadInOrder) {
    const std::vector<Job> jobs = libraryJobs();
    // Keeps the test from passing on an empty or nearly empty folder.
    ASSERT_GE(jobs.size(), 10u);
    Runner runner;
    runner.add(jobs);
    const std::vector<Summary> made = takeAll(runner, jobs.size());
    ASSERT_EQ(made.size(), jobs.size());
    EXPECT_EQ(runner.pending(), 0u);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // The reference result, made synchronously on the test's own thread.
        const Summary here = make(jobs[i]);
        EXPECT_EQ(made[i].job.path, jobs[i].path);
        EXPECT_TRUE(made[i].readable()) << made[i].error.toStdString();
        EXPECT_EQ(made[i].picture, here.picture) << jobs[i].path.toStdString();
        EXPECT_EQ(made[i].recordKey, here.recordKey);
        EXPECT_EQ(made[i].verdict, here.verdict);
        EXPECT_EQ(made[i].winLength, here.winLength);
        EXPECT_EQ(made[i].picture.size(), QSize(206, 119));
        // Something of the field is drawn: not every pixel is the background.
        EXPECT_NE(made[i].picture, [&] {
            QImage blank(made[i].picture.size(), made[i].picture.format());
            blank.fill(jobs[i].background);
            return blank;
        }());
    }
}

TEST(FieldPictures, AFileThatCannotBeLoadedGivesTheLoadsMessageAndNoPicture) {
    QTemporaryDir folder;
    const QString bad = folder.filePath(QStringLiteral("rikki.kmu"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2640, '\n') + "kolme\r\n200\r\n");
    // Closing flushes the bytes to disk before make reads the file.
    file.close();
    const Summary summary = make(jobFor(bad));
    EXPECT_FALSE(summary.readable());
    EXPECT_TRUE(summary.picture.isNull());
    EXPECT_TRUE(summary.recordKey.empty());
    // The second way to fail: the file above opens but has unusable contents, whereas this one
    // does not exist.
    const Summary missing = make(jobFor(folder.filePath(QStringLiteral("ei-ole.kmu"))));
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Cannot open file"))) << missing.error.toStdString();
}

TEST(FieldPictures, JobsAreMadeOffTheAskingThreadAndDroppedOnesAreNeverMade) {
    const std::thread::id asking = std::this_thread::get_id();
    // Shared between the test and the runner's thread, hence atomic. They are declared before the
    // runner so that they outlive it, as its function refers to them.
    std::atomic<int> made{0};
    std::atomic<bool> offThread{true};
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    // Stands in for the real maker and holds the first job until release is set.
    Runner runner([&](const Job& job) {
        if (std::this_thread::get_id() == asking) offThread = false;
        started = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++made;
        Summary summary;
        summary.job = job;
        return summary;
    });
    runner.add(libraryJobs());
    // The first is under way; the rest wait and are dropped.
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must come before the release; otherwise the runner could start a second job and made would
    // exceed 1.
    runner.dropWaiting();
    release = true;
    const std::vector<Summary> done = takeAll(runner, 1);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(offThread);
}

TEST(FieldPictures, TheRunnerStopsWithJobsWaitingWithoutMakingThem) {
    std::atomic<int> made{0};
    auto runner = std::make_unique<Runner>([&](const Job& job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++made;
        Summary summary;
        summary.job = job;
        return summary;
    });
    // At 2 ms or more each, all 500 would take at least a second.
    runner->add(std::vector<Job>(500, libraryJobs().front()));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    runner.reset();  // waits only for the picture under way
    // About 5 jobs fit into the 10 ms pause. The limit of 100, at least 200 ms of work, leaves
    // room for a slow machine yet still shows that the queue was abandoned.
    EXPECT_LT(made.load(), 100);
}

}  // namespace
