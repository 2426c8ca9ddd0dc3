# The WebView2 layer's tests under wine: the request path against stand-ins for the
# runtime, its answers against the Linux host's, and the missing-runtime dialog of the
# shipped executable. Included by this folder's CMakeLists.txt.


add_library(orvalune_webview2_doubles STATIC "${windows_tests}/webview2_doubles.cpp")
target_include_directories(orvalune_webview2_doubles PUBLIC "${windows_tests}")
target_link_libraries(orvalune_webview2_doubles PUBLIC orvalune_host orvalune_webview2_sdk
  ole32 uuid PRIVATE orvalune_warnings)

add_executable(web-resource-tests "${windows_tests}/web_resource_test.cpp"
  "${windows_tests}/ui_thread_test.cpp")
target_link_libraries(web-resource-tests PRIVATE orvalune_web_resource orvalune_assets
  orvalune_webview2_doubles GTest::gtest_main orvalune_warnings)

# The same lines as orvalune-answers prints for the Linux host, for the front end and for
# the packed table's test folder (files stored compressed and as they are), each program
# with its own table.
set(answer_programs web-resource-answers web-resource-packed-fixture-answers)
set(answer_tables orvalune_assets orvalune_packed_fixture)
foreach(program table IN ZIP_LISTS answer_programs answer_tables)
  add_executable(${program} "${windows_tests}/web_resource_answers.cpp"
    "${host}/tests/sha256_windows.cpp")
  target_include_directories(${program} PRIVATE "${host}/tests")
  target_link_libraries(${program} PRIVATE orvalune_web_resource orvalune_webview2_doubles
    ${table} bcrypt crypt32 orvalune_warnings)
endforeach()

add_executable(dismiss-dialog "${windows_tests}/dismiss_dialog.cpp")
add_executable(file-dialog-driver "${windows_tests}/file_dialog_driver.cpp")
# Read the dialogs' texts as the host writes its own: UTF-8 through the platform's text.h.
foreach(program IN ITEMS dismiss-dialog file-dialog-driver)
  target_link_libraries(${program} PRIVATE orvalune_host orvalune_warnings)
endforeach()

