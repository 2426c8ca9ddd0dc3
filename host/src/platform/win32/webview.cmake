# The WebView2 web view of the Windows executable. Included by this folder's
# CMakeLists.txt; sets ORVALUNE_WEBVIEW2 to whether the SDK was found, and the sources and
# libraries the executable adds for the layer.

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

# The request path and the way back to the window's thread, which the tests drive without a
# runtime; the rest of the layer (webview.cpp, webview_loader.cpp, lockdown.cpp) is compiled
# into the executable beside the shell, and the door's glue (web_messages.cpp) is reached only
# from a product's list that names a command or an event: linked after the list, it stays out
# of a program whose list is empty.
add_library(orvalune_web_resource STATIC web_resource.cpp ui_thread.cpp)
target_link_libraries(orvalune_web_resource
  PUBLIC orvalune_host orvalune_webview2_sdk shlwapi ole32 uuid
  PRIVATE orvalune_warnings)
add_library(orvalune_command_glue STATIC web_messages.cpp)
target_link_libraries(orvalune_command_glue
  PUBLIC orvalune_host orvalune_webview2_sdk ole32 uuid
  PRIVATE orvalune_warnings)
set(ORVALUNE_WEBVIEW_SOURCES webview.cpp webview_loader.cpp lockdown.cpp)
set(ORVALUNE_WEBVIEW_LIBRARIES orvalune_web_resource comctl32)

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
