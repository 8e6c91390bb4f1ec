#include "editor/ShownText.h"

namespace kiemurala {

namespace {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendShown(std::string& out, unsigned char byte) {
    if (byte < 0x20) return appendUtf8(out, 0x2400 + byte);  // SYMBOL FOR NULL .. SYMBOL FOR UNIT SEPARATOR
    if (byte == 0x7F) return appendUtf8(out, 0x2421);        // SYMBOL FOR DELETE
    if (byte >= 0x80 && byte < 0xA0) {
        // No pictures exist for the C1 controls: their code in hexadecimal between
        // single angle quotation marks, which no Latin-1 byte can stand for.
        constexpr char Hex[] = "0123456789ABCDEF";
        appendUtf8(out, 0x2039);
        out += 'x';
        out += Hex[byte >> 4];
        out += Hex[byte & 0x0F];
        return appendUtf8(out, 0x203A);
    }
    appendUtf8(out, byte);
}

}  // namespace

std::string shownBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendShown(out, static_cast<unsigned char>(c));
    return out;
}

std::string quotedLine(std::string_view firstBytes, bool goesOn) {
    const bool cut = goesOn || firstBytes.size() > QuotedLineLimit;
    std::string out = shownBytes(firstBytes.substr(0, QuotedLineLimit));
    if (cut) out += "\xE2\x80\xA6";  // U+2026 HORIZONTAL ELLIPSIS
    return out;
}

}  // namespace kiemurala
