#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

class QWidget;

// The game speaks Finnish, and English as a translation when the desktop's
// language is English (media/DesktopLanguage). The English texts are a Qt
// Linguist translation, translations/kiemurala_en.ts, built into the program.
namespace translation {

// Loads the built-in English translation and, when the application object
// exists, installs it there, so that every text from then on is English. The
// command line calls it before the application object exists, and again once
// it does. False when the translation cannot be loaded: the texts stay Finnish.
bool useEnglish();

// Takes the English translation out again: every text is Finnish.
void useFinnish();

// A text of the game in the player's language, also before the application
// object exists (the command line's help and messages). lupdate reads it as
// QCoreApplication::translate (-tr-function-alias translate+=translated).
QString translated(const char* context, const char* finnish);

// A text that the rules made (a death message, a finding of the field check, a
// solver's answer, why a file cannot be read) in the player's language. The
// rules mark their texts with KIEMURALA_TEXT (model/RuleText.h); a text built
// from a marked pattern is recognized by the pattern and translated as a whole,
// with its parts (numbers, quoted input, the rules' own texts) in the
// translation's places. A text of no known form is shown as it is.
QString ruleText(std::string_view finnish);

// The window's caption: `finnish` (the game's name or a death message) shown
// in the player's language. The window keeps the Finnish text too, as the
// records keep it whatever the language.
void setCaption(QWidget* window, const std::string& finnish);

// The caption set last by setCaption, in Finnish; the window's title when
// setCaption never set one.
std::string finnishCaption(const QWidget* window);

// Every pattern with %1 ... %9 that the rules build texts from.
const QStringList& rulePatterns();

}  // namespace translation
