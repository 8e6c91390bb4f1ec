#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "records/FieldShortest.h"
#include "solve/BackgroundSolver.h"
#include "solve/Solver.h"

class QTimer;

// The shortest win of each field, as far as it is known: for the library's
// fields what their proven routes say (lyhimmat.txt beside them), for any
// other field what the solver answered, kept beside the records by the
// field's key and read back, never searched for twice. A field wanted that
// has no answer yet is solved in the background, one at a time, on a thread
// of its own that yields to every other (the search gets its own copy and
// hands back a value); a search is stopped when play starts and begins again
// after it, and stopped when the window closes.
//
// An answer that is not final (a route found but not proven shortest, or
// none found within the budget) is searched for again only under a larger
// budget than the one it came from: an answer of the editor's short search
// once, at the background's budget; an answer of the background's own
// budget never, until a later game allows more.
class ShortestFace : public QObject {
    Q_OBJECT
public:
    // How often an answer is looked for while a search runs.
    static constexpr int PollMs = 20;
    // The background's time limit: see the note in the source.
    static constexpr std::chrono::milliseconds TimeLimit{30000};

    struct Hooks {
        // Asks what is kept of these fields; each answer comes back through kept().
        std::function<void(std::vector<std::string> keys)> lookUp;
        // Keeps an answer beside the records; what is then kept comes back through kept().
        std::function<void(kiemurala::FieldShortest answer)> keep;
        // What is known of this field's shortest has changed.
        std::function<void(const std::string& key)> changed;
    };

    // `libraryFile`: the library's shortest wins (lyhimmat.txt); empty for the sample folder's.
    ShortestFace(QObject* parent, Hooks hooks, kiemurala::SolveOptions options = backgroundOptions(),
                 QString libraryFile = {});
    // Stops the search under way; the runner waits for it a short while.
    ~ShortestFace() override;

    static kiemurala::SolveOptions backgroundOptions();

    // What is known of a field's shortest win; null while nothing is.
    const kiemurala::FieldShortest* known(const std::string& key) const;
    // Nothing final is known, and the field is being looked up or searched, or waits to be.
    bool seeking(const std::string& key) const;

    // The shortest of this field (its key, and its file as a save writes it)
    // is wanted: from the library, from what is kept, or else by a search.
    // `first`: before the fields already waiting, and before the search under
    // way, which starts again after it.
    void want(const std::string& key, std::string fieldBytes, bool first = false);
    // The editor's solver answered for this field under these options. It is
    // kept in mind, and kept in the database once the field is wanted.
    void heard(const std::string& key, const kiemurala::SolveResult& result, const kiemurala::SolveOptions& options);
    // What the records worker says is kept of a field.
    void kept(const kiemurala::FieldShortest& kept);

    // Searches run only in editor mode and once a game is over: play stops them.
    void setEditorMode(bool editor);
    void gameOver();

    // For tests: the runner, and the fields waiting or under way.
    const kiemurala::BackgroundSolver& runner() const { return *runner_; }
    std::size_t searchesLeft() const { return queue_.size() + (current_ ? 1 : 0); }
    bool idle() const { return searchesLeft() == 0 && asking_.empty(); }

private:
    struct Search {
        std::string key;
        std::string fieldBytes;
    };

    void loadLibrary() const;
    void absorb(const kiemurala::FieldShortest& answer);
    void askLater(const std::string& key);
    void askNow();
    void enqueue(const std::string& key, std::string fieldBytes, bool first);
    void next();
    void takeAnswer();
    bool worthSearching(const std::string& key) const;

    Hooks hooks_;
    const kiemurala::SolveOptions options_;
    const QString libraryFile_;
    std::unique_ptr<kiemurala::BackgroundSolver> runner_;
    QTimer* poll_ = nullptr;
    bool allowed_ = true;

    // The library's, read when first needed.
    mutable bool libraryRead_ = false;
    mutable std::unordered_map<std::string, kiemurala::FieldShortest> library_;
    // Kept or found in this run, by key; fields looked up and found with nothing are here as Unknown.
    std::unordered_map<std::string, kiemurala::FieldShortest> answers_;
    // The editor's answers, until their field is wanted.
    std::unordered_map<std::string, kiemurala::FieldShortest> heard_;
    // Looked up in the database, with what is needed to search them should nothing be kept.
    std::unordered_map<std::string, Search> asking_;
    std::unordered_set<std::string> firstAsked_;
    std::vector<std::string> toAsk_;
    std::deque<Search> queue_;
    std::optional<Search> current_;
    std::uint64_t ticket_ = 0;
};
