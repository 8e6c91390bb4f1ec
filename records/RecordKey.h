#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Field.h"

namespace kiemurala {

// Records are kept per field file: the key of a field is the SHA-256, in
// lowercase hex, of the file that "Tallenna..." would write for it. A copied
// or renamed file keeps its records, and an edit or other settings make
// another field.
std::string recordKey(std::string_view fieldFileBytes);
// The key of a field with the two settings, as a save would write them.
std::string recordKey(const Field& field, std::int32_t winLength, std::int32_t tickInterval);

}  // namespace kiemurala
