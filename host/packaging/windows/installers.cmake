# The Windows installers of the executable, made on the build machine by `make
# windows-package`: an MSI (wixl, from msitools) and an NSIS installer (makensis). Both
# install for the current user alone, under %LOCALAPPDATA%\Programs\<product>, so neither
# asks for elevation. Included by packaging.cmake in the Windows build, after the licence.

# The licence with Windows line ends: Notepad before Windows 10 shows bare line feeds as
# one line.
set(ORVALUNE_WINDOWS_LICENCE "${CMAKE_CURRENT_BINARY_DIR}/generated/LICENSE.txt")
configure_file("${ORVALUNE_LICENSE_FILE}" "${ORVALUNE_WINDOWS_LICENCE}" @ONLY NEWLINE_STYLE CRLF)

# Everything installed, as "<installed name>|<source>", the executable first: the MSI's
# components, the NSIS installer's File and Delete lines and the test's expected files are
# all made from this list, so a file added to it reaches all three.
set(ORVALUNE_WINDOWS_FILES
  "$<TARGET_FILE_NAME:orvalune>|$<TARGET_FILE:orvalune>"
  "LICENSE.txt|${ORVALUNE_WINDOWS_LICENCE}"
)
# What the executable needs beside it (the WebView2 loader, when the build ships one) the
# platform's CMakeLists.txt names on the target, where it knows it:
#   set_property(TARGET orvalune APPEND PROPERTY ORVALUNE_BESIDE_EXECUTABLE <file>)
get_target_property(beside orvalune ORVALUNE_BESIDE_EXECUTABLE)
if(NOT beside)
  set(beside "")
endif()
foreach(file IN LISTS beside)
  cmake_path(GET file FILENAME name)
  list(APPEND ORVALUNE_WINDOWS_FILES "${name}|${file}")
endforeach()

# Windows Installer compares versions as major.minor.build with 255, 255 and 65535 as the
# largest fields; a larger one would make every upgrade decision wrong without a word. A
# version written with fewer parts has zeros for the rest.
set(major "${PROJECT_VERSION_MAJOR}")
set(minor "${PROJECT_VERSION_MINOR}")
set(patch "${PROJECT_VERSION_PATCH}")
foreach(part IN ITEMS minor patch)
  if("${${part}}" STREQUAL "")
    set(${part} 0)
  endif()
endforeach()
if(major GREATER 255 OR minor GREATER 255 OR patch GREATER 65534)
  message(FATAL_ERROR "The version ${PROJECT_VERSION} cannot be an installer's version: "
    "Windows Installer allows at most 255.255.65534 (major.minor.patch).")
endif()
set(ORVALUNE_MSI_VERSION "${major}.${minor}.${patch}")
# The MSI replaces every installed version up to and including its own (a rebuild of the
# same version too, rather than a second entry in the installed programs). wixl cannot
# make an upper bound inclusive, so the bound is the next patch, exclusive.
math(EXPR next_patch "${patch} + 1")
set(ORVALUNE_MSI_REPLACES_BELOW "${major}.${minor}.${next_patch}")

# The upgrade code ties every version of the product together. It is a name-based UUID of
# the identifier, so it stays the same from build to build and a product renamed to a new
# identifier gets its own, never replacing this one. The namespace is RFC 4122's for
# domain names, which the identifier is written as (reversed).
string(UUID ORVALUNE_UPGRADE_CODE NAMESPACE 6ba7b810-9dad-11d1-80b4-00c04fd430c8
  NAME "${ORVALUNE_IDENTIFIER}" TYPE SHA1 UPPER)

