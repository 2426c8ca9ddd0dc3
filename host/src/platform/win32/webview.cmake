# The WebView2 web view of the Windows executable, and its tests under wine. Included by
# this folder's CMakeLists.txt; sets ORVALUNE_WEBVIEW2 to whether the SDK was found.

include("${PROJECT_SOURCE_DIR}/cmake/webview2/WebView2Sdk.cmake")
set(host "${PROJECT_SOURCE_DIR}/host")

if(NOT WEBVIEW2_SDK_FOUND)
  message(STATUS "${WEBVIEW2_SDK_MISSING}")
  set(ORVALUNE_WEBVIEW2 OFF)
  # One line in the test run instead of the web view's suites; the other suites decide.
  add_test(NAME webview2.skipped COMMAND "${CMAKE_COMMAND}" -E echo
    "skipped: the WebView2 suites (${WEBVIEW2_SDK_MISSING})")
  set_tests_properties(webview2.skipped PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
  return()
endif()
set(ORVALUNE_WEBVIEW2 ON)

# The request path alone: what the tests drive without a runtime.
add_library(orvalune_web_resource STATIC
  utf16.cpp
  web_resource.cpp
)
target_link_libraries(orvalune_web_resource
  PUBLIC orvalune_core orvalune_webview2_sdk shlwapi ole32 uuid
  PRIVATE orvalune_warnings)

# The rest of the layer; the executable adds start_address.cpp, as it chooses the first
# address.
add_library(orvalune_webview STATIC
  system_message.cpp
  webview.cpp
  webview_loader.cpp
)
target_link_libraries(orvalune_webview PUBLIC orvalune_web_resource PRIVATE orvalune_warnings)

# The loader is loaded from the executable's folder, so it is copied there.
set(ORVALUNE_WEBVIEW2_LOADER "${ORVALUNE_HOST_BINARY_DIR}/WebView2Loader.dll")
add_custom_command(
  OUTPUT "${ORVALUNE_WEBVIEW2_LOADER}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${WEBVIEW2_LOADER_DLL}"
          "${ORVALUNE_WEBVIEW2_LOADER}"
  DEPENDS "${WEBVIEW2_LOADER_DLL}"
  COMMENT "Copying WebView2Loader.dll beside the executable"
  VERBATIM
)
add_custom_target(orvalune-webview2-loader ALL DEPENDS "${ORVALUNE_WEBVIEW2_LOADER}")

# --- Tests under wine -------------------------------------------------------------------

if(ORVALUNE_TESTS)
  add_library(orvalune_webview2_doubles STATIC "${host}/tests/windows/webview2_doubles.cpp")
  target_include_directories(orvalune_webview2_doubles PUBLIC "${host}/tests/windows")
  target_link_libraries(orvalune_webview2_doubles PUBLIC orvalune_webview2_sdk ole32 uuid
    PRIVATE orvalune_warnings)

  add_executable(web-resource-tests "${host}/tests/windows/web_resource_test.cpp")
  target_link_libraries(web-resource-tests PRIVATE orvalune_web_resource orvalune_assets
    orvalune_webview2_doubles GTest::gtest_main orvalune_warnings)
  set_target_properties(web-resource-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    "${ORVALUNE_HOST_BINARY_DIR}")
  gtest_discover_tests(web-resource-tests DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "webview2." PROPERTIES LABELS "windows")

  # The same lines as orvalune-answers prints for the Linux host.
  add_executable(web-resource-answers
    "${host}/tests/windows/web_resource_answers.cpp"
    "${host}/tests/sha256_windows.cpp"
    platform.cpp
  )
  target_include_directories(web-resource-answers PRIVATE "${host}/tests")
  target_link_libraries(web-resource-answers PRIVATE orvalune_web_resource orvalune_assets
    orvalune_webview2_doubles bcrypt crypt32 orvalune_warnings)
  set_target_properties(web-resource-answers PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    "${ORVALUNE_HOST_BINARY_DIR}")

  add_executable(dismiss-dialog "${host}/tests/windows/dismiss_dialog.cpp")
  target_link_libraries(dismiss-dialog PRIVATE orvalune_warnings)
  set_target_properties(dismiss-dialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    "${ORVALUNE_HOST_BINARY_DIR}")
endif()
