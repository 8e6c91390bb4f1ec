#pragma once

#include <string_view>

// The game's own texts.
namespace kiemurala::Text {
inline constexpr std::string_view Caption = "Kiemurala";
inline constexpr std::string_view DeathBorder = "KUOLEMA: Osuit pelialueen reunaan";
inline constexpr std::string_view DeathOwnTail = "KUOLEMA: Osuit omaan häntääsi";
inline constexpr std::string_view DeathBlock = "KUOLEMA: Osuit tiileen";
inline constexpr std::string_view DeathMan = "KUOLEMA: Osuit ukkoon";
inline constexpr std::string_view DeathBrick = "KUOLEMA: Osuit rikkoutuvaan tiileen";
inline constexpr std::string_view Win = "Hienoa! Voitit!";
// Two lines joined by one carriage return.
inline constexpr std::string_view NewGameQuestion =
    "Valitse Retry, jos haluat avata jonkin tallennetun kentän.\r"
    "Valitse Cancel, jos haluat poistua ohjelmasta.";
}  // namespace kiemurala::Text
