/*
 * Reads the committed sound files with a small WAVE parser and measures them: length, loudness,
 * pitch movement and noisiness. Most tests go through committedWave, which loads a cue and parses
 * it, and then hand the samples to the measuring functions. Levels are fractions of full scale, so
 * the limits do not depend on the 16-bit range. The remaining tests check the synthesis code
 * itself: its repeatability, the WAVE encoder and its own sine and power functions.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "tools/CueSounds.h"

namespace kiemurala {
namespace {

using testing::committedAssets;

struct Wave {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    // A default Wave gives 0 / 0, which is not a number, so the length limits in the tests fail on
    // it instead of passing.
    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Starts from the highest byte, so the bytes 44 AC 00 00 (hex) give 0xAC44, or 44100. The cast to
// unsigned keeps bytes of 0x80 and above from spreading their sign over the rest. The caller must
// make sure that size bytes, four at most, exist at that place.
std::uint32_t le(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// A RIFF/WAVE reader that walks the chunks; it accepts only 16-bit mono PCM.
std::optional<Wave> parseWave(const QByteArray& bytes, std::string& why) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        why = "not RIFF/WAVE";
        return std::nullopt;
    }
    // The RIFF size leaves out its own eight leading bytes, the tag and the size itself: a file of
    // 56 bytes states 48.
    if (le(bytes, 4, 4) != static_cast<std::uint32_t>(bytes.size() - 8)) {
        why = "RIFF size does not match the file";
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = le(bytes, at + 4, 4);
        const qsizetype body = at + 8;
        // Checked before any of the body is read, so the reads below stay within the file.
        if (body + size > bytes.size()) {
            why = "chunk " + id.toStdString() + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The length test comes first because the last field read ends at byte 16 of the body.
            if (size < 16 || le(bytes, body, 2) != 1 || le(bytes, body + 2, 2) != 1 || le(bytes, body + 14, 2) != 16) {
                why = "not 16-bit mono PCM";
                return std::nullopt;
            }
            wave.sampleRate = static_cast<int>(le(bytes, body + 4, 4));
            // With one channel of two bytes each frame takes 2 bytes, so 44100 Hz must state 88200
            // bytes per second.
            if (le(bytes, body + 8, 4) != static_cast<std::uint32_t>(wave.sampleRate) * 2 ||
                le(bytes, body + 12, 2) != 2) {
                why = "byte rate or block alignment wrong";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || size % 2 != 0) {
                why = "data before fmt, or an odd data size";
                return std::nullopt;
            }
            // The cast back to a signed type turns 0xFFFF into -1.
            for (qsizetype i = 0; i < size; i += 2)
                wave.samples.push_back(static_cast<std::int16_t>(le(bytes, body + i, 2)));
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte that the
        // size does not count: 5 bytes of body move on by 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        why = "fmt or data chunk missing";
        return std::nullopt;
    }
    return wave;
}

// A file that cannot be parsed is recorded as a failure with the parser's reason, yet the caller
// carries on with an empty Wave. Callers that index or divide by the samples depend on the file
// being good.
Wave committedWave(Cue cue) {
    const QByteArray bytes =
        testing::readBytes(committedAssets() + QLatin1Char('/') + testing::fromUtf8(assets::cueFileName(cue)));
    std::string why;
    const std::optional<Wave> wave = parseWave(bytes, why);
    EXPECT_TRUE(wave) << assets::cueFileName(cue) << ": " << why;
    return wave.value_or(Wave{});
}

// The range is half open and its end is cut to the number of samples, so the default covers the
// whole sound. An empty range gives 0. The sample is widened to int before abs, so -32768 gives
// exactly 1.0.
double peak(const Wave& wave, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int most = 0;
    for (std::size_t i = from; i < std::min(to, wave.samples.size()); ++i)
        most = std::max(most, std::abs(wave.samples[i]));
    return most / 32768.0;
}

// Root mean square as a fraction of full scale: samples of 16384 and -16384 in turn give 0.5.
// There must be at least one sample.
double rms(const Wave& wave) {
    double sum = 0;
    for (std::int16_t sample : wave.samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(wave.samples.size())) / 32768.0;
}

// The RMS of the sample-to-sample change over the RMS of the samples.
double roughness(const Wave& wave) {
    double change = 0;
    for (std::size_t i = 1; i < wave.samples.size(); ++i) {
        const double step = static_cast<double>(wave.samples[i]) - wave.samples[i - 1];
        change += step * step;
    }
    // n samples have n - 1 steps between them, so at least two samples are needed. Dividing by the
    // RMS afterwards takes loudness out of the result.
    const double changeRms = std::sqrt(change / static_cast<double>(wave.samples.size() - 1)) / 32768.0;
    return changeRms / rms(wave);
}

// Sign changes per second between two sample positions: twice the pitch of a
// plain tone, far higher for noise. Samples at zero carry no sign.
double crossingsPerSecond(const Wave& wave, std::size_t from, std::size_t to) {
    int crossings = 0;
    int lastSign = 0;
    for (std::size_t i = from; i < to; ++i) {
        const int sign = (wave.samples[i] > 0) - (wave.samples[i] < 0);
        if (sign == 0) continue;
        // lastSign survives zeros, so 5, 0, -5 counts as one change and 5, 0, 5 as none.
        if (lastSign != 0 && sign != lastSign) ++crossings;
        lastSign = sign;
    }
    // For example, 100 crossings in 2205 samples at 22050 Hz make 1000 per second, a tone of 500
    // Hz. Unlike in peak, the end is not cut, so it must not exceed the number of samples, and it
    // must lie after from.
    return crossings * static_cast<double>(wave.sampleRate) / static_cast<double>(to - from);
}

const Cue AllCues[] = {Cue::Eat, Cue::Death, Cue::Shot};

TEST(SoundCues, EachFileIsShortAudible16BitMonoPcm) {
    for (Cue cue : AllCues) {
        SCOPED_TRACE(std::string(assets::cueFileName(cue)));
        const Wave wave = committedWave(cue);
        EXPECT_TRUE(wave.sampleRate == 22050 || wave.sampleRate == 44100) << wave.sampleRate;
        ASSERT_FALSE(wave.samples.empty());
        EXPECT_LT(wave.seconds(), 1.5);
        EXPECT_GT(wave.seconds(), 0.05);
        EXPECT_GT(peak(wave), 0.3);   // clearly audible
        EXPECT_LT(peak(wave), 0.95);  // and never clipped
        EXPECT_GT(rms(wave), 0.05);
        // Faded in and out: no click at either end.
        EXPECT_LT(peak(wave, 0, 1), 0.01);
        // Only the very last sample is in this range. The limit of 0.01 allows values up to 327 in
        // either direction.
        EXPECT_LT(peak(wave, wave.samples.size() - 1), 0.01);
    }
}

TEST(SoundCues, DyingIsLongAndTheOthersAreShort) {
    EXPECT_GE(committedWave(Cue::Death).seconds(), 0.6);
    EXPECT_LE(committedWave(Cue::Death).seconds(), 0.8);
    EXPECT_LE(committedWave(Cue::Eat).seconds(), 0.3);
    EXPECT_LE(committedWave(Cue::Shot).seconds(), 0.3);
}

TEST(SoundCues, EatingRisesAndDyingFalls) {
    const Wave eat = committedWave(Cue::Eat);
    // Comparing the outer thirds shows the direction of the pitch, which an average over the whole
    // cue would hide. The last third runs to the end and so takes the samples left over by the
    // division.
    const std::size_t eatThird = eat.samples.size() / 3;
    const double eatStart = crossingsPerSecond(eat, 0, eatThird);
    const double eatEnd = crossingsPerSecond(eat, 2 * eatThird, eat.samples.size());
    EXPECT_GT(eatEnd, 1.3 * eatStart) << eatStart << " -> " << eatEnd;

    const Wave death = committedWave(Cue::Death);
    const std::size_t deathThird = death.samples.size() / 3;
    const double deathStart = crossingsPerSecond(death, 0, deathThird);
    const double deathEnd = crossingsPerSecond(death, 2 * deathThird, death.samples.size());
    // Crossings go with pitch, so a ratio of 2 means that the average pitch drops by more than an
    // octave between the two thirds.
    EXPECT_GT(deathStart, 2.0 * deathEnd) << deathStart << " -> " << deathEnd;
    EXPECT_LT(deathEnd, 2 * 300.0);  // ends low, below 300 Hz
}

TEST(SoundCues, ShootingIsNoisierThanAnyTone) {
    // Noise changes a lot from one sample to the next, a tone smoothly: white noise scores
    // about 1.4 here, a sine of 1760 Hz about 0.5, and lower tones less.
    const double shot = roughness(committedWave(Cue::Shot));
    // For a sine the score is 2 sin(pi f / rate), so 1760 Hz at 22050 Hz gives 0.496. The limit
    // lies between that and the square root of 2 that independent samples give.
    EXPECT_GT(shot, 0.7);
    for (Cue tone : {Cue::Eat, Cue::Death})
        EXPECT_GT(shot, 2.0 * roughness(committedWave(tone))) << assets::cueFileName(tone);
}

TEST(SoundCues, TheThreeCuesDiffer) {
    const QByteArray eat = testing::readBytes(committedAssets() + QStringLiteral("/Omena.wav"));
    const QByteArray death = testing::readBytes(committedAssets() + QStringLiteral("/Kuolema.wav"));
    const QByteArray shot = testing::readBytes(committedAssets() + QStringLiteral("/Ampuminen.wav"));
    // Two empty reads would be equal, so missing files cannot slip through these comparisons.
    EXPECT_NE(eat, death);
    EXPECT_NE(eat, shot);
    EXPECT_NE(death, shot);
    EXPECT_NE(eat.size(), death.size());
    EXPECT_NE(eat.size(), shot.size());
    EXPECT_NE(death.size(), shot.size());
}

TEST(SoundCues, SynthesisIsRepeatable) {
    // Both calls run in one process, so random numbers that carried on from the first call to the
    // second would show up as a difference.
    for (Cue cue : AllCues) EXPECT_EQ(assets::synthesizeCue(cue), assets::synthesizeCue(cue));
}

TEST(SoundCues, EncodedWaveReadsBackAsWritten) {
    // Covers both ends of the 16-bit range, where a wrong sign or byte order shows. The file is 44
    // bytes of headers (12 for RIFF, 24 for fmt, 8 for the data chunk's head) plus 12 of samples.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const std::vector<std::uint8_t> bytes = assets::encodeWav(samples, 44100);
    EXPECT_EQ(bytes.size(), 44u + 2u * samples.size());
    std::string why;
    const std::optional<Wave> wave =
        parseWave(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), why);
    ASSERT_TRUE(wave) << why;
    EXPECT_EQ(wave->sampleRate, 44100);
    EXPECT_EQ(wave->samples, samples);
}

TEST(CueMaths, SineMatchesTheLibraryOverSeveralPeriods) {
    for (int i = -4000; i <= 4000; ++i) {
        // Runs from about -4.01 to 4.01 turns, so negative angles and the wrap at whole turns are
        // covered. The allowed error is far below one 16-bit step, about 0.00003.
        const double turns = i / 997.0;
        ASSERT_NEAR(assets::sineOfTurns(turns), std::sin(2.0 * std::numbers::pi * turns), 1e-7) << turns;
    }
}

TEST(CueMaths, PowerOfTwoMatchesTheLibrary) {
    for (int i = -3000; i <= 1000; ++i) {
        const double exponent = i / 97.0;
        const double expected = std::exp2(exponent);
        // The tolerance is relative because the results range from less than a billionth to over a
        // thousand. The whole exponents below must be exact.
        ASSERT_NEAR(assets::powerOfTwo(exponent), expected, expected * 1e-10) << exponent;
    }
    EXPECT_EQ(assets::powerOfTwo(0.0), 1.0);
    EXPECT_EQ(assets::powerOfTwo(5.0), 32.0);
    EXPECT_EQ(assets::powerOfTwo(-3.0), 0.125);
}

}  // namespace
}  // namespace kiemurala
