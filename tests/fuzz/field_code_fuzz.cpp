// Field codes from any text. Each input is tried twice: as the text of a code,
// and as the compressed bytes inside one, so that the fuzzer reaches the
// inflater without having to learn base64 first.
// The oracle: decoding never gives more than a field file's largest size, a
// refused code gives nothing, and what a code gives is a field file's text,
// whose own code reads back the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "media/FieldCode.h"

namespace {

using namespace kiemurala;

[[noreturn]] void fail(const char* what, std::size_t size) {
    std::fprintf(stderr, "field_code oracle: %s (%zu bytes given back)\n", what, size);
    std::abort();
}

// Counted here on its own: text, and at least 2,642 lines, the last one perhaps without its end.
bool fieldFileText(std::string_view bytes) {
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == '\n' || (c == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) ++lines;
        else if (c != '\r' && c != '\t' && (c < 0x20 || c > 0x7E)) return false;
    }
    const char last = bytes.empty() ? '\n' : bytes.back();
    return lines + (last != '\n' && last != '\r' ? 1 : 0) >= 66 * 40 + 2;
}

void check(const FieldCodeReading& reading) {
    if (reading.bytes.size() > FieldCodeMaxBytes) fail("inflated past the cap", reading.bytes.size());
    if (!reading.ok()) {
        if (!reading.bytes.empty()) fail("a refused code gave bytes", reading.bytes.size());
        if (fieldCodeMessage(reading.error).empty()) fail("a refusal without a message", 0);
        return;
    }
    if (!fieldFileText(reading.bytes)) fail("read something that is not a field file", reading.bytes.size());
    const FieldCodeReading again = decodeFieldCode(encodeFieldCode(reading.bytes));
    if (!again.ok() || again.bytes != reading.bytes) fail("its own code does not read back the same", again.bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(decodeFieldCode(bytes));
    check(decodeFieldCode(std::string(FieldCodePrefix) + base64Url(bytes)));
    return 0;
}
