# Compiles through ccache when the machine has it (scripts/bootstrap installs it). The
# tests that rename the product build whole copies of the project, most of whose objects
# are the same as this build's: they point ORVALUNE_CCACHE_DIR at this build's cache, and
# with paths under each copy's own root hashed relative to it, they find them there.
find_program(ORVALUNE_CCACHE ccache)
set(ORVALUNE_CCACHE_DIR "$ENV{ORVALUNE_CCACHE_DIR}" CACHE PATH
  "ccache's folder; empty keeps it in the build folder")
if(ORVALUNE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  if(NOT ORVALUNE_CCACHE_DIR)
    set(ORVALUNE_CCACHE_DIR "${CMAKE_BINARY_DIR}/ccache" CACHE PATH "" FORCE)
  endif()
  find_program(ORVALUNE_ENV env REQUIRED)
  set(_ccache_launcher "${ORVALUNE_ENV}" "CCACHE_DIR=${ORVALUNE_CCACHE_DIR}"
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "${ORVALUNE_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
endif()
