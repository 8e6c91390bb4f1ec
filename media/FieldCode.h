#pragma once

// Field codes: a whole field file as one line of text that can be pasted into
// a chat or a forum. Plain C++ over zlib, without Qt, so that it can be fuzzed
// on its own.
//
//   KMU1-<the save's bytes, zlib-compressed, in URL-safe base64 without padding>
//
// Decoding trusts nothing the code says about itself: its length is bounded
// before anything is decoded, and the inflated bytes are counted as they come,
// so a code that would inflate to gigabytes stops at FieldCodeMaxBytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace kiemurala {

// The prefix of every code this version writes: "KMU", the format's version, "-".
inline constexpr std::string_view FieldCodePrefix = "KMU1-";

// The longest code read, its whitespace left out. A save is at most about 13 KB
// (2,640 lines of "100" and two numbers); compressed, the codes of real fields
// are a few hundred characters and even a field of random kinds stays far below this.
inline constexpr std::size_t FieldCodeMaxLength = 16 * 1024;

// The most bytes a code may inflate to: a save's largest size with a wide margin.
inline constexpr std::size_t FieldCodeMaxBytes = 64 * 1024;

// Why a code was refused.
enum class FieldCodeError {
    None,
    NotACode,        // no "KMU<n>-" at its start
    UnknownVersion,  // "KMU<n>-" of a version this game does not read
    TooLong,         // longer than FieldCodeMaxLength
    BadCharacter,    // a character that URL-safe base64 does not use
    Damaged,         // not a compressed stream, or its checksum does not match
    Truncated,       // the compressed stream stops before its end
    TooLarge,        // inflates to more than FieldCodeMaxBytes
    NotAField,       // inflates to something that is not a field file
};

struct FieldCodeReading {
    // The field file's bytes, when the code was read.
    std::string bytes;
    FieldCodeError error = FieldCodeError::None;
    bool ok() const { return error == FieldCodeError::None; }
};

// The code of a field file's bytes (those a save writes).
std::string encodeFieldCode(std::string_view fieldFileBytes);

// Reads a code. Whitespace anywhere in it (a code broken over lines by a mail
// program, a line break after it) is left out.
FieldCodeReading decodeFieldCode(std::string_view text);

// Whether a text is meant as a code rather than, say, a file's name: after any
// leading whitespace it starts with "KMU", a version number and "-".
bool looksLikeFieldCode(std::string_view text);

// What a player reads when a code is refused, in Finnish.
std::string fieldCodeMessage(FieldCodeError error);

// URL-safe base64 without padding ('-' and '_' for '+' and '/'), as codes use it.
std::string base64Url(std::string_view bytes);

}  // namespace kiemurala
