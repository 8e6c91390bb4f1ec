#!/bin/bash
# Packs the normal build's program as a Debian package:
#
#   build-package.sh SOURCE_DIR BUILD_DIR
#
# BUILD_DIR is a normal build (`make build`), configured with the flags
# dpkg-buildflags gives a package build (every hardening feature on: fortified
# functions, stack protector, read-only relocations bound at start), so that the
# objects the tests ran are the ones packed; a build with other flags is refused.
# BUILD_DIR/package-build is then configured to pack that program (nothing is
# compiled there), with the program in games/ (share/games/kiemurala for what it
# reads), and CPack writes kiemurala_<version>_<arch>.deb into BUILD_DIR.
set -euo pipefail

SOURCE=$(realpath "${1:?the source folder}")
BUILD=$(realpath "${2:?the normal build folder}")
PACK=$BUILD/package-build
PROGRAM=$BUILD/app/kiemurala

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# From the source folder, as the Makefile configures the normal build.
flags() { (cd "$SOURCE" && dpkg-buildflags --get "$1"); }

cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
[ -f "$BUILD/CMakeCache.txt" ] || { echo "$BUILD is not configured: make build" >&2; exit 1; }
want_cxx="$(flags CPPFLAGS) $(flags CXXFLAGS)"
want_ld="$(flags LDFLAGS)"
if [ "$(cache CMAKE_CXX_FLAGS)" != "$want_cxx" ] || [ "$(cache CMAKE_EXE_LINKER_FLAGS)" != "$want_ld" ] ||
    [ "$(cache CMAKE_BUILD_TYPE)" != None ]; then
    echo "$BUILD is not built with Debian's flags (CMAKE_BUILD_TYPE=None, CMAKE_CXX_FLAGS=\"$want_cxx\"," \
        "CMAKE_EXE_LINKER_FLAGS=\"$want_ld\"): configure it with make build" >&2
    exit 1
fi
[ -x "$PROGRAM" ] || { echo "no $PROGRAM: make build" >&2; exit 1; }

cmake -S "$SOURCE" -B "$PACK" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR=games \
    -DKIEMURALA_PROGRAM="$PROGRAM" > "$PACK.log" || { cat "$PACK.log" >&2; exit 1; }
cpack --config "$PACK/CPackConfig.cmake" -B "$BUILD"
