#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "solve/Generator.h"

namespace kiemurala {

// Makes one new field at a time on a thread of its own, so that whoever asks
// (the window) never waits for it. The thread sees only the seed and the
// grade and hands back a value; it touches nothing of the game.
class GenerationJob {
public:
    // Called on the job's thread once the result can be taken.
    using Done = std::function<void()>;

    GenerationJob() = default;
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;
    // Asks the work under way to stop and waits for it.
    ~GenerationJob();

    // Starts making the field of `seed` and `grade`; false, and nothing
    // started, while a field is being made or its result has not been taken.
    bool start(std::uint64_t seed, Grade grade, Done done = {});
    // A field is being made, or made and not yet taken.
    bool busy() const;
    // The result once made, once; nothing before.
    std::optional<GenerateResult> take();

private:
    mutable std::mutex mutex_;
    bool running_ = false;
    std::optional<GenerateResult> result_;
    // Last, so that it is stopped and joined before the rest goes.
    std::jthread thread_;
};

}  // namespace kiemurala
