/*
 * Generates a field from a seed, saves it, and only then prints its winning route, so a failed
 * write leaves `out` empty. The route's comment lines repeat the seed, grade and settings.
 */
#include "app/GenerateCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "media/FieldFiles.h"
#include "solve/Generator.h"
#include "solve/Solver.h"
#include "ui/Translation.h"

std::optional<std::uint64_t> readSeed(const QString& text) {
    // The largest 64-bit number has 20 digits, so longer texts are refused, even ones padded with
    // zeros.
    if (text.isEmpty() || text.size() > 20) return std::nullopt;
    std::uint64_t seed = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c.unicode() - u'0');
        // Tests before multiplying, since unsigned overflow would wrap silently. After
        // 1844674407370955161 a last digit 5 just fits; with 6 the bound drops to
        // 1844674407370955160 and the text is refused.
        if (seed > (UINT64_MAX - digit) / 10) return std::nullopt;
        seed = seed * 10 + digit;
    }
    return seed;
}

int runFieldGenerate(std::uint64_t seed, kiemurala::Grade grade, const QString& file, QTextStream& out,
                     QTextStream& err) {
    const kiemurala::GenerateResult result = kiemurala::generateField(seed, grade);
    if (!result.ok()) {
        err << QStringLiteral("kiemurala --generate: %1").arg(translation::ruleText(result.error)) << Qt::endl;
        return 1;
    }
    const kiemurala::GeneratedField& field = result.field;
    if (const std::string error = kiemurala::writeFieldFile(file, field.bytes); !error.empty()) {
        err << file << ": " << translation::ruleText(error) << Qt::endl;
        return 2;
    }
    const std::vector<std::string> comments{
        file.toStdString() + ": siemen " + std::to_string(seed) + ", " + std::string(kiemurala::gradeWord(grade)) +
            ", voittopituus " + std::to_string(field.winLength) + ", " + std::to_string(field.interval) + " ms",
        "Kentän voi voittaa " + std::to_string(field.ticks) + " tikissä.",
    };
    out << QString::fromStdString(kiemurala::writeRoute(field.route, comments));
    out.flush();
    return 0;
}