set_target_properties(web-resource-tests web-resource-answers web-resource-packed-fixture-answers
  dismiss-dialog file-dialog-driver PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${ORVALUNE_HOST_BINARY_DIR}")

# One run of every case: under wine each process costs most of a second to start.
orvalune_wine_test(webview2.request_path COMMAND web-resource-tests --gtest_brief=1)

# The Linux host's answers come from the native build that made the packer.
if(ORVALUNE_PACKER)
  cmake_path(GET ORVALUNE_PACKER PARENT_PATH native_host)
  orvalune_wine_test_environment(
    "LINUX_ANSWERS=${native_host}/orvalune-answers"
    "WINDOWS_ANSWERS=$<TARGET_FILE:web-resource-answers>"
    "LINUX_FIXTURE_ANSWERS=${native_host}/orvalune-packed-fixture-answers"
    "WINDOWS_FIXTURE_ANSWERS=$<TARGET_FILE:web-resource-packed-fixture-answers>")
  orvalune_wine_test(webview2.linux_answers
    COMMAND bash "${windows_tests}/linux_answers_test.sh")
endif()

# The shipped executable against a stand-in runtime: how the layer sets the web view up,
# serves its first document, follows the window, and ends when the browser process fails.
add_library(fake-webview2-loader SHARED "${windows_tests}/fake_webview2_loader.cpp")
target_link_libraries(fake-webview2-loader PRIVATE orvalune_webview2_sdk ole32 uuid
  orvalune_warnings)
set_target_properties(fake-webview2-loader PROPERTIES PREFIX "" OUTPUT_NAME WebView2Loader
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/fake-runtime"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/fake-runtime")
add_executable(webview-driver "${windows_tests}/webview_driver.cpp")
add_executable(url-handler "${windows_tests}/url_handler.cpp")
foreach(program IN ITEMS webview-driver url-handler)
  target_compile_definitions(${program} PRIVATE UNICODE _UNICODE)
  target_link_options(${program} PRIVATE -municode)
  target_link_libraries(${program} PRIVATE orvalune_warnings)
endforeach()
set_target_properties(webview-driver url-handler PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  "${ORVALUNE_HOST_BINARY_DIR}")

# The configured policy, which the setup test checks the first answer's header against,
# comes from the native build that made the packer, as the Linux answers do.
cmake_path(GET ORVALUNE_PACKER PARENT_PATH native_host)
cmake_path(GET native_host PARENT_PATH native_build)

# The program with every built-in command and the tests' own (tests/test_commands.cpp),
# its dialogs answered from the file ORVALUNE_PROBE_DIALOG_FILE names and the door's counts
# printed when its window closes; never shipped, and the shipped one has neither.
add_library(orvalune_windows_test_commands STATIC "${host}/tests/test_commands.cpp")
target_link_libraries(orvalune_windows_test_commands PUBLIC orvalune_core
  PRIVATE orvalune_warnings)
add_library(orvalune_commands_probe_glue STATIC "${host}/src/platform/win32/web_messages.cpp")
target_link_libraries(orvalune_commands_probe_glue
  PUBLIC orvalune_host orvalune_webview2_sdk ole32 uuid
  PRIVATE orvalune_warnings)
target_compile_definitions(orvalune_commands_probe_glue PRIVATE ORVALUNE_COMMANDS_PROBE)
orvalune_windows_program(orvalune-commands-host ${ORVALUNE_WEBVIEW_SOURCES})
target_link_libraries(orvalune-commands-host PRIVATE ${ORVALUNE_WEBVIEW_LIBRARIES}
  orvalune_windows_test_commands orvalune_commands_probe_glue)

# What the window tests under wine find their programs by, beside this folder's.
orvalune_wine_test_environment(
  "POLICY_FILE=${native_build}/content-security-policy.txt"
  "COMMANDS_HOST=$<TARGET_FILE:orvalune-commands-host>"
  "FAKE_LOADER=$<TARGET_FILE:fake-webview2-loader>"
  "DISMISS_DIALOG=$<TARGET_FILE:dismiss-dialog>"
  "FILE_DIALOG_DRIVER=$<TARGET_FILE:file-dialog-driver>"
  "WEBVIEW_DRIVER=$<TARGET_FILE:webview-driver>"
  "URL_HANDLER=$<TARGET_FILE:url-handler>"
  "INSTANCE_HOLDER=$<TARGET_FILE:instance-holder>")

# Each window test below takes its turn with the others, which change the prefix's DPI.
# The missing runtime's dialog, from the shipped executable alone.
orvalune_wine_test(webview2.missing_runtime SHARED_PREFIX TIMEOUT 180
  COMMAND bash "${windows_tests}/missing_runtime_test.sh")
# Every failure after the loader was found, and the loader missing, shown in a dialog.
orvalune_wine_test(webview2.failures SHARED_PREFIX TIMEOUT 300
  COMMAND bash "${windows_tests}/webview_failures_test.sh")
orvalune_wine_test(webview2.setup SHARED_PREFIX TIMEOUT 180
  COMMAND bash "${windows_tests}/webview_setup_test.sh")
# The window locked down: the stand-in raises navigations, new windows, permission
# requests, context menus, keys and a dropped file from a table of cases, and what the
# layer hands out reaches url-handler.exe, registered in the prefix for http, https and
# mailto; and a runtime too old for the newer interfaces still starts.
orvalune_wine_test(webview2.lockdown SHARED_PREFIX TIMEOUT 240
  COMMAND bash "${windows_tests}/webview_lockdown_test.sh")

# One instance: a second launch hands over to the first, and one that gets no answer starts.
add_executable(instance-holder "${windows_tests}/instance_holder.cpp")
target_link_options(instance-holder PRIVATE -municode)
target_link_libraries(instance-holder PRIVATE orvalune_host orvalune_warnings)
set_target_properties(instance-holder PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  "${ORVALUNE_HOST_BINARY_DIR}")
orvalune_wine_test(webview2.single_instance SHARED_PREFIX TIMEOUT 240
  COMMAND bash "${windows_tests}/single_instance_test.sh")

# The door between the page and the test build's commands, through web messages.
orvalune_wine_test(webview2.commands SHARED_PREFIX TIMEOUT 240
  COMMAND bash "${windows_tests}/webview_commands_test.sh")
