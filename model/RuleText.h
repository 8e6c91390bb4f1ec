#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The rules' texts are Finnish, the game's own language. Each text that a
// player may read is marked with KIEMURALA_TEXT, which changes nothing here:
// Qt's lupdate reads the mark (as QT_TRANSLATE_NOOP) and lists the text for
// translation, and the window or the command line shows it translated.
#define KIEMURALA_TEXT(context, text) text

namespace kiemurala {

// The one translation context of every text the rules make.
inline constexpr std::string_view RuleTextContext = "Rules";

// `pattern` with %1 ... %9 replaced by the arguments in order; a % not followed
// by the number of a given argument stays as it is. A text built with numbers
// is marked as its pattern, so that a translation keeps the numbers' places.
std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace kiemurala
