# The desktop executable: the serving core behind a GTK 3 window with a WebKitGTK web view.
# Included at the end of host/CMakeLists.txt.

pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)

# The window icons are the packaging PNGs, compiled in as a GResource that registers
# itself when the program loads.
set(ORVALUNE_ICON_XML "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/gtk/icons.gresource.xml")
set(ORVALUNE_ICON_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/window_icons.c")
add_custom_command(
  OUTPUT "${ORVALUNE_ICON_SOURCE}"
  COMMAND "${GLIB_COMPILE_RESOURCES}" --generate-source --c-name orvalune_icons
          "--sourcedir=${CMAKE_CURRENT_SOURCE_DIR}/icons" "--target=${ORVALUNE_ICON_SOURCE}"
          "${ORVALUNE_ICON_XML}"
  DEPENDS "${ORVALUNE_ICON_XML}" icons/32x32.png icons/128x128.png icons/128x128@2x.png
  COMMENT "Compiling the window icons"
  VERBATIM
)
# Generated C, compiled as C++ so the project needs one language only.
set_source_files_properties("${ORVALUNE_ICON_SOURCE}" PROPERTIES LANGUAGE CXX)

# Everything but the process entry and the shell, which the test build compiles again
# with its probe.
add_library(orvalune_host STATIC
  src/lib.cpp
  src/platform/gtk/scheme.cpp
)
target_link_libraries(orvalune_host PUBLIC orvalune_core orvalune_assets PkgConfig::GTK
  PRIVATE orvalune_warnings)

add_executable(orvalune
  src/main.cpp
  src/platform/gtk/shell.cpp
  "${ORVALUNE_ICON_SOURCE}"
)
target_link_libraries(orvalune PRIVATE orvalune_host orvalune_warnings)

# --- Real-window tests -----------------------------------------------------------------

# The host with a probe that can open another address and read the page; never shipped.
add_executable(orvalune-probe
  src/main.cpp
  src/platform/gtk/shell.cpp
  src/platform/gtk/probe.cpp
  "${ORVALUNE_ICON_SOURCE}"
)
target_compile_definitions(orvalune-probe PRIVATE ORVALUNE_WINDOW_PROBE)
target_link_libraries(orvalune-probe PRIVATE orvalune_host orvalune_warnings)

pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(close-window tests/window/close_window.cpp)
target_link_libraries(close-window PRIVATE PkgConfig::X11 orvalune_warnings)

add_library(refuse-context-thread MODULE tests/window/refuse_context_thread.cpp)
target_link_libraries(refuse-context-thread PRIVATE ${CMAKE_DL_LIBS} orvalune_warnings)

# Each script starts its own Xvfb and prints one PASS or FAIL line. Nothing is shared,
# so they run side by side; their cost starts them before the quick tests, which fill
# the gaps, when CTest has no timings of an earlier run.
foreach(test IN ITEMS geometry paint close storage serving failures styles policy close_with_dialog)
  add_test(NAME window.${test}
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tests/window/${test}_test.sh")
  set_tests_properties(window.${test} PROPERTIES
    LABELS window
    TIMEOUT 300
    COST 30
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};ORVALUNE=$<TARGET_FILE:orvalune>;ORVALUNE_PROBE=$<TARGET_FILE:orvalune-probe>;CLOSE_WINDOW=$<TARGET_FILE:close-window>;REFUSE_CONTEXT_THREAD=$<TARGET_FILE:refuse-context-thread>"
  )
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/dev.cmake)
