# How the desktop executable is installed and packaged, chosen for each system by name:
# on Linux `cmake --install` and the Debian package (`make package`, CPack; linux.cmake),
# on Windows its installers (windows/). A system without an entry here gets neither, and
# says so. Included by the top-level CMakeLists.txt after the host, so the package
# metadata reaches CPack. Only the executable and the files a desktop needs to show it are
# installed: orvalune-serve, the tests and the benchmarks never are.

if(NOT TARGET orvalune)
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/licence.cmake")
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  include("${CMAKE_CURRENT_LIST_DIR}/windows/installers.cmake")
  if(ORVALUNE_TESTS)
    include("${PROJECT_SOURCE_DIR}/host/tests/win32/installers.cmake")
  endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include("${CMAKE_CURRENT_LIST_DIR}/linux.cmake")
else()
  message(STATUS "No installation or package is made for ${CMAKE_SYSTEM_NAME}: host/packaging/packaging.cmake has no entry for it")
endif()
