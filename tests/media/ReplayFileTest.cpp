// Replay files: a route whose comment lines name its field by SHA-256 and
// carry its code. Written and read back, a replay gives its field's bytes and
// its route exactly; a replay whose field is not the one it names, whose code or
// route is damaged, or that is no replay at all, is refused with a reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/FieldCode.h"
#include "media/ReplayFile.h"
#include "solve/Replay.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

const std::filesystem::path Source(KIEMURALA_SOURCE_DIR);

// Binary mode matters here because the field is hashed: a translated line end would change its
// SHA-256. A missing file fails the test but still gives an empty string.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A library field and the route the solver found for it.
struct LibraryGame {
    // Both files are read anew for each LibraryGame. An error from readRoute is dropped here, so a
    // bad route file shows up only as an empty or shortened route.
    std::string field = readWhole(Source / "assets" / "tallennukset" / "03-tiiliportti.kmu");
    Route route = readRoute(readWhole(Source / "tools" / "fields" / "03-tiiliportti.kmr")).route;
};

// The value of the replay's comment line "# KEY VALUE".
std::string commentValue(const std::string& text, std::string_view key) {
    // The key is given with its colon, as in "sha256:". In "# koodi: ABC\n" the start takes 9
    // characters and the line feed stands at 12, so 12 - 0 - 9 = 3 characters are the value. A key
    // that is not there gives an empty string; a last line without a line feed is read to the end
    // of the text, since substr cuts an overlong count.
    const std::string start = "# " + std::string(key) + " ";
    const auto at = text.find(start);
    if (at == std::string::npos) return {};
    const auto end = text.find('\n', at);
    return text.substr(at + start.size(), end - at - start.size());
}

TEST(ReplayFile, GivesBackItsFieldAndRouteExactly) {
    const LibraryGame game;
    // Without this an empty route would come back equal to itself and prove nothing.
    ASSERT_FALSE(game.route.empty());
    const std::string text = writeReplay(game.field, game.route, {"Tiiliportti: ratkaisijan reitti"});
    const ReplayReading reading = readReplay(text);
    ASSERT_TRUE(reading.ok()) << reading.error;
    // Compared inside EXPECT_TRUE, so a failure does not print two whole field files.
    EXPECT_TRUE(reading.fieldBytes == game.field);
    EXPECT_EQ(reading.route, game.route);
    // It is a route too, and it still wins its field.
    EXPECT_EQ(readRoute(text).route, game.route);
    EXPECT_TRUE(winsAtEveryPhase(reading.fieldBytes, reading.route));
}

TEST(ReplayFile, NamesItsFieldAndCarriesItsCode) {
    const LibraryGame game;
    const std::string text = writeReplay(game.field, game.route, {"vapaa kommentti"});
    EXPECT_EQ(text.substr(0, text.find('\n')), "# Kiemurala-toisto");
    // The SHA-256 of the file, as `sha256sum 03-tiiliportti.kmu` gives it.
    EXPECT_EQ(commentValue(text, "sha256:"), "4fda6d95d382ea1ff509b0a1df39ba2036b462ebc3a464f046336c6a50e80e69");
    // The fixed digest above ties the hash to an outside tool; this line ties fieldHash to the
    // same value, which the cases further down rely on when they build or swap hashes.
    EXPECT_EQ(commentValue(text, "sha256:"), fieldHash(game.field));
    EXPECT_EQ(commentValue(text, "koodi:"), encodeFieldCode(game.field));
    EXPECT_NE(text.find("# vapaa kommentti\n"), std::string::npos);
}

// ok() tells whether a replay is intact and its field loads, not how the game ends. One key press
// on a nearly empty field is enough to show the difference.
TEST(ReplayFile, AGameThatDoesNotWinIsAReplayAllTheSame) {
    const std::string field = testing::fieldBytes({"", "", "..P"}, 19, 200);
    Route route;
    route.add(2, '2');
    const ReplayReading reading = readReplay(writeReplay(field, route));
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.route, route);
    EXPECT_NE(replayRoute(field, route, 0).end, ReplayOutcome::End::Won);
}

TEST(ReplayFile, AnUpperCaseHashAndCrLfLinesAreRead) {
    const LibraryGame game;
    std::string text = writeReplay(game.field, game.route);
    const std::string hash = fieldHash(game.field);
    std::string upper = hash;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text.replace(text.find(hash), hash.size(), upper);
    std::string crlf;
    // Every line feed gets a carriage return in front, so the hash and code lines end in one as
    // well. If it were kept as part of a value, the hash would have 65 characters and no longer
    // match.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ReplayReading reading = readReplay(crlf);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.route, game.route);
}

// --- Replays that are refused ------------------------------------------------

struct Refused {
    const char* name;
    std::string text;
    std::string error;  // the start of the message
};

