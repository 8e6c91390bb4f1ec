/*
 * Computes short sound cues sample by sample and packs samples into a WAV file in memory. Each
 * generator advances its oscillator once per sample, turns the phase into a wave, shapes it with
 * fades and decay, and rounds the result to 16 bits. Oscillator and noise state live inside one
 * call, so repeated calls give the same samples.
 */
#include "tools/CueSounds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/LittleEndian.h"

namespace kiemurala::assets {

// Folds any phase onto the first quarter wave: 0.7 becomes 0.2 with the sign flipped, 0.4 becomes
// 0.1, and -0.3 first wraps to 0.7.
double sineOfTurns(double turns) {
    double t = turns - std::floor(turns);  // one period, [0, 1)
    double sign = 1.0;
    if (t >= 0.5) {
        sign = -1.0;
        t -= 0.5;
    }
    if (t > 0.25) t = 0.5 - t;  // [0, 1/4]: a quarter wave is enough
    const double x = 6.283185307179586 * t;
    const double x2 = x * x;
    // Taylor series to x^13; on [0, pi/2] it is off by less than 1e-7.
    double sum = 1.0 / 6227020800.0;
    // Each step multiplies by x squared and adds the next lower coefficient; the x in the return
    // makes the powers odd.
    sum = -1.0 / 39916800.0 + x2 * sum;
    sum = 1.0 / 362880.0 + x2 * sum;
    sum = -1.0 / 5040.0 + x2 * sum;
    sum = 1.0 / 120.0 + x2 * sum;
    sum = -1.0 / 6.0 + x2 * sum;
    sum = 1.0 + x2 * sum;
    return sign * x * sum;
}

// Splits off the whole part, which ldexp applies exactly: -1.5 gives whole -2 and fraction 0.5, so
// 1.414 / 4 = 0.354.
double powerOfTwo(double exponent) {
    const double whole = std::floor(exponent);
    const double y = (exponent - whole) * 0.6931471805599453;  // [0, ln 2)
    // e^y by its Taylor series to y^12; off by less than 1e-11 here.
    double sum = 1.0;
    for (int k = 12; k >= 1; --k) sum = 1.0 + sum * y / k;
    return std::ldexp(sum, static_cast<int>(whole));
}

namespace {

constexpr double Rate = CueSampleRate;

int sampleCount(double seconds) {
    // Rounds to the nearest count, so 0.7 s gives 15435 even if the product lands just below it.
    return static_cast<int>(seconds * Rate + 0.5);
}

// Linear ramps at the ends keep the cue from clicking.
double fadeIn(double t, double length) {
    return t < length ? t / length : 1.0;
}
double fadeOut(double t, double duration, double length) {
    const double left = duration - t;
    return left < length ? std::max(left, 0.0) / length : 1.0;
}

// An oscillator whose frequency may change every sample.
class Oscillator {
public:
    // Advances one sample and returns the phase in turns.
    double step(double frequency) {
        // Adding up the phase keeps the wave continuous while the frequency changes; frequency
        // times t would jump. Dropping whole turns is harmless only because callers scale the
        // phase by whole numbers.
        phase_ += frequency / Rate;
        phase_ -= std::floor(phase_);
        return phase_;
    }

private:
    double phase_ = 0.0;
};

// xorshift32 with a fixed seed: the same noise every time.
class Noise {
public:
    // The state starts non-zero and these shifts never bring it to zero, where it would stick.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;  // [-1, 1)
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

std::int16_t toSample(double value) {
    // Clamping first keeps the cast in range; 1.0 gives 32767 and -1.0 gives -32767.
    const double clamped = std::clamp(value, -1.0, 1.0);
    return static_cast<std::int16_t>(std::floor(clamped * 32767.0 + 0.5));
}

std::vector<std::int16_t> eat() {
    constexpr double Duration = 0.13;
    std::vector<std::int16_t> out;
    Oscillator oscillator;
    for (int i = 0, n = sampleCount(Duration); i < n; ++i) {
        const double t = i / Rate;
        const double phase = oscillator.step(880.0 * powerOfTwo(t / Duration));
        // A touch of the octave above makes it brighter than a pure sine.
        const double wave = 0.75 * sineOfTurns(phase) + 0.25 * sineOfTurns(2.0 * phase);
        // The level halves every 60 ms, which still leaves about 0.22 at the end, so the last 15
        // ms fade to near silence.
        const double envelope = fadeIn(t, 0.004) * powerOfTwo(-t / 0.06) * fadeOut(t, Duration, 0.015);
        out.push_back(toSample(0.7 * wave * envelope));
    }
    return out;
}

std::vector<std::int16_t> death() {
    constexpr double Duration = 0.7;
    std::vector<std::int16_t> out;
    Oscillator oscillator;
    for (int i = 0, n = sampleCount(Duration); i < n; ++i) {
        const double t = i / Rate;
        // Swings the pitch by 2.5 percent either way, six times a second.
        const double vibrato = 1.0 + 0.025 * sineOfTurns(6.0 * t);
        const double phase = oscillator.step(523.25 * powerOfTwo(-2.0 * t / Duration) * vibrato);
        // The first five partials of a sawtooth: a buzzy, mournful tone.
        double wave = 0.0;
        for (int k = 1; k <= 5; ++k) wave += sineOfTurns(k * phase) / k;
        // The five partials peak at about 1.58, so this keeps the wave within [-1, 1].
        wave /= 1.9;
        const double envelope = fadeIn(t, 0.01) * (1.0 - 0.4 * t / Duration) * fadeOut(t, Duration, 0.2);
        out.push_back(toSample(0.65 * wave * envelope));
    }
    return out;
}

std::vector<std::int16_t> shot() {
    constexpr double Duration = 0.2;
    std::vector<std::int16_t> out;
    Oscillator oscillator;
    Noise noise;
    for (int i = 0, n = sampleCount(Duration); i < n; ++i) {
        const double t = i / Rate;
        // Falls from 1600 Hz towards 200 Hz.
        const double phase = oscillator.step(1600.0 * powerOfTwo(-3.0 * t / Duration));
        const double square = sineOfTurns(phase) + sineOfTurns(3.0 * phase) / 3.0 + sineOfTurns(5.0 * phase) / 5.0;
        // Noise halves every 35 ms and the tone every 60 ms, so the burst gives way to the tone.
        // The noise must advance once per sample to keep its sequence.
        const double mix = 0.5 * square * powerOfTwo(-t / 0.06) + 0.5 * noise.next() * powerOfTwo(-t / 0.035);
        const double envelope = fadeIn(t, 0.002) * fadeOut(t, Duration, 0.02);
        out.push_back(toSample(0.8 * mix * envelope));
    }
    return out;
}

}  // namespace

std::string_view cueFileName(Cue cue) {
    switch (cue) {
        case Cue::Eat:
            return "Omena.wav";
        case Cue::Death:
            return "Kuolema.wav";
        case Cue::Shot:
            return "Ampuminen.wav";
    }
    // Reached only by a value outside the three cues.
    return {};
}

std::vector<std::int16_t> synthesizeCue(Cue cue) {
    switch (cue) {
        case Cue::Eat:
            return eat();
        case Cue::Death:
            return death();
        case Cue::Shot:
            return shot();
    }
    return {};
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("a sample rate must be positive");
    constexpr std::uint16_t Channels = 1;
    constexpr std::uint16_t BitsPerSample = 16;
    constexpr std::uint16_t BlockAlign = Channels * BitsPerSample / 8;
    // Two bytes per sample, so the data size is even and the chunk needs no padding byte; no
    // samples gives a 44-byte file.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * BlockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    LittleEndian le(out);
    le.tag("RIFF");
    // 36 is "WAVE" (4), the "fmt " chunk (8 + 16) and the "data" header (8).
    le.u32(36 + dataSize);  // everything after this field
    le.tag("WAVE");
    le.tag("fmt ");
    le.u32(16);
    le.u16(1);  // PCM
    le.u16(Channels);
    le.u32(static_cast<std::uint32_t>(sampleRate));
    le.u32(static_cast<std::uint32_t>(sampleRate) * BlockAlign);  // bytes per second
    le.u16(BlockAlign);
    le.u16(BitsPerSample);
    le.tag("data");
    le.u32(dataSize);
    // The cast keeps the two's complement bits: -1 is written as 0xFFFF.
    for (std::int16_t sample : samples) le.u16(static_cast<std::uint16_t>(sample));
    return out;
}

}  // namespace kiemurala::assets