# The identity as each installer's language quotes it.
function(orvalune_xml_text out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
function(orvalune_nsis_text out value)
  string(REPLACE "$" "$$" value "${value}")
  string(REPLACE "\"" "$\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
foreach(field IN ITEMS ORVALUNE_PRODUCT_NAME PROJECT_DESCRIPTION ORVALUNE_IDENTIFIER ORVALUNE_COPYRIGHT)
  orvalune_xml_text(WXS_${field} "${${field}}")
  orvalune_nsis_text(NSI_${field} "${${field}}")
endforeach()
foreach(name IN ITEMS ORVALUNE_PRODUCT_NAME ORVALUNE_IDENTIFIER)
  if(${name} MATCHES "[\\\\/:*?\"<>|]")
    message(FATAL_ERROR "${name} \"${${name}}\" names a folder or a shortcut on Windows "
      "and cannot hold any of \\ / : * ? \" < > |")
  endif()
endforeach()

# wixl 0.101 takes only paths relative to its working folder, so both installers are made
# from a stage: the installed files under their installed names in files/, and the icon.
set(ORVALUNE_ICON "${PROJECT_SOURCE_DIR}/host/icons/icon.ico")
set(stage "${CMAKE_CURRENT_BINARY_DIR}/generated/installer-stage")
set(ORVALUNE_STAGED_ICON "${stage}/icon.ico")
set(stage_commands COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}/files"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage}/files"
  COMMAND "${CMAKE_COMMAND}" -E copy "${ORVALUNE_ICON}" "${ORVALUNE_STAGED_ICON}")

# The per-file lines of both installers. Every MSI component in the user's profile keeps
# its key path in the user's registry, as Windows Installer expects of per-user
# components; those values go when the component does.
set(WXS_FILE_COMPONENTS "")
set(WXS_FILE_REFS "")
set(NSI_FILE_INSTALLS "")
set(NSI_FILE_DELETES "")
set(ORVALUNE_WINDOWS_FILE_NAMES "")
set(index 0)
foreach(entry IN LISTS ORVALUNE_WINDOWS_FILES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  if(index EQUAL 0)
    set(id "Executable")
  else()
    set(id "File${index}")
  endif()
  string(APPEND WXS_FILE_COMPONENTS
    "            <Component Id=\"${id}\" Guid=\"*\">\n"
    "              <File Id=\"${id}\" Name=\"${name}\" Source=\"files/${name}\"/>\n"
    "              <RegistryValue Root=\"HKCU\" Key=\"Software\\${WXS_ORVALUNE_PRODUCT_NAME}\\Installer\" Name=\"${name}\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n"
    "            </Component>\n")
  string(APPEND WXS_FILE_REFS "      <ComponentRef Id=\"${id}\"/>\n")
  string(APPEND NSI_FILE_INSTALLS "  File \"${stage}/files/${name}\"\n")
  list(APPEND stage_commands COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${stage}/files/${name}")
  string(APPEND NSI_FILE_DELETES "  Delete \"$INSTDIR\\${name}\"\n")
  list(APPEND ORVALUNE_WINDOWS_FILE_NAMES "${name}")
  math(EXPR index "${index} + 1")
endforeach()

set(ORVALUNE_MSI "${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-x64.msi")
set(ORVALUNE_SETUP "${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-x64-setup.exe")

set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/installer.wxs.in" "${generated}/installer.wxs.in" @ONLY)
file(GENERATE OUTPUT "${generated}/installer.wxs" INPUT "${generated}/installer.wxs.in")
configure_file("${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in" "${generated}/installer.nsi.in" @ONLY)
file(GENERATE OUTPUT "${generated}/installer.nsi" INPUT "${generated}/installer.nsi.in")

find_program(ORVALUNE_WIXL wixl)
find_program(ORVALUNE_MAKENSIS makensis)
set(installer_inputs orvalune "${ORVALUNE_WINDOWS_LICENCE}" "${ORVALUNE_ICON}" ${beside})
add_custom_command(
  OUTPUT "${stage}/stamp"
  ${stage_commands}
  COMMAND "${CMAKE_COMMAND}" -E touch "${stage}/stamp"
  DEPENDS ${installer_inputs}
  COMMENT "Staging the installers' files"
  VERBATIM
)
if(ORVALUNE_WIXL)
  # The MSI's version comes in as variables, so a test can make an older build of the
  # same package.
  add_custom_command(
    OUTPUT "${ORVALUNE_MSI}"
    COMMAND "${ORVALUNE_WIXL}" --arch x64 -D "ProductVersion=${ORVALUNE_MSI_VERSION}"
            -D "ReplacesBelow=${ORVALUNE_MSI_REPLACES_BELOW}" -o "${ORVALUNE_MSI}"
            "${generated}/installer.wxs"
    DEPENDS "${stage}/stamp" "${generated}/installer.wxs"
    WORKING_DIRECTORY "${stage}"
    COMMENT "Making the MSI"
    VERBATIM
  )
else()
  add_custom_command(
    OUTPUT "${ORVALUNE_MSI}"
    COMMAND "${CMAKE_COMMAND}" -E echo "wixl is missing: apt-get install wixl (scripts/bootstrap installs it)"
    COMMAND "${CMAKE_COMMAND}" -E false
    VERBATIM
  )
endif()
if(ORVALUNE_MAKENSIS)
  add_custom_command(
    OUTPUT "${ORVALUNE_SETUP}"
    COMMAND "${ORVALUNE_MAKENSIS}" -V2 -NOCD "${generated}/installer.nsi"
    DEPENDS "${stage}/stamp" "${generated}/installer.nsi"
    COMMENT "Making the NSIS installer"
    VERBATIM
  )
else()
  add_custom_command(
    OUTPUT "${ORVALUNE_SETUP}"
    COMMAND "${CMAKE_COMMAND}" -E echo "makensis is missing: apt-get install nsis (scripts/bootstrap installs it)"
    COMMAND "${CMAKE_COMMAND}" -E false
    VERBATIM
  )
endif()
add_custom_target(windows-package DEPENDS "${ORVALUNE_MSI}" "${ORVALUNE_SETUP}")

string(REPLACE ";" "," files "${ORVALUNE_WINDOWS_FILE_NAMES}")
set(ORVALUNE_INSTALLERS_TEST_ENVIRONMENT
  "MSI=${ORVALUNE_MSI}"
  "SETUP=${ORVALUNE_SETUP}"
  "WXS=${generated}/installer.wxs"
  "NSI=${generated}/installer.nsi"
  "MAKENSIS=${ORVALUNE_MAKENSIS}"
  "STAGE=${stage}"
  "WIXL=${ORVALUNE_WIXL}"
  "ICON=${ORVALUNE_ICON}"
  "LICENCE=${ORVALUNE_WINDOWS_LICENCE}"
  "INSTALLED_FILES=${files}"
  "PRODUCT_NAME=${ORVALUNE_PRODUCT_NAME}"
  "IDENTIFIER=${ORVALUNE_IDENTIFIER}"
  "VERSION=${PROJECT_VERSION}"
)
unset(beside)
unset(files)
unset(generated)
unset(stage)
unset(stage_commands)
unset(installer_inputs)
unset(major)
unset(minor)
unset(patch)
unset(next_patch)
unset(index)
unset(id)
unset(name)
unset(source)
unset(entry)
unset(field)
unset(part)
unset(file)