// Changes the first match only. A text that is not found fails the check and comes back unchanged,
// which shows that the case never got its damage.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<Refused> refusedReplays() {
    const LibraryGame game;
    const std::string good = writeReplay(game.field, game.route);
    const std::string hash = fieldHash(game.field);
    const std::string code = encodeFieldCode(game.field);
    const std::string otherField = testing::fieldBytes({"", "", "..P"}, 19, 200);
    // Only the last settings line changes, from a number to a word. writeReplay then names and
    // encodes these very bytes, so hash and code agree and the refusal has to come from loading
    // the field.
    const std::string notANumber = replaced(otherField, "19\r\n200", "19\r\nnopea");
    // The short hash has 63 digits instead of 64. The swapped hash and the swapped code give the
    // same message, as either way the field and its name disagree. The two bad route lines are
    // added after a sound route, so their line number depends on its length and the expected text
    // stops before it. The last case exceeds the limit by the length of the good replay.
    return {
        {"a_plain_route", readWhole(Source / "tools" / "fields" / "03-tiiliportti.kmr"),
         "Tiedosto ei ole toisto: siitä puuttuu kentän tunniste"},
        {"no_code", replaced(good, "# koodi: " + code + "\n", ""), "Tiedosto ei ole toisto: siitä puuttuu kentän koodi"},
        {"the_hash_twice", replaced(good, "# koodi:", "# sha256: " + hash + "\n# koodi:"),
         "Toistossa on kaksi riviä \"# sha256\"."},
        {"the_code_twice", replaced(good, "# koodi:", "# koodi: " + code + "\n# koodi:"),
         "Toistossa on kaksi riviä \"# koodi\"."},
        {"a_short_hash", replaced(good, hash, hash.substr(1)), "Toiston kentän tunniste ei ole SHA-256-tiiviste"},
        {"another_fields_hash", replaced(good, hash, fieldHash(otherField)),
         "Toiston kenttä ei vastaa sen tunnistetta (SHA-256)"},
        {"another_fields_code", replaced(good, code, encodeFieldCode(otherField)),
         "Toiston kenttä ei vastaa sen tunnistetta (SHA-256)"},
        {"a_code_cut_short", replaced(good, code, code.substr(0, 40)),
         "Toiston kenttäkoodia ei voi lukea: Kenttäkoodi on katkennut"},
        {"a_key_that_is_no_key", good + "80: 5\n", "Toiston reitti on virheellinen: rivi "},
        {"ticks_going_down", good + "3: 2\n", "Toiston reitti on virheellinen: rivi "},
        {"a_field_that_does_not_load", writeReplay(notANumber, game.route),
         "Toiston kenttää ei voi ladata: 'nopea' is not a valid integer value"},
        {"too_large", good + std::string(ReplayMaxBytes, '\n'), "Toistotiedosto on liian suuri"},
    };
}

class ReplayRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(ReplayRefused, WithItsReason) {
    const ReplayReading reading = readReplay(GetParam().text);
    EXPECT_FALSE(reading.ok());
    // Only as much of the message as the case gives is compared, so line numbers and other details
    // may follow it. The whole message is printed on failure.
    EXPECT_EQ(reading.error.substr(0, GetParam().error.size()), GetParam().error) << reading.error;
    EXPECT_TRUE(reading.fieldBytes.empty());
    EXPECT_TRUE(reading.route.empty());
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayRefused, ::testing::ValuesIn(refusedReplays()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Files ---------------------------------------------------------------------

TEST(ReplayFile, AFileIsReadWholeOrNotAtAll) {
    // The directory and the files written into it are removed when this object goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LibraryGame game;
    const QString good = dir.filePath(QStringLiteral("hyva.kmr"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string text = writeReplay(game.field, game.route);
    file.write(text.data(), static_cast<qint64>(text.size()));
    // Closing writes out what QFile still holds in its buffer; before that readReplayFile could
    // find a file that is cut short.
    file.close();
    const ReplayReading reading = readReplayFile(good);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.route, game.route);

    const QString missing = dir.filePath(QStringLiteral("puuttuu.kmr"));
    EXPECT_EQ(readReplayFile(missing).error, "Cannot open file " + QDir::toNativeSeparators(missing).toStdString());
    // A directory exists but is no file to read, and gets the same message as a missing one. The
    // 16 is the length of "Cannot open file".
    EXPECT_EQ(readReplayFile(dir.path()).error.substr(0, 16), "Cannot open file");
    // This device never ends, so a reader that went on to the end of the file would not return. It
    // is tried only where the platform has it.
    if (QFile::exists(QStringLiteral("/dev/zero"))) {
        EXPECT_EQ(readReplayFile(QStringLiteral("/dev/zero")).error.substr(0, 16), "Cannot open file");
    }

    const QString large = dir.filePath(QStringLiteral("suuri.kmr"));
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(text.data(), static_cast<qint64>(text.size()));
    // The file starts with a good replay and the line feeds alone fill the limit, so it is too
    // large by the length of that replay. Its sound beginning must not be read as a replay.
    big.write(QByteArray(static_cast<qsizetype>(ReplayMaxBytes), '\n'));
    big.close();
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with these words.
    EXPECT_EQ(readReplayFile(large).error.rfind("Toistotiedosto on liian suuri", 0), 0u);
}

}  // namespace
}  // namespace kiemurala
