# cmake -DPACK=<orvalune-pack> -DACCESSOR=<name> -DFOLDER=<front-end folder> -DOUTPUT=<source>
#   -P pack_folder.cmake
# Packs whatever the folder holds when the build runs: the benchmark's front end is built
# by scripts/bench after CMake has configured, so its file names cannot be known earlier.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*")
execute_process(COMMAND "${PACK}" "${ACCESSOR}" "${FOLDER}" "${OUTPUT}" ${files}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orvalune-pack failed on ${FOLDER}")
endif()
