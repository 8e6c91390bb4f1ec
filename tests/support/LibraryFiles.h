#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kiemurala::testing {

// A file of the field library shipped in the source tree (assets/tallennukset/),
// by its name, e.g. "03-tiiliportti.kmu", read whole; a failure of the test
// that asks when it cannot be read.
inline std::string libraryFile(const std::string& name) {
    std::ifstream in(std::string(KIEMURALA_SOURCE_DIR "/assets/tallennukset/") + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kiemurala::testing
