#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "play/GamePort.h"

namespace kiemurala::assets {

inline constexpr int CueSampleRate = 22050;

// The WAV file that holds each cue.
std::string_view cueFileName(Cue cue);

// The cue's samples, 16-bit mono at CueSampleRate. Only IEEE basic arithmetic
// is used (no library sine or exponential), so every machine makes the same bytes.
//   Eat:   0.13 s, a bright blip gliding up an octave from 880 Hz.
//   Death: 0.7 s, a buzzy tone with a slow vibrato falling two octaves from C5.
//   Shot:  0.2 s, a burst of noise over a square-ish tone diving three octaves.
std::vector<std::int16_t> synthesizeCue(Cue cue);

// A RIFF/WAVE file: a PCM "fmt " chunk for 16-bit mono and one "data" chunk.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Deterministic stand-ins for the library functions, exposed for their tests.
double sineOfTurns(double turns);    // sin(2 pi turns)
double powerOfTwo(double exponent);  // 2^exponent

}  // namespace kiemurala::assets
