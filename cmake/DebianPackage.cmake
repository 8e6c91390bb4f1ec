# `make package`: the installed layout as a Debian package, build/kiemurala_<version>_<arch>.deb.
# Its dependencies are the shared libraries the program links, found by dpkg-shlibdeps.
# tools/build-package.sh packs the normal build, which is compiled as a distribution
# compiles: Debian's hardening flags from dpkg-buildflags; the program goes in games/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiemurala)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kiemuralan tekijät")
set(CPACK_PACKAGE_CONTACT "Kiemuralan tekijät <kiemurala@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worm game with its own field editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A worm crawls a field of 66 x 40 cells, eats apples, candy and the men it\n"
    "encircles, and shoots fireballs out of its tail that shatter bricks. The\n"
    "same window is a field editor whose fields are saved as .kmu files.\n"
    "The game's texts are Finnish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripped as Debian strips a program (dh_strip): of the compiler's .comment and
# the .note section too, which nothing reads at run time.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kiemurala>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/kiemurala/kiemurala)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt SQL loads its SQLite driver, which keeps the records of games, as a plugin
# at run time: no linked library names it, so it is named here, and the
# libraries found by dpkg-shlibdeps are added to it. The sound cues need no
# plugin: libpulse, which they go through, is linked, so libpulse0 is found.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Menus, file types and icon caches are refreshed by the desktop packages' own
# dpkg triggers on these folders, so the package needs no scripts of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
include(CPack)
