# cmake -D<variable>=<value>... -DOUT=<folder> -P check_identity.cmake
# Runs cmake/identity.cmake on the values given, as the top CMakeLists.txt runs it after
# project(), with OUT as the build folder.
set(CMAKE_BINARY_DIR "${OUT}")
if(PROJECT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  set(PROJECT_VERSION_MAJOR "${CMAKE_MATCH_1}")
  set(PROJECT_VERSION_MINOR "${CMAKE_MATCH_2}")
  set(PROJECT_VERSION_PATCH "${CMAKE_MATCH_3}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/identity.cmake")
