/*
 * Closes a message with a full stop; an empty one becomes ".".
 */
#include "play/HandlerError.h"

namespace kiemurala {

std::string errorBoxText(const std::string& message) {
    if (!message.empty() && message.back() == '.') return message;
    return message + ".";
}

}  // namespace kiemurala
