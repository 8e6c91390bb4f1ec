#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "records/FieldShortest.h"
#include "records/GameRecord.h"

namespace kiemurala::testing {

// The keys of a test game of `ticks` ticks.
inline std::string routeOf(std::int64_t ticks) {
    return "0: 2\n" + std::to_string(ticks / 2) + ": 46\n";
}

inline GameRecord gameOn(std::string field, std::string outcome, std::int64_t ticks,
                         std::string started = "2026-12-17T12:00:00.000Z", std::int32_t intervalMs = 200) {
    GameRecord game;
    game.field = std::move(field);
    game.started = std::move(started);
    game.outcome = std::move(outcome);
    game.ticks = ticks;
    game.length = game.won() ? 19 : 5;
    game.winLength = 19;
    game.intervalMs = intervalMs;
    game.route = routeOf(ticks);
    return game;
}

// An answer of the solver as it is kept: `ticks` > 0 for a route, under a budget of `states` and `seconds`.
inline FieldShortest shortestOf(std::string field, ShortestKind kind, std::int64_t ticks = 0,
                                std::uint64_t states = 16'000'000, std::int64_t seconds = 30,
                                std::string solved = "2026-12-17T12:00:00.000Z") {
    FieldShortest answer;
    answer.field = std::move(field);
    answer.kind = kind;
    answer.ticks = ticks;
    answer.route = ticks > 0 ? routeOf(ticks) : std::string();
    answer.budget = {states, std::uint64_t{400} << 20, seconds * 1000};
    answer.solved = std::move(solved);
    return answer;
}

inline std::string fieldKey(int n) {
    std::string key = std::to_string(n);
    return std::string(64 - key.size(), 'a') + key;
}

// A connection of the test's own to a database file, as another program would have.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path) : name_(QStringLiteral("raw-%1").arg(++count())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        opened_ = db.open();
    }
    ~RawDatabase() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool opened() const { return opened_; }

    // Runs a statement; an empty string when it went through, else SQLite's words.
    std::string exec(const QString& statement) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (query.exec(statement)) return {};
        return query.lastError().text().toStdString();
    }
    // The first column of every row.
    QStringList column(const QString& statement) {
        QStringList values;
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(statement)) return {QStringLiteral("error: ") + query.lastError().text()};
        while (query.next()) values << query.value(0).toString();
        return values;
    }
    QString value(const QString& statement) { return column(statement).value(0); }
    long long number(const QString& statement) { return value(statement).toLongLong(); }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    QString name_;
    bool opened_ = false;
};

inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small tmpfs of its own, unmounted again at the end. Needs root.
class SmallDisk {
public:
    explicit SmallDisk(const char* size = "size=256k") {
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, size) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QString root() const { return folder_.path(); }

    bool remount(bool readOnly) {
        return ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                       MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

    // Fills the disk to the last byte.
    bool fill() {
        const int fd =
            ::open(QFile::encodeName(path(QStringLiteral("filler"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last few bytes too.
        while (::write(fd, block.data(), 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void empty() { QFile::remove(path(QStringLiteral("filler"))); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string error_;
};

// A folder nothing may be written into. Root may write into any folder, so as
// root it is a small tmpfs mounted read-only; else a temporary folder without
// its write bits, which get back at the end. `ready()` is false, with `error()`
// saying why, when neither could be made.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        if (::geteuid() == 0) {
            disk_ = std::make_unique<SmallDisk>("size=64k");
            if (!disk_->mounted()) {
                error_ = "cannot mount a tmpfs here: " + disk_->error();
                return;
            }
            if (!disk_->remount(true)) {
                error_ = "cannot make the tmpfs read-only: " + std::string(std::strerror(errno));
                return;
            }
            path_ = disk_->root();
        } else {
            if (::chmod(QFile::encodeName(plain_.path()).constData(), 0555) != 0) {
                error_ = std::strerror(errno);
                return;
            }
            path_ = plain_.path();
        }
    }
    ~ReadOnlyFolder() {
        if (!disk_) ::chmod(QFile::encodeName(plain_.path()).constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ready() const { return !path_.isEmpty(); }
    // Only a tmpfs that could not be mounted skips a test: the rest is a failure.
    bool unmountable() const { return disk_ && !disk_->mounted(); }
    const std::string& error() const { return error_; }
    QString path() const { return path_; }

private:
    QTemporaryDir plain_;
    std::unique_ptr<SmallDisk> disk_;
    QString path_;
    std::string error_;
};

}  // namespace kiemurala::testing
