#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "play/GamePort.h"

namespace kiemurala {

// A failure inside a handler (a sprite file that cannot be read and the like).
// It stops the handler and everything that called it within the same event;
// the event's entry point shows the message in the error box.
class HandlerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shown when memory runs out inside a handler; the game goes on.
inline constexpr std::string_view OutOfMemoryMessage = "Out of memory";

// Runs the work of one event's entry point: a failure inside it, or memory
// running out, ends the work and is shown in the error box, and the program
// goes on with the next event.
template <class Work>
void reportingFailures(GamePort& port, Work&& work) {
    try {
        work();
    } catch (const HandlerError& error) {
        port.showError(error.what());
    } catch (const std::bad_alloc&) {
        port.showError(std::string(OutOfMemoryMessage));
    }
}

// The error box's text: the message with a full stop added when it lacks one.
std::string errorBoxText(const std::string& message);

}  // namespace kiemurala
