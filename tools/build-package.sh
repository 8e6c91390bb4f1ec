#!/bin/bash
# Builds the Debian package as a distribution would:
#
#   build-package.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR
#
# BUILD_DIR is configured with the flags dpkg-buildflags gives a package build
# (every hardening feature on: fortified functions, stack protector, read-only
# relocations bound at start), without the tests (BUILD_TESTING=OFF) and with
# the program in games/ (share/games/kiemurala for what it reads); CPack then
# writes kiemurala_<version>_<arch>.deb into OUTPUT_DIR. Run again, it rebuilds
# only what changed.
set -euo pipefail

SOURCE=$(realpath "${1:?the source folder}")
BUILD=${2:?a build folder}
OUTPUT=${3:?a folder for the package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# From the source folder, so that the compiler records paths relative to it.
flags() { (cd "$SOURCE" && dpkg-buildflags --get "$1"); }

cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR=games \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$BUILD" -j"$(nproc)"
cpack --config "$BUILD/CPackConfig.cmake" -B "$OUTPUT"
