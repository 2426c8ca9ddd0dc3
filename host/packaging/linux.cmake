# Installation on Linux (`cmake --install`) and the Debian package (`make package`, CPack),
# with their tests. Included by packaging.cmake.

include(GNUInstallDirs)

include("${CMAKE_CURRENT_LIST_DIR}/text-forms.cmake")
set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
# Debian package names are lower case, and the copyright file and the changelog must sit
# in the folder named after the package, whatever the case of the project's name.
string(TOLOWER "${PROJECT_NAME}" ORVALUNE_DEBIAN_PACKAGE)
set(ORVALUNE_MAINTAINER "${ORVALUNE_MAINTAINER_NAME} <${ORVALUNE_MAINTAINER_EMAIL}>")

# The desktop entry, the AppStream metadata and the icons are named by the identifier, the
# application id that the freedesktop conventions (and Wayland compositors) match a window
# against; the metadata names the entry as what starts the program.
set(ORVALUNE_EXECUTABLE "$<TARGET_FILE_NAME:orvalune>")
set(ORVALUNE_DESKTOP_ENTRY "${generated}/${ORVALUNE_IDENTIFIER}.desktop")
configure_file("${CMAKE_CURRENT_LIST_DIR}/desktop-entry.in" "${ORVALUNE_DESKTOP_ENTRY}.in" @ONLY)
file(GENERATE OUTPUT "${ORVALUNE_DESKTOP_ENTRY}" INPUT "${ORVALUNE_DESKTOP_ENTRY}.in")

set(ORVALUNE_METAINFO "${generated}/${ORVALUNE_IDENTIFIER}.metainfo.xml")
foreach(field IN ITEMS ORVALUNE_PRODUCT_NAME ORVALUNE_SUMMARY ORVALUNE_LONG_DESCRIPTION
    ORVALUNE_MAINTAINER_NAME ORVALUNE_IDENTIFIER ORVALUNE_EXECUTABLE_NAME)
  orvalune_xml_text(XML_${field} "${${field}}")
endforeach()
set(XML_CATEGORIES "")
foreach(category IN LISTS ORVALUNE_DESKTOP_CATEGORIES)
  string(APPEND XML_CATEGORIES "\n    <category>${category}</category>")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/metainfo.xml.in" "${ORVALUNE_METAINFO}" @ONLY)

# The manual page Debian asks of every program on the PATH, from the same identity, and the
# package's native changelog: compressed as Debian wants them, without a name or a time
# stamp, so the same sources give the same package.
foreach(field IN ITEMS ORVALUNE_PRODUCT_NAME ORVALUNE_SUMMARY ORVALUNE_LONG_DESCRIPTION
    ORVALUNE_EXECUTABLE_NAME ORVALUNE_IDENTIFIER)
  orvalune_troff_text(TROFF_${field} "${${field}}")
endforeach()
string(TOUPPER "${TROFF_ORVALUNE_EXECUTABLE_NAME}" TROFF_TITLE)
set(ORVALUNE_MANUAL_PAGE "${generated}/${ORVALUNE_EXECUTABLE_NAME}.1")
configure_file("${CMAKE_CURRENT_LIST_DIR}/manual-page.1.in" "${ORVALUNE_MANUAL_PAGE}" @ONLY)
# The changelog dates its entry as mail does (RFC 5322), at midnight UTC of the release day.
execute_process(COMMAND date -u -R -d "${ORVALUNE_RELEASE_DATE}"
  OUTPUT_VARIABLE ORVALUNE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ORVALUNE_RELEASE_DATE is \"${ORVALUNE_RELEASE_DATE}\", which is not a day of the calendar.")
endif()
set(ORVALUNE_CHANGELOG "${generated}/changelog")
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian-changelog.in" "${ORVALUNE_CHANGELOG}" @ONLY)
foreach(file IN ITEMS "${ORVALUNE_MANUAL_PAGE}" "${ORVALUNE_CHANGELOG}")
  execute_process(COMMAND gzip -9nkf "${file}" RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}: ${error}")
  endif()
endforeach()

