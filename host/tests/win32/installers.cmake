# The installers' tests under wine, each in a copy of the build's prefix of its own, so
# they may run beside the tests that share the prefix itself: both installers installed,
# upgraded and uninstalled; the same for installers signed with a certificate of the
# test's own; and the NSIS installer's care for the WebView2 runtime. Included by
# host/packaging/packaging.cmake after windows/installers.cmake.

set(windows_tests "${PROJECT_SOURCE_DIR}/host/tests/win32")
include("${windows_tests}/wine_tests.cmake")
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

orvalune_wine_test_environment(${ORVALUNE_INSTALLERS_TEST_ENVIRONMENT}
  "WINE_TEMPLATE=${CMAKE_BINARY_DIR}/wine"
  "INSTALLERS_TEST=${windows_tests}/installers_test.sh"
  "SDK_LOADER=${WEBVIEW2_LOADER_DLL}"
  "INSTALLER_DRIVER=$<TARGET_FILE:installer-driver>"
  "FAKE_BOOTSTRAPPER=$<TARGET_FILE:fake-webview2-bootstrapper>")

# Each in a prefix of its own, with its temporary files under the build folder. About a
# minute each on a quiet machine; five times that has been seen on a busy one, for the two
# that install more than once.
set(installer_tests installers signing webview2_runtime)
set(installer_timeouts 300 600 600)
foreach(test timeout IN ZIP_LISTS installer_tests installer_timeouts)
  orvalune_wine_test(windows.${test} TIMEOUT ${timeout}
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR}" "PREFIX=${CMAKE_BINARY_DIR}/wine-${test}"
    COMMAND bash "${windows_tests}/${test}_test.sh")
endforeach()
