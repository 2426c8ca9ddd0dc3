# The Windows tests of the window and of the executable's resources, run under wine, each
# window test in a private Xvfb. Included by host/src/platform/win32/CMakeLists.txt.

set(windows_tests "${PROJECT_SOURCE_DIR}/host/tests/windows")

# Small Windows programs that read the window and the resources through Win32.
add_executable(window_probe "${windows_tests}/window_probe.cpp")
add_executable(resources_probe "${windows_tests}/resources_probe.cpp")
target_link_libraries(resources_probe PRIVATE version)
foreach(probe IN ITEMS window_probe resources_probe)
  target_compile_definitions(${probe} PRIVATE UNICODE _UNICODE)
  target_link_options(${probe} PRIVATE -municode)
  target_link_libraries(${probe} PRIVATE orvalune_warnings)
endforeach()

add_executable(orvalune-platform-tests "${windows_tests}/platform_test.cpp")
target_link_libraries(orvalune-platform-tests PRIVATE orvalune_host orvalune_assets
  GTest::gtest_main orvalune_warnings)
add_test(NAME windows.platform COMMAND orvalune-platform-tests --gtest_brief=1)
set_tests_properties(windows.platform PROPERTIES FIXTURES_REQUIRED wine)

# What the scripts expect comes from the same identity the resources are generated from.
set(environment
  "WINE_RUN=${windows_tests}/wine-run"
  "WINEPREFIX=${CMAKE_BINARY_DIR}/wine"
  "ORVALUNE_WINDOW_ONLY=$<TARGET_FILE:orvalune-window>"
  "WINDOW_PROBE=$<TARGET_FILE:window_probe>"
  "RESOURCES_PROBE=$<TARGET_FILE:resources_probe>"
  "EXECUTABLE=${ORVALUNE_EXECUTABLE_NAME}"
  "WINDOW_TITLE=${ORVALUNE_WINDOW_TITLE}"
  "PRODUCT_NAME=${ORVALUNE_PRODUCT_NAME}"
  "PUBLISHER=${ORVALUNE_PUBLISHER}"
  "IDENTIFIER=${ORVALUNE_IDENTIFIER}"
  "VERSION=${PROJECT_VERSION}"
  "ICON=${ORVALUNE_ICON}"
)
# The shipped executable exists only where the WebView2 SDK could be had; without it, its
# tests are left out and the WebView2 suites say so in one line.
set(window_tests window-96 window-120)
if(TARGET ${executable})
  list(APPEND environment "ORVALUNE=$<TARGET_FILE:${executable}>")
  list(APPEND window_tests failures resources)
endif()
# The executable's PE header, read with the toolchain's own binutils: no wine needed.
if(TARGET ${executable})
  add_test(NAME windows.hardening COMMAND bash "${windows_tests}/hardening_test.sh")
  set_tests_properties(windows.hardening PROPERTIES
    LABELS windows
    ENVIRONMENT "ORVALUNE=$<TARGET_FILE:${executable}>;OBJDUMP=${CMAKE_OBJDUMP};NM=${CMAKE_NM}")
  add_test(NAME windows.stripped COMMAND bash "${windows_tests}/stripped_test.sh")
  set_tests_properties(windows.stripped PROPERTIES
    LABELS windows
    ENVIRONMENT "ORVALUNE=$<TARGET_FILE:${executable}>;OBJDUMP=${CMAKE_OBJDUMP};OBJCOPY=${CMAKE_OBJCOPY};NM=${CMAKE_NM}")
endif()
# The tests share the prefix, whose registry holds the DPI, so they run one at a time.
foreach(test IN ITEMS ${window_tests})
  string(REGEX REPLACE "-.*" "" script "${test}")
  string(REGEX MATCH "[0-9]+$" dpi "${test}")
  add_test(NAME windows.${test} COMMAND bash "${windows_tests}/${script}_test.sh" ${dpi})
  set_tests_properties(windows.${test} PROPERTIES
    LABELS windows
    TIMEOUT 300
    FIXTURES_REQUIRED wine
    RESOURCE_LOCK wine-prefix
    ENVIRONMENT "${environment}"
  )
endforeach()
