#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The chooser's pictures of field files, made off the window's thread: a
// picture job names a file as the folder listing saw it; the worker reads the
// file into a game of its own, checks it and paints a scaled-down picture on
// an image of its own, and hands the whole summary back as a value.
namespace fieldPictures {

struct Job {
    QString path;
    // With the path, what the cache knows a picture by: a changed file is made again.
    std::int64_t size = 0;
    std::int64_t modified = 0;  // ms since the epoch
    QSize pictureSize;
    QColor background;
    QColor highlight;
    QColor shadow;

    bool sameFile(const Job& other) const {
        return path == other.path && size == other.size && modified == other.modified &&
               pictureSize == other.pictureSize;
    }
};

struct Summary {
    Job job;
    // Empty when the file loads; else the load's own message.
    QString error;
    QImage picture;
    std::int32_t winLength = 0;
    std::uint32_t interval = 0;
    // The check's one-line verdict, and whether it says the field can be won.
    QString verdict;
    bool canBeWon = false;
    // The key its records are kept under, as the window's key for the field loaded after a new game.
    std::string recordKey;
    // The file's bytes as a save would write them (what a demonstration plays).
    std::string fieldBytes;

    bool readable() const { return error.isEmpty(); }
};

// Reads, checks and paints one file. Touches nothing but its own copies.
Summary make(const Job& job);

// Makes summaries one after another on a thread of its own, in the order
// asked. Results are taken with take() from any one thread.
class Runner {
public:
    using Maker = std::function<Summary(const Job&)>;

    explicit Runner(Maker maker = make);
    // Drops the jobs not started and waits for the one under way.
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void add(std::vector<Job> jobs);
    // Forgets the jobs not started yet.
    void dropWaiting();
    std::vector<Summary> take();
    // Jobs waiting or under way.
    std::size_t pending();

private:
    void run();

    const Maker maker_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Job> jobs_;
    std::vector<Summary> done_;
    std::size_t underWay_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace fieldPictures
