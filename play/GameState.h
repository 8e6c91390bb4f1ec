#pragma once

#include <cstdint>
#include <string>

namespace kiemurala {

// The game's state as the main window holds it. A new window starts with every
// field zero, false or empty; FormCreate then sets the starting values.
struct GameState {
    std::int32_t VoittoPituus = 0;  // win length
    bool VoiKaantya = false;        // the heading may still change before the next tick
    bool Aanet = false;             // sound cues on
    std::string Suunta;             // the worm's heading
    std::string AmpumisSuunta;      // direction of the latest shot, or empty
    std::int32_t Pituus = 0;        // the worm's length
    std::int32_t Kasvu = 0;         // segments still to grow, one per tick
};

}  // namespace kiemurala
