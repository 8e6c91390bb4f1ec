// Field codes: a code gives back exactly the bytes it was made of; the codes of
// the library's fields are short enough to paste anywhere; and each kind of bad
// code is refused for its own reason, a code that would inflate past a field
// file's largest size included.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "editor/FieldFile.h"
#include "editor/HeadlessGame.h"
#include "editor/LibraryIndex.h"
#include "media/FieldCode.h"
#include "support/SmallFields.h"

namespace kiemurala {
namespace {

const std::filesystem::path Library = std::filesystem::path(KIEMURALA_SOURCE_DIR) / "assets" / "tallennukset";

// Binary mode keeps "\r\n" as it stands on platforms that translate line ends; the codes are
// compared byte for byte. A file that does not open fails the test but still gives an empty
// string, so the caller runs on.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a save writes of a field file loaded in a new game, as the editor would.
std::string savedAfterLoading(std::string_view fileBytes) {
    // The checks in these helpers are EXPECT, as ASSERT can only be used in functions that return
    // void.
    HeadlessGame loaded(fileBytes);
    EXPECT_TRUE(loaded.loaded()) << loaded.loadError();
    return FieldFile::write(loaded.game().field(), loaded.winLength(), static_cast<std::int32_t>(loaded.interval()));
}

// A zlib stream of the bytes, for codes made by hand.
std::string zlibOf(std::string_view bytes) {
    // compress2 uses size both ways: it goes in as the room in the buffer, which compressBound
    // makes large enough for the worst case, and comes out as the length of the stream. Without
    // the resize below, the unused zero bytes would follow the stream and become part of the code.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                        static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION),
              Z_OK);
    out.resize(size);
    return out;
}

// Takes whatever bytes it is given, compressed or not, and checks nothing. That lets the refusal
// cases build codes that encodeFieldCode is not asked for, such as one whose payload is the plain
// field.
std::string codeOf(std::string_view compressed) {
    return std::string(FieldCodePrefix) + base64Url(compressed);
}

// A small field, as a save writes it.
const std::string Small = testing::fieldBytes({"", "..O..T..P", "", "....U..K"}, 17, 180);

// Padding counts as unsafe here, since "=" is not among the accepted characters. An empty text
// passes.
bool urlSafe(std::string_view text) {
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

TEST(FieldCode, EveryLibraryFieldHasAShortCodeThatGivesBackExactlyItsSave) {
    const LibraryIndexReading index = readLibraryIndex(readWhole(Library / std::string(LibraryIndexFile)));
    ASSERT_TRUE(index.ok()) << index.error;
    // A floor on the count, so that an index read as empty or cut short cannot let the loop below
    // pass without checking anything.
    ASSERT_GE(index.entries.size(), 30u);
    std::size_t longest = 0;
    for (const LibraryEntry& entry : index.entries) {
        const std::string file = readWhole(Library / entry.file);
        const std::string saved = savedAfterLoading(file);
        // The library's files are saves, so their codes are the codes of the files themselves.
        EXPECT_EQ(saved, file) << entry.file;
        const std::string code = encodeFieldCode(saved);
        longest = std::max(longest, code.size());
        EXPECT_LE(code.size(), 1000u) << entry.file;
        EXPECT_EQ(code.substr(0, FieldCodePrefix.size()), FieldCodePrefix) << entry.file;
        EXPECT_TRUE(urlSafe(code.substr(FieldCodePrefix.size()))) << entry.file << ": " << code;
        const FieldCodeReading reading = decodeFieldCode(code);
        ASSERT_TRUE(reading.ok()) << entry.file << ": " << fieldCodeMessage(reading.error);
        EXPECT_EQ(reading.bytes, saved) << entry.file;
    }
    // Goes into the test's XML or JSON report, where growth towards the limit of 1000 can be seen
    // before the check fails.
    RecordProperty("longest_code", static_cast<int>(longest));
}

// The set drops repeated codes, so its size falls below the number of files as soon as two files
// share one. Two files with the same bytes would fail it too.
TEST(FieldCode, DifferentFieldsHaveDifferentCodes) {
    std::set<std::string> codes;
    std::size_t fields = 0;
    for (const auto& file : std::filesystem::directory_iterator(Library)) {
        if (file.path().extension() != ".kmu") continue;
        ++fields;
        codes.insert(encodeFieldCode(readWhole(file.path())));
    }
    // Without this floor an empty directory would pass, with 0 codes for 0 fields.
    EXPECT_GE(fields, 32u);
    EXPECT_EQ(codes.size(), fields);
}

// --- Codes that are read -----------------------------------------------------

struct Read {
    const char* name;
    std::string code;
    std::string bytes;  // what it gives back
};

// Puts two spaces in front, "\r\n" after every width characters and a tab and line feed at the
// end. The last piece may be shorter, as substr stops at the end of the text: 130 characters at
// width 60 give lines of 60, 60 and 10. The width must not be 0, or the loop would not advance.
std::string brokenIntoLines(const std::string& code, std::size_t width) {
    std::string text = "  ";
    for (std::size_t at = 0; at < code.size(); at += width) text += code.substr(at, width) + "\r\n";
    return text + "\t\n";
}

// Base64 pads the payload to a multiple of four, and the prefix is no part of it, so its length is
// taken off first. A payload of 4n + 2 characters gets "==", one of 4n + 3 gets "=" and one of 4n
// stays as it is.
std::string withPadding(const std::string& code) {
    std::string padded = code;
    while ((padded.size() - FieldCodePrefix.size()) % 4 != 0) padded += '=';
    return padded;
}

// A field file of exactly `size` bytes: its last settings line padded with spaces in front, which a load allows.
std::string fieldOfSize(std::size_t size) {
    // The line breaks take 2 bytes for each of CellLines + 1 lines and the closing "200\r\n" takes
    // 5; spaces fill the rest, so the sum is exactly size. The size must be at least those two
    // together: the subtraction is unsigned and would wrap round to a huge count.
    std::string bytes;
    for (std::size_t line = 0; line < FieldFile::CellLines + 1; ++line) bytes += "\r\n";
    bytes.append(size - bytes.size() - 5, ' ');
    return bytes + "200\r\n";
}

std::vector<Read> readCodes() {
    // A field in another shape than a save has: bare line feeds, a "2" on every seventh line from
    // the first, and no break after the last line. The code has to give back these very bytes, not
    // a tidied save of the same field.
    std::string lineFeeds;
    for (std::size_t line = 0; line < FieldFile::CellLines; ++line) lineFeeds += line % 7 == 0 ? "2\n" : "\n";
    lineFeeds += "19\n200";
    return {
        {"a_small_field", encodeFieldCode(Small), Small},
        {"broken_over_lines_with_spaces_around", brokenIntoLines(encodeFieldCode(Small), 60), Small},
        {"with_base64_padding", withPadding(encodeFieldCode(Small)), Small},
        {"line_feeds_and_no_last_break", encodeFieldCode(lineFeeds), lineFeeds},
        {"as_large_as_a_code_may_inflate_to", encodeFieldCode(fieldOfSize(FieldCodeMaxBytes)),
         fieldOfSize(FieldCodeMaxBytes)},
    };
}

class FieldCodeRead : public ::testing::TestWithParam<Read> {};

TEST_P(FieldCodeRead, GivesBackTheBytes) {
    // A refused code gives empty bytes as well, so a case that expects none could not tell success
    // from refusal.
    ASSERT_EQ(GetParam().bytes.empty(), false);
    const FieldCodeReading reading = decodeFieldCode(GetParam().code);
    ASSERT_TRUE(reading.ok()) << fieldCodeMessage(reading.error);
    EXPECT_EQ(reading.bytes, GetParam().bytes);
    // And its code reads back the same.
    EXPECT_EQ(decodeFieldCode(encodeFieldCode(reading.bytes)).bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Codes, FieldCodeRead, ::testing::ValuesIn(readCodes()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Codes that are refused --------------------------------------------------

struct Refused {
    const char* name;
    std::string code;
    FieldCodeError error;
};

// The code with one character, well inside its checksum, swapped for another.
std::string withChecksumChanged(std::string code) {
    // The stream ends in its four-byte checksum, and the last characters of the code carry it. The
    // very last one may hold unused bits when the payload is not a multiple of four, but all six
    // bits of the one before it count, so a swap there always changes the checksum. An "A" becomes
    // "B" and anything else "A", so the character never stays the same.
    char& c = code[code.size() - 2];
    c = c == 'A' ? 'B' : 'A';
    return code;
}

// The code cut to its first half, at a whole group of four characters.
std::string cutInHalf(const std::string& code) {
    // Dividing by 4 and multiplying again rounds down to whole groups: a payload of 130 gives 65,
    // then 16 groups, so 64 characters are kept. They decode to 48 whole bytes with no bits left
    // over, so the stream's early end is the only thing wrong with the code.
    const std::size_t payload = code.size() - FieldCodePrefix.size();
    return code.substr(0, FieldCodePrefix.size() + payload / 2 / 4 * 4);
}

// One character more than whole bytes can take.
std::string withALoneCharacterMore(const std::string& code) {
    // A length of 4n + 1 leaves a character with six bits, too few for a byte. The loop adds
    // before it tests, so the text always grows: by one character from 4n, by three from 4n + 2
    // and by two from 4n + 3.
    std::string longer = code;
    do longer += 'A';
    while ((longer.size() - FieldCodePrefix.size()) % 4 != 1);
    return longer;
}

std::vector<Refused> refusedCodes() {
    const std::string good = encodeFieldCode(Small);
    const std::string payload = good.substr(FieldCodePrefix.size());
    std::string tooFewLines;
    // The same empty lines that fieldOfSize starts with, but without its closing "200" line. That
    // one line is the difference between a field that is read and this one.
    for (std::size_t line = 0; line < FieldFile::CellLines + 1; ++line) tooFewLines += "\r\n";
    std::string withNul = Small;
    withNul[0] = '\0';
    // Each code should break one rule only, or another check could answer first with its own
    // reason. The plus, slash and "ä" therefore replace a character of a good code, and the cases
    // for size and content carry a sound stream from zlibOf. The huge text ends in a good code,
    // and its spaces alone make it too long.
    return {
        {"empty", "", FieldCodeError::NotACode},
        {"words", "tässä on kenttä", FieldCodeError::NotACode},
        {"a_file_name", "01-ensiaskel.kmu", FieldCodeError::NotACode},
        {"lower_case_prefix", "kmu1-" + payload, FieldCodeError::NotACode},
        {"no_version", "KMU-" + payload, FieldCodeError::NotACode},
        {"a_later_version", "KMU2-" + payload, FieldCodeError::UnknownVersion},
        {"version_ten", "KMU10-" + payload, FieldCodeError::UnknownVersion},
        {"longer_than_any_code", std::string(FieldCodePrefix) + std::string(FieldCodeMaxLength, 'A'),
         FieldCodeError::TooLong},
        {"buried_in_a_huge_text", std::string(5 * FieldCodeMaxLength, ' ') + good, FieldCodeError::TooLong},
        {"a_plus", good.substr(0, 20) + "+" + good.substr(21), FieldCodeError::BadCharacter},
        {"a_slash", good.substr(0, 20) + "/" + good.substr(21), FieldCodeError::BadCharacter},
        {"a_letter_beyond_ascii", good.substr(0, 20) + "ä" + good.substr(21), FieldCodeError::BadCharacter},
        {"padding_in_the_middle", good.substr(0, 20) + "=" + good.substr(20), FieldCodeError::BadCharacter},
        {"checksum_changed", withChecksumChanged(good), FieldCodeError::Damaged},
        {"a_lone_character_more", withALoneCharacterMore(good), FieldCodeError::Damaged},
        {"bytes_after_the_stream", codeOf(zlibOf(Small) + "lisää"), FieldCodeError::Damaged},
        {"not_compressed", codeOf(Small), FieldCodeError::Damaged},
        {"only_the_prefix", std::string(FieldCodePrefix), FieldCodeError::Truncated},
        {"cut_in_half", cutInHalf(good), FieldCodeError::Truncated},
        {"one_byte_over_the_cap", codeOf(zlibOf(fieldOfSize(FieldCodeMaxBytes + 1))), FieldCodeError::TooLarge},
        {"four_megabytes_of_line_breaks", codeOf(zlibOf(std::string(4 << 20, '\n'))), FieldCodeError::TooLarge},
        {"a_greeting", codeOf(zlibOf("hei\r\n")), FieldCodeError::NotAField},
        {"one_line_too_few", codeOf(zlibOf(tooFewLines)), FieldCodeError::NotAField},
        {"a_nul_byte", codeOf(zlibOf(withNul)), FieldCodeError::NotAField},
    };
}

class FieldCodeRefused : public ::testing::TestWithParam<Refused> {};

// The bytes must be empty even where some were already inflated before the refusal, so a caller
// never gets part of a field.
TEST_P(FieldCodeRefused, ForItsOwnReasonAndGivesNothing) {
    const FieldCodeReading reading = decodeFieldCode(GetParam().code);
    EXPECT_EQ(reading.error, GetParam().error) << fieldCodeMessage(reading.error);
    EXPECT_TRUE(reading.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, FieldCodeRefused, ::testing::ValuesIn(refusedCodes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldCode, ABombIsShortEnoughToBeReadButStopsAtTheCap) {
    // Eight megabytes of one byte compress a thousandfold: the code is within the length read.
    const std::string bomb = codeOf(zlibOf(std::string(8 << 20, '0')));
    // A longer code would be refused as TooLong before anything is inflated, and the cap would go
    // untested. The 8388608 bytes shrink to roughly 8 thousand, which base64 turns into about 11
    // thousand characters.
    ASSERT_LE(bomb.size(), FieldCodeMaxLength);
    const FieldCodeReading reading = decodeFieldCode(bomb);
    EXPECT_EQ(reading.error, FieldCodeError::TooLarge);
    EXPECT_TRUE(reading.bytes.empty());
}

// --- Messages and the look of a code ----------------------------------------

TEST(FieldCode, EveryRefusalHasAMessageOfItsOwn) {
    // Every error but None, listed by hand: a new one is covered only once it is added here.
    const FieldCodeError errors[] = {FieldCodeError::NotACode,     FieldCodeError::UnknownVersion,
                                     FieldCodeError::TooLong,      FieldCodeError::BadCharacter,
                                     FieldCodeError::Damaged,      FieldCodeError::Truncated,
                                     FieldCodeError::TooLarge,     FieldCodeError::NotAField};
    std::set<std::string> messages;
    for (const FieldCodeError error : errors) {
        const std::string message = fieldCodeMessage(error);
        EXPECT_FALSE(message.empty());
        // The first letter is left out so that the word matches both at the start of a sentence,
        // with a capital, and inside one.
        EXPECT_NE(message.find("enttäkoodi"), std::string::npos) << message;
        messages.insert(message);
    }
    // The set keeps one copy of equal messages, so two errors that share a text make it smaller
    // than the list.
    EXPECT_EQ(messages.size(), std::size(errors));
    EXPECT_EQ(fieldCodeMessage(FieldCodeError::None), "");
}

struct Looks {
    const char* text;
    bool code;
};

class FieldCodeLooks : public ::testing::TestWithParam<Looks> {};

// Only the start is judged: white space may come first, then "KMU", at least one digit and a dash.
// Versions 2 and 12 count as codes here, though decodeFieldCode refuses later versions by name. A
// path with "KMU1-" further in does not count.
TEST_P(FieldCodeLooks, LikeACodeOnlyWithItsPrefix) {
    EXPECT_EQ(looksLikeFieldCode(GetParam().text), GetParam().code) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldCodeLooks,
                         ::testing::Values(Looks{"KMU1-eNrt", true}, Looks{"  \nKMU1-eNrt", true},
                                           Looks{"KMU2-x", true}, Looks{"KMU12-", true}, Looks{"KMU-x", false},
                                           Looks{"KMUx-", false}, Looks{"kmu1-eNrt", false},
                                           Looks{"kentta.kmu", false}, Looks{"KMU1", false}, Looks{"", false},
                                           Looks{"/home/pelaaja/KMU1-kentta.kmu", false}));

// One byte gives two characters, two give three and three give four, with no "=" to fill up. The
// last case is picked for its bits: fb ff bf splits into the six-bit values 62, 63, 62, 63, the
// two places where the URL alphabet has "-" and "_" instead of "+" and "/".
TEST(FieldCode, Base64IsUrlSafeWithoutPadding) {
    EXPECT_EQ(base64Url(""), "");
    EXPECT_EQ(base64Url("f"), "Zg");
    EXPECT_EQ(base64Url("fo"), "Zm8");
    EXPECT_EQ(base64Url("foo"), "Zm9v");
    EXPECT_EQ(base64Url("\xfb\xff\xbf"), "-_-_");
}

}  // namespace
}  // namespace kiemurala
