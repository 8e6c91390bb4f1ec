#include "media/FieldCode.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <new>

#include "model/RuleText.h"

namespace kiemurala {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A field file has its 2,640 cell lines and its two settings lines; a code that
// has fewer is not one.
constexpr std::size_t FieldFileLines = 66 * 40 + 2;

// Before whitespace is left out: a text many times longer than any code is not
// looked at byte by byte.
constexpr std::size_t MaxTextLength = 4 * FieldCodeMaxLength;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a base64 character, or -1.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (isDigit(c)) return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// The length of "KMU<digits>-" at the start of `text`, or 0.
std::size_t versionPrefixLength(std::string_view text) {
    if (text.substr(0, 3) != "KMU") return 0;
    std::size_t at = 3;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == 3 || at >= text.size() || text[at] != '-') return 0;
    return at + 1;
}

// A field file as the load reads it: text, and at least its 2,642 lines
// (CR LF, a CR alone and an LF alone each end one; the last may lack its end).
bool looksLikeFieldFile(std::string_view bytes) {
    std::size_t lines = 0;
    bool lineUnderWay = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == '\r' || c == '\n') {
            ++lines;
            lineUnderWay = false;
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        } else if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
            lineUnderWay = true;
        } else {
            return false;
        }
    }
    return lines + (lineUnderWay ? 1 : 0) >= FieldFileLines;
}

// Inflates a zlib stream, never holding more than FieldCodeMaxBytes and one
// piece of output, whatever the stream's header or contents claim.
FieldCodeReading inflateBounded(const std::string& compressed) {
    FieldCodeReading reading;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        reading.error = FieldCodeError::Damaged;
        return reading;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<char, 16 * 1024> piece{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t got = piece.size() - stream.avail_out;
        if (reading.bytes.size() + got > FieldCodeMaxBytes) {
            reading.error = FieldCodeError::TooLarge;
            break;
        }
        reading.bytes.append(piece.data(), got);
        // No progress is possible: every byte has been taken and the stream has not ended.
        if (status == Z_BUF_ERROR) {
            reading.error = FieldCodeError::Truncated;
            break;
        }
        if (status == Z_STREAM_END) {
            // Anything after the stream's end is not part of a code this game wrote.
            if (stream.avail_in != 0) reading.error = FieldCodeError::Damaged;
            break;
        }
        if (status != Z_OK) reading.error = FieldCodeError::Damaged;
    }
    inflateEnd(&stream);
    if (!reading.ok()) reading.bytes.clear();
    return reading;
}

}  // namespace

std::string base64Url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char byte : bytes) {
        bits = bits << 8 | static_cast<unsigned char>(byte);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += Alphabet[(bits >> held) & 0x3F];
        }
    }
    if (held > 0) text += Alphabet[(bits << (6 - held)) & 0x3F];
    return text;
}

std::string encodeFieldCode(std::string_view fieldFileBytes) {
    uLongf size = compressBound(static_cast<uLong>(fieldFileBytes.size()));
    std::string compressed(size, '\0');
    // With room for the worst case, only a lack of memory can fail it.
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(fieldFileBytes.data()), static_cast<uLong>(fieldFileBytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    compressed.resize(size);
    return std::string(FieldCodePrefix) + base64Url(compressed);
}

bool looksLikeFieldCode(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    return versionPrefixLength(text.substr(at)) != 0;
}

FieldCodeReading decodeFieldCode(std::string_view text) {
    FieldCodeReading reading;
    auto refuse = [&](FieldCodeError error) {
        reading.error = error;
        return reading;
    };
    if (text.size() > MaxTextLength) return refuse(FieldCodeError::TooLong);
    std::string code;
    code.reserve(text.size());
    for (const char c : text)
        if (!isSpace(c)) code += c;
    const std::size_t prefix = versionPrefixLength(code);
    if (prefix == 0) return refuse(FieldCodeError::NotACode);
    if (std::string_view(code).substr(0, prefix) != FieldCodePrefix) return refuse(FieldCodeError::UnknownVersion);
    if (code.size() > FieldCodeMaxLength) return refuse(FieldCodeError::TooLong);

    std::string_view payload = std::string_view(code).substr(prefix);
    // Padding is not written, but a code that has it is read all the same.
    for (int padding = 0; padding < 2 && !payload.empty() && payload.back() == '='; ++padding) payload.remove_suffix(1);
    if (payload.empty()) return refuse(FieldCodeError::Truncated);
    std::string compressed;
    compressed.reserve(payload.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : payload) {
        const int value = sextet(c);
        if (value < 0) return refuse(FieldCodeError::BadCharacter);
        bits = bits << 6 | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            compressed += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // Six bits left over hold no byte: a character too many or too few.
    if (held >= 6) return refuse(FieldCodeError::Damaged);

    reading = inflateBounded(compressed);
    if (reading.ok() && !looksLikeFieldFile(reading.bytes)) {
        reading.bytes.clear();
        return refuse(FieldCodeError::NotAField);
    }
    return reading;
}

std::string fieldCodeMessage(FieldCodeError error) {
    switch (error) {
        case FieldCodeError::None:
            break;
        case FieldCodeError::NotACode:
            return KIEMURALA_TEXT("Rules", "Teksti ei ole kenttäkoodi: kenttäkoodi alkaa merkeillä KMU1-.");
        case FieldCodeError::UnknownVersion:
            return KIEMURALA_TEXT("Rules",
                                  "Kenttäkoodi on uudempaa muotoa kuin tämä Kiemurala osaa lukea: se lukee koodit, "
                                  "jotka alkavat merkeillä KMU1-.");
        case FieldCodeError::TooLong:
            return fillText(KIEMURALA_TEXT("Rules", "Kenttäkoodi on liian pitkä: siinä saa olla enintään %1 merkkiä."),
                            {std::to_string(FieldCodeMaxLength)});
        case FieldCodeError::BadCharacter:
            return KIEMURALA_TEXT("Rules",
                                  "Kenttäkoodissa on merkki, jota kenttäkoodissa ei voi olla. Kopioi koodi uudelleen.");
        case FieldCodeError::Damaged:
            return KIEMURALA_TEXT("Rules", "Kenttäkoodi on vioittunut. Kopioi koodi uudelleen.");
        case FieldCodeError::Truncated:
            return KIEMURALA_TEXT("Rules", "Kenttäkoodi on katkennut: sen loppu puuttuu. Kopioi koodi kokonaan.");
        case FieldCodeError::TooLarge:
            return fillText(KIEMURALA_TEXT("Rules",
                                           "Kenttäkoodi purkautuu suuremmaksi kuin kenttätiedosto voi olla "
                                           "(yli %1 KiB), joten sitä ei lueta."),
                            {std::to_string(FieldCodeMaxBytes / 1024)});
        case FieldCodeError::NotAField:
            return KIEMURALA_TEXT("Rules", "Kenttäkoodin sisältö ei ole kenttätiedosto.");
    }
    return {};
}

}  // namespace kiemurala