install(TARGETS orvalune RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${ORVALUNE_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ORVALUNE_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${ORVALUNE_MANUAL_PAGE}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The packaging icons by the hicolor size each one is drawn at.
set(ORVALUNE_ICONS_DIR "${PROJECT_SOURCE_DIR}/host/icons")
foreach(icon IN LISTS ORVALUNE_PNG_ICONS)
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 file)
  list(GET icon 1 size)
  install(FILES "${ORVALUNE_ICONS_DIR}/${file}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps"
    RENAME "${ORVALUNE_IDENTIFIER}.png")
endforeach()

install(FILES "${ORVALUNE_DEBIAN_COPYRIGHT}" "${ORVALUNE_CHANGELOG}.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${ORVALUNE_DEBIAN_PACKAGE}")

# The AppArmor profile that lets the web process's sandbox start where Ubuntu restricts user
# namespaces. The package carries it beside its other data and its maintainer scripts put it
# in /etc/apparmor.d only where AppArmor can read it (debian-postinst.in says why).
set(ORVALUNE_PACKAGE_PREFIX /usr)
set(ORVALUNE_INSTALLED_EXECUTABLE "${ORVALUNE_PACKAGE_PREFIX}/${CMAKE_INSTALL_BINDIR}/${ORVALUNE_EXECUTABLE_NAME}")
set(ORVALUNE_PROFILE_DIR "${CMAKE_INSTALL_DATADIR}/${ORVALUNE_DEBIAN_PACKAGE}/apparmor")
set(ORVALUNE_SHIPPED_PROFILE "${ORVALUNE_PACKAGE_PREFIX}/${ORVALUNE_PROFILE_DIR}/${ORVALUNE_EXECUTABLE_NAME}")
set(ORVALUNE_APPARMOR_PROFILE "${generated}/apparmor/${ORVALUNE_EXECUTABLE_NAME}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/apparmor-profile.in" "${ORVALUNE_APPARMOR_PROFILE}" @ONLY)
install(FILES "${ORVALUNE_APPARMOR_PROFILE}" DESTINATION "${ORVALUNE_PROFILE_DIR}")
foreach(script IN ITEMS postinst postrm)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/debian-${script}.in" "${generated}/debian/${script}" @ONLY)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_DEBIAN_PACKAGE_NAME "${ORVALUNE_DEBIAN_PACKAGE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ORVALUNE_SUMMARY}")
# Debian keeps the lines of the long description within 80 columns, one space before each.
orvalune_wrap_text(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${ORVALUNE_LONG_DESCRIPTION}" 79)
set(CPACK_PACKAGE_VENDOR "${ORVALUNE_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${ORVALUNE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${ORVALUNE_PACKAGE_PREFIX}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${generated}/debian/postinst;${generated}/debian/postrm")
# The maintainer scripts executable, the control files readable, as lintian wants them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The dependencies are what the executable actually links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The test's environment is a CMake list, so the categories reach it separated by spaces.
list(JOIN ORVALUNE_DESKTOP_CATEGORIES " " categories_words)
add_test(NAME package.install COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../tests/packaging/install_test.sh")
set_tests_properties(package.install PROPERTIES
  LABELS package
  TIMEOUT 300
  COST 40
  ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};BUILD_DIR=${CMAKE_BINARY_DIR};EXECUTABLE=${ORVALUNE_EXECUTABLE};PRODUCT_NAME=${ORVALUNE_PRODUCT_NAME};IDENTIFIER=${ORVALUNE_IDENTIFIER};WINDOW_TITLE=${ORVALUNE_WINDOW_TITLE};VERSION=${PROJECT_VERSION};SUMMARY=${ORVALUNE_SUMMARY};LONG_DESCRIPTION=${ORVALUNE_LONG_DESCRIPTION};MAINTAINER_NAME=${ORVALUNE_MAINTAINER_NAME};MAINTAINER_EMAIL=${ORVALUNE_MAINTAINER_EMAIL};RELEASE_DATE=${ORVALUNE_RELEASE_DATE};DESKTOP_CATEGORIES=${categories_words};PACKAGE_NAME=${ORVALUNE_DEBIAN_PACKAGE};LICENSE_FILE=${ORVALUNE_LICENSE_FILE};WEB_NOTICES=${ORVALUNE_WEB_NOTICES}"
)

add_test(NAME package.apparmor COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../tests/packaging/apparmor_test.sh")
set_tests_properties(package.apparmor PROPERTIES
  LABELS package
  TIMEOUT 300
  COST 20
  ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};BUILD_DIR=${CMAKE_BINARY_DIR};EXECUTABLE=${ORVALUNE_EXECUTABLE_NAME};PACKAGE_NAME=${ORVALUNE_DEBIAN_PACKAGE}"
)

# The product renamed at the top of CMakeLists.txt, in a copy of the project that builds the
# host again: some minutes. Needs dist/ and the project's files as git lists them. Alone,
# since its build and its own window tests would starve the real-window tests beside it.
add_test(NAME identity.rename COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../tests/identity/rename_test.sh")
set_tests_properties(identity.rename PROPERTIES
  LABELS rename
  RUN_SERIAL TRUE
  TIMEOUT 1200
  ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};SOURCE_DIR=${PROJECT_SOURCE_DIR};IDENTITY=${CMAKE_BINARY_DIR}/identity.env;SCRATCH_DIR=${CMAKE_BINARY_DIR};ORVALUNE_CCACHE_DIR=${ORVALUNE_CCACHE_DIR}"
)

# An adopter's first hour: the product renamed and the demonstration board removed in a
# copy of the project, which then builds and passes its own suites, identity.rename among
# them. Ten minutes or more, alone for the same reason as identity.rename. It goes with the
# board, which scripts/remove-demo removes once.
set(adopter_test "${CMAKE_CURRENT_LIST_DIR}/../tests/adopter/adopter_test.sh")
if(EXISTS "${adopter_test}")
  add_test(NAME adopter.rename-and-remove-demo COMMAND bash "${adopter_test}")
  set_tests_properties(adopter.rename-and-remove-demo PROPERTIES
    LABELS adopter
    RUN_SERIAL TRUE
    TIMEOUT 2400
    ENVIRONMENT "TMPDIR=${ORVALUNE_TEST_TMPDIR};SOURCE_DIR=${PROJECT_SOURCE_DIR};SCRATCH_DIR=${CMAKE_BINARY_DIR};ORVALUNE_CCACHE_DIR=${ORVALUNE_CCACHE_DIR}"
  )
endif()
