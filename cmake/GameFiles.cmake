# What the program reads at run time, installed beside it: the sprites, the
# sound cues, the sample fields, the library's index and its shortest wins.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${KIEMURALA_INSTALL_DATADIR}
  FILES_MATCHING PATTERN "*.bmp" PATTERN "*.wav" PATTERN "*.kmu" PATTERN "kentat.txt" PATTERN "lyhimmat.txt")
# The player's manual that F1 shows, in Finnish and in English, and the pictures
# it shows, laid out as in docs/ so that its links lead to the same files. It
# goes where desktops keep the help of their programs, whichever bin/ or games/
# the program lies in (media/ManualFiles finds it from there).
install(FILES ${CMAKE_SOURCE_DIR}/docs/manual/fi.md ${CMAKE_SOURCE_DIR}/docs/manual/en.md
  DESTINATION share/help/C/kiemurala/manual)
file(GLOB KIEMURALA_MANUAL_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${KIEMURALA_MANUAL_PICTURES} DESTINATION share/help/C/kiemurala)
