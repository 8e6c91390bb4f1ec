#pragma once

#include <stdexcept>
#include <string>

namespace kiemurala {

// A failure inside a handler (a sprite file that cannot be read and the like).
// It stops the handler and everything that called it within the same event;
// the event's entry point shows the message in the error box.
class HandlerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box's text: the message with a full stop added when it lacks one.
std::string errorBoxText(const std::string& message);

}  // namespace kiemurala
