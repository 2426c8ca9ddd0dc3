# The installers' tests under wine, each in a copy of the build's prefix of its own, so
# they may run beside the tests that share the prefix itself: both installers installed,
# upgraded and uninstalled; the same for installers signed with a certificate of the
# test's own; and the NSIS installer's care for the WebView2 runtime. Included by
# host/packaging/packaging.cmake after windows/installers.cmake.

set(windows_tests "${PROJECT_SOURCE_DIR}/host/tests/win32")
# The SDK's own WebView2Loader.dll, which the installers must carry as Microsoft signed it.
include("${PROJECT_SOURCE_DIR}/cmake/webview2/WebView2Sdk.cmake")

# Small Windows programs: a stand-in for Microsoft's WebView2 bootstrapper, and a user
# going through an installer's pages.
add_executable(fake-webview2-bootstrapper WIN32 "${windows_tests}/fake_webview2_bootstrapper.cpp")
target_link_options(fake-webview2-bootstrapper PRIVATE -municode)
add_executable(installer-driver "${windows_tests}/installer_driver.cpp")
target_link_options(installer-driver PRIVATE -municode)
# Reads the installer's dialogs as the host writes its own texts: UTF-8 through text.h.
target_link_libraries(installer-driver PRIVATE orvalune_host)
foreach(program IN ITEMS fake-webview2-bootstrapper installer-driver)
  target_compile_definitions(${program} PRIVATE UNICODE _UNICODE)
  target_link_libraries(${program} PRIVATE orvalune_warnings)
endforeach()

set(environment ${ORVALUNE_INSTALLERS_TEST_ENVIRONMENT}
  "TMPDIR=${ORVALUNE_TEST_TMPDIR}" "WINE_TEMPLATE=${CMAKE_BINARY_DIR}/wine")

add_test(NAME windows.installers COMMAND bash "${windows_tests}/installers_test.sh")
set_tests_properties(windows.installers PROPERTIES
  ENVIRONMENT "${environment};PREFIX=${CMAKE_BINARY_DIR}/wine-installers")

# It runs installers_test.sh again on the installers it signs.
add_test(NAME windows.signing COMMAND bash "${windows_tests}/signing_test.sh")
set_tests_properties(windows.signing PROPERTIES
  ENVIRONMENT "${environment};PREFIX=${CMAKE_BINARY_DIR}/wine-signing;INSTALLERS_TEST=${windows_tests}/installers_test.sh;SDK_LOADER=${WEBVIEW2_LOADER_DLL}")

# The NSIS installer's pages are shown in a private Xvfb.
add_test(NAME windows.webview2_runtime COMMAND bash "${windows_tests}/webview2_runtime_test.sh")
set_tests_properties(windows.webview2_runtime PROPERTIES
  ENVIRONMENT "${environment};PREFIX=${CMAKE_BINARY_DIR}/wine-runtime;WINE_RUN=${windows_tests}/wine-run;ORVALUNE=$<TARGET_FILE:orvalune>;INSTALLER_DRIVER=$<TARGET_FILE:installer-driver>;FAKE_BOOTSTRAPPER=$<TARGET_FILE:fake-webview2-bootstrapper>;DISMISS_DIALOG=$<TARGET_FILE:dismiss-dialog>")

set_tests_properties(windows.installers windows.signing windows.webview2_runtime PROPERTIES
  LABELS windows
  TIMEOUT 300
  FIXTURES_REQUIRED wine)
# About a minute each on a quiet machine; five times that has been seen on a busy one.
set_tests_properties(windows.signing windows.webview2_runtime PROPERTIES TIMEOUT 600)
