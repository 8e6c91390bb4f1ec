/*
 * Holds the fixed Finnish texts the game shows. movementTick passes the Death texts to Kuolema,
 * through collide for everything but the border, and a lost game's record keeps its death message
 * as the outcome, so rewording one makes new records differ from the old.
 */
#pragma once

#include <string_view>

#include "model/RuleText.h"

// The game's own texts.
namespace kiemurala::Text {
// Unlike the sentences below, the caption is a plain literal without KIEMURALA_TEXT.
inline constexpr std::string_view Caption = "Kiemurala";
inline constexpr std::string_view DeathBorder = KIEMURALA_TEXT("Rules", "KUOLEMA: Osuit pelialueen reunaan");
inline constexpr std::string_view DeathOwnTail = KIEMURALA_TEXT("Rules", "KUOLEMA: Osuit omaan häntääsi");
inline constexpr std::string_view DeathBlock = KIEMURALA_TEXT("Rules", "KUOLEMA: Osuit tiileen");
inline constexpr std::string_view DeathMan = KIEMURALA_TEXT("Rules", "KUOLEMA: Osuit ukkoon");
inline constexpr std::string_view DeathBrick = KIEMURALA_TEXT("Rules", "KUOLEMA: Osuit rikkoutuvaan tiileen");
inline constexpr std::string_view Win = KIEMURALA_TEXT("Rules", "Hienoa! Voitit!");
// Two lines joined by one carriage return.
inline constexpr std::string_view NewGameQuestion =
    KIEMURALA_TEXT("Rules",
                   "Valitse Retry, jos haluat avata jonkin tallennetun kentän.\r"
                   "Valitse Cancel, jos haluat poistua ohjelmasta.");
}  // namespace kiemurala::Text
