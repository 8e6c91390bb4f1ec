# GoogleTest programs as CTest tests, one for each test suite: a suite's tests
# run in one process, each suite in a process of its own.
#
#   kiemurala_add_test_suites(TARGET [LABELS label...] [ENVIRONMENT VAR=value...]
#                             [TIMEOUT seconds])
#
# Starting a test program costs far more than most of its tests: a third of a
# second of the processor under the address sanitizer, most of it before main.
# With a process for each of a thousand tests, that was most of what the
# sanitizer's tests cost. A CTest test is named after its suite
# ("Solver", "Palette/PlainGlyphTest"); `ctest -R` picks suites, and the output
# of a failing one names the failing tests in it. TIMEOUT is for each test of
# a suite: the suite may take that for each of its tests.
#
# The suites are listed by running the program once it is built
# (--gtest_list_tests), as gtest_discover_tests does for single tests.
set(KIEMURALA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

function(kiemurala_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT" "LABELS;ENVIRONMENT")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kiemurala_add_test_suites(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  # What every suite of the program gets, written now, read when the suites are listed.
  set(settings "set(suite_labels [==[${ARG_LABELS}]==])\n")
  string(APPEND settings "set(suite_environment [==[${ARG_ENVIRONMENT}]==])\n")
  string(APPEND settings "set(suite_timeout [==[${ARG_TIMEOUT}]==])\n")
  file(WRITE ${base}_suite_settings.cmake "${settings}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${base}_suites.cmake
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D TARGET=${target}
            -D SETTINGS=${base}_suite_settings.cmake -D OUTPUT=${base}_suites.cmake
            -P ${KIEMURALA_TEST_SUITES_SCRIPT}
    VERBATIM)
  # Read by CTest: the suites once the program has been built and listed.
  file(WRITE ${base}_suites_include.cmake
    "if(EXISTS [==[${base}_suites.cmake]==])\n"
    "  include([==[${base}_suites.cmake]==])\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
