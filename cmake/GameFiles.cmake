# What the program reads at run time, installed beside it: the sprites, the
# sound cues, the sample fields and the library's index.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${KIEMURALA_INSTALL_DATADIR}
  FILES_MATCHING PATTERN "*.bmp" PATTERN "*.wav" PATTERN "*.kmu" PATTERN "kentat.txt")
