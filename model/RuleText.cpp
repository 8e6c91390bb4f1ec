/*
 * Fills a text's numbered places in one pass from left to right, so a %1 that arrives inside an
 * argument is copied as it stands and not filled again.
 */
#include "model/RuleText.h"

namespace kiemurala {

std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size() + 16 * arguments.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t number = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (number < arguments.size()) {
                text += *(arguments.begin() + number);
                // Steps over the digit; the loop's own increment steps over the %.
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace kiemurala
