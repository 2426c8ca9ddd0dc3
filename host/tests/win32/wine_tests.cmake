# How the Windows tests are declared, and what they find their programs and names by: one
# file of NAME=value lines in the build folder, written once every folder has added its
# part, which each script reads through environment.sh. A test's own ENVIRONMENT keeps only
# what differs from test to test (its prefix, its temporary folder). Included by this
# folder's CMakeLists.txt and by installers.cmake.

# Set in every folder that includes this, before the guard returns from a second include.
set(ORVALUNE_WINE_TEST_ENVIRONMENT "${CMAKE_BINARY_DIR}/host/tests/win32/test-environment.txt")
include_guard(GLOBAL)

# orvalune_wine_test_environment(NAME=value...): lines of the tests' environment file;
# values may hold generator expressions ($<TARGET_FILE:...>).
function(orvalune_wine_test_environment)
  set_property(GLOBAL APPEND PROPERTY ORVALUNE_WINE_TEST_ENVIRONMENT_LINES ${ARGN})
endfunction()

function(_orvalune_write_wine_test_environment file)
  get_property(lines GLOBAL PROPERTY ORVALUNE_WINE_TEST_ENVIRONMENT_LINES)
  # Each name once: a second value would leave the tests with whichever came last.
  set(content "")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^=]*" name "${line}")
    if(name IN_LIST names)
      string(FIND "\n${content}" "\n${line}\n" same)
      if(same EQUAL -1)
        message(FATAL_ERROR "the Windows tests' environment gives ${name} two values")
      endif()
      continue()
    endif()
    list(APPEND names "${name}")
    string(APPEND content "${line}\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${content}")
endfunction()
# Once the top folder is done, when every part has been added.
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
  CALL _orvalune_write_wine_test_environment [[${ORVALUNE_WINE_TEST_ENVIRONMENT}]])")

# orvalune_wine_test(<name> [NO_WINE] [SHARED_PREFIX] [TIMEOUT <seconds>]
#                    [ENVIRONMENT <NAME=value>...] COMMAND <command>...)
# A test labelled windows, run after the build's prefix is prepared (unless NO_WINE: it
# reads the executable without running it). SHARED_PREFIX: it runs programs in the build's
# prefix itself, whose registry holds the DPI the window tests change, so such tests take
# their turn one at a time.
function(orvalune_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "NO_WINE;SHARED_PREFIX" "TIMEOUT"
    "ENVIRONMENT;COMMAND")
  if(NOT test_COMMAND OR test_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orvalune_wine_test(${name}): a COMMAND, and nothing unknown")
  endif()
  add_test(NAME ${name} COMMAND ${test_COMMAND})
  set(environment "TEST_ENVIRONMENT=${ORVALUNE_WINE_TEST_ENVIRONMENT}" ${test_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS windows ENVIRONMENT "${environment}")
  if(NOT test_NO_WINE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  if(test_SHARED_PREFIX)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine-prefix)
  endif()
  if(test_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${test_TIMEOUT})
  endif()
endfunction()
