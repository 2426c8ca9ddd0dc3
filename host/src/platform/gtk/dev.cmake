# The development build ("dev" preset, build-dev/, ORVALUNE_DEV_SERVER in
# host/CMakeLists.txt): the host opens the front end's development server, so Vite's hot
# reload reaches the open window. Included at the end of this folder's CMakeLists.txt; the
# delivered build leaves the option off.

if(ORVALUNE_DEV_SERVER)
  # The only tests this build is for (ctest --preset dev); the real-window tests expect the
  # delivered host and run in build/.

  add_test(NAME dev.hot-reload COMMAND bash "${host}/tests/dev/hot_reload_test.sh")
  set_tests_properties(dev.hot-reload PROPERTIES
    LABELS dev
    TIMEOUT 180
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};ORVALUNE_DEV=$<TARGET_FILE:orvalune>;SOURCE_DIR=${PROJECT_SOURCE_DIR};SCRATCH_DIR=${CMAKE_BINARY_DIR};WINDOW_TITLE=${ORVALUNE_WINDOW_TITLE}"
    RESOURCE_LOCK dev-server
  )
  # scripts/dev itself, on the project's own page: what `make dev` runs.
  add_test(NAME dev.exit COMMAND bash "${host}/tests/dev/exit_test.sh")
  set_tests_properties(dev.exit PROPERTIES
    LABELS dev
    TIMEOUT 180
    RESOURCE_LOCK dev-server
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};SOURCE_DIR=${PROJECT_SOURCE_DIR};CLOSE_WINDOW=$<TARGET_FILE:close-window>;WINDOW_TITLE=${ORVALUNE_WINDOW_TITLE}"
  )
else()
  # The delivered build, checked for the absence of all of the above.
  add_test(NAME package.release-binary
    COMMAND bash "${host}/tests/packaging/release_binary_test.sh")
  set_tests_properties(package.release-binary PROPERTIES
    LABELS package
    COST 30
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};ORVALUNE=$<TARGET_FILE:orvalune>;WINDOW_TITLE=${ORVALUNE_WINDOW_TITLE};RECORD_HANDLERS_LIBRARY=$<TARGET_FILE:record-handlers>;PRODUCT_COMMANDS=$<TARGET_FILE:orvalune-product-commands>"
  )
endif()
