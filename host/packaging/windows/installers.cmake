# The Windows installers of the executable, made on the build machine by `make
# windows-package`: an MSI (wixl, from msitools) and an NSIS installer (makensis). Both
# install for the current user alone, under %LOCALAPPDATA%\Programs\<product>, so neither
# asks for elevation. Included by packaging.cmake in the Windows build, after the licence.

# The licence with Windows line ends: Notepad before Windows 10 shows bare line feeds as
# one line.
set(ORVALUNE_WINDOWS_LICENCE "${CMAKE_CURRENT_BINARY_DIR}/generated/LICENSE.txt")
configure_file("${ORVALUNE_LICENSE_FILE}" "${ORVALUNE_WINDOWS_LICENCE}" @ONLY NEWLINE_STYLE CRLF)

# The notices of everything of others' the program carries, each followed by its licence:
# the packages compiled into its page (notices.cmake) and what the platform names on the
# target, where it knows it: "<what>|<its licence file>" in ORVALUNE_NOTICES.
set(notices "${ORVALUNE_PRODUCT_NAME} carries the work of others, each part under its own licence, which follows its name.\n")
set(index 0)
while(index LESS ORVALUNE_WEB_NOTICE_COUNT)
  string(APPEND notices "\n==== ${ORVALUNE_WEB_NOTICE_${index}_NAME} ${ORVALUNE_WEB_NOTICE_${index}_VERSION}"
    " (${ORVALUNE_WEB_NOTICE_${index}_SPDX}), compiled into the executable as part of its page\n\n"
    "${ORVALUNE_WEB_NOTICE_${index}_TEXT}\n")
  math(EXPR index "${index} + 1")
endwhile()
get_target_property(parts orvalune ORVALUNE_NOTICES)
if(NOT parts)
  set(parts "")
endif()
foreach(part IN LISTS parts)
  string(FIND "${part}" "|" bar REVERSE)
  string(SUBSTRING "${part}" 0 ${bar} what)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${part}" ${bar} -1 licence)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${licence}")
  file(READ "${licence}" text)
  string(STRIP "${text}" text)
  string(APPEND notices "\n==== ${what}\n\n${text}\n")
endforeach()
# Windows line ends, as the licence's, written as they are: a licence text may hold
# anything configure_file would take for a variable.
string(REPLACE "\r\n" "\n" notices "${notices}")
string(REPLACE "\n" "\r\n" notices "${notices}")
set(ORVALUNE_WINDOWS_NOTICES "${CMAKE_CURRENT_BINARY_DIR}/generated/THIRD-PARTY-NOTICES.txt")
# Replaced only when it changes, so a configure alone does not remake the installers.
file(WRITE "${ORVALUNE_WINDOWS_NOTICES}.new" "${notices}")
configure_file("${ORVALUNE_WINDOWS_NOTICES}.new" "${ORVALUNE_WINDOWS_NOTICES}" COPYONLY)
unset(notices)
unset(parts)
unset(text)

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
# Last, so the files before it keep the installers' component names they had.
list(APPEND ORVALUNE_WINDOWS_FILES "THIRD-PARTY-NOTICES.txt|${ORVALUNE_WINDOWS_NOTICES}")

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
include("${CMAKE_CURRENT_LIST_DIR}/../text-forms.cmake")
function(orvalune_nsis_text out value)
  string(REPLACE "$" "$$" value "${value}")
  string(REPLACE "\"" "$\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
function(orvalune_shell_text out value)
  string(REPLACE "'" "'\\''" value "${value}")
  set(${out} "'${value}'" PARENT_SCOPE)
endfunction()
foreach(field IN ITEMS ORVALUNE_PRODUCT_NAME ORVALUNE_PUBLISHER PROJECT_DESCRIPTION ORVALUNE_IDENTIFIER
    ORVALUNE_COPYRIGHT)
  orvalune_xml_text(WXS_${field} "${${field}}")
  orvalune_nsis_text(NSI_${field} "${${field}}")
endforeach()
foreach(name IN ITEMS ORVALUNE_PRODUCT_NAME ORVALUNE_IDENTIFIER)
  if(${name} MATCHES "[\\\\/:*?\"<>|]")
    message(FATAL_ERROR "${name} \"${${name}}\" names a folder or a shortcut on Windows "
      "and cannot hold any of \\ / : * ? \" < > |")
  endif()
endforeach()

# The program's own words for a missing WebView2 runtime, which the NSIS installer shows
# when it finds none: read from the header that holds them, whose literals have no escape
# but \n, so the two dialogs cannot drift apart.
set(words_file "${PROJECT_SOURCE_DIR}/host/src/platform/win32/missing_runtime_text.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${words_file}")
file(READ "${words_file}" words)
string(REGEX MATCH "kMissingRuntimeText\\[\\] =([^;]*);" words "${words}")
string(REGEX MATCHALL "L\"[^\"]*\"" pieces "${CMAKE_MATCH_1}")
set(words "")
foreach(piece IN LISTS pieces)
  string(REGEX REPLACE "^L\"(.*)\"$" "\\1" piece "${piece}")
  string(APPEND words "${piece}")
endforeach()
string(REPLACE "\\n" "\n" words "${words}")
if(words STREQUAL "" OR words MATCHES "\\\\")
  message(FATAL_ERROR "kMissingRuntimeText in ${words_file} is not plain wide literals "
    "with no escape but \\n, the form the installer reads it in")
endif()
orvalune_nsis_text(NSI_MISSING_RUNTIME_TEXT "${words}")
string(REPLACE "\n" "$\\n" NSI_MISSING_RUNTIME_TEXT "${NSI_MISSING_RUNTIME_TEXT}")
# The same as one line, for the log of a silent installation.
string(REGEX REPLACE "\n+" " " NSI_MISSING_RUNTIME_LINE "${words}")
orvalune_nsis_text(NSI_MISSING_RUNTIME_LINE "${NSI_MISSING_RUNTIME_LINE}")

# Both installers are made from a stage, the installed files under their installed names in
# files/ (signed when the build signs) and the icon: wixl 0.101 takes only paths relative
# to its working folder. make-installers writes it.
set(ORVALUNE_ICON "${PROJECT_SOURCE_DIR}/host/icons/icon.ico")
set(stage "${CMAKE_CURRENT_BINARY_DIR}/generated/installer-stage")
set(ORVALUNE_INSTALLER_STAGE "${stage}")

# The per-file lines of both installers. Every MSI component in the user's profile keeps
# its key path in the user's registry, as Windows Installer expects of per-user
# components; those values go when the component does.
set(WXS_FILE_COMPONENTS "")
set(WXS_FILE_REFS "")
set(NSI_FILE_INSTALLS "")
set(NSI_FILE_DELETES "")
set(ORVALUNE_WINDOWS_FILE_NAMES "")
set(settings_files "")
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
  string(APPEND NSI_FILE_INSTALLS "  File \"\${STAGE}/files/${name}\"\n")
  orvalune_shell_text(file_entry "${name}|${source}")
  string(APPEND settings_files " ${file_entry}")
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

# Signing and the WebView2 bootstrapper are the build's choice: `make windows-package
# SIGN_PFX=... SIGN_PASSWORD_FILE=...` sets them (README, Signing), or -D at configure time.
set(SIGN_PFX "" CACHE FILEPATH "PKCS#12 file (.pfx) whose certificate signs the program and the installers")
set(SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of SIGN_PFX")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signatures; none when empty")
set(SIGN_COMMAND "" CACHE STRING "Command that signs the file whose path it is given, instead of SIGN_PFX")
set(WEBVIEW2_BOOTSTRAPPER "" CACHE FILEPATH "Microsoft's MicrosoftEdgeWebview2Setup.exe, carried by the NSIS installer")

# A relative path is taken from the project's folder, where make runs.
foreach(setting IN ITEMS SIGN_PFX SIGN_PASSWORD_FILE WEBVIEW2_BOOTSTRAPPER)
  set(${setting}_PATH "${${setting}}")
  if(NOT ${setting}_PATH STREQUAL "")
    cmake_path(ABSOLUTE_PATH ${setting}_PATH BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" NORMALIZE)
  endif()
endforeach()

set(settings "${generated}/installers.settings")
set(settings_text "# Written by installers.cmake for make-installers.\n")
foreach(entry IN ITEMS
    "STAGE|${stage}" "ICON|${ORVALUNE_ICON}" "WXS|${generated}/installer.wxs"
    "NSI|${generated}/installer.nsi" "MSI|${ORVALUNE_MSI}" "SETUP|${ORVALUNE_SETUP}"
    "WIXL|${ORVALUNE_WIXL}" "MAKENSIS|${ORVALUNE_MAKENSIS}" "MSI_VERSION|${ORVALUNE_MSI_VERSION}"
    "MSI_REPLACES_BELOW|${ORVALUNE_MSI_REPLACES_BELOW}" "PRODUCT_NAME|${ORVALUNE_PRODUCT_NAME}"
    "SIGN_PFX|${SIGN_PFX_PATH}" "SIGN_PASSWORD_FILE|${SIGN_PASSWORD_FILE_PATH}"
    "SIGN_TIMESTAMP_URL|${SIGN_TIMESTAMP_URL}" "SIGN_COMMAND|${SIGN_COMMAND}"
    "WEBVIEW2_BOOTSTRAPPER|${WEBVIEW2_BOOTSTRAPPER_PATH}")
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${entry}" ${bar} -1 value)
  orvalune_shell_text(value "${value}")
  string(APPEND settings_text "${name}=${value}\n")
endforeach()
string(APPEND settings_text "FILES=(${settings_files} )\n")
file(GENERATE OUTPUT "${settings}" CONTENT "${settings_text}")

# Whatever signs, and what the NSIS installer carries, is an input too; a file that is
# missing is for make-installers to name, in one line.
set(package_inputs "")
foreach(file IN ITEMS "${SIGN_PFX_PATH}" "${SIGN_PASSWORD_FILE_PATH}" "${WEBVIEW2_BOOTSTRAPPER_PATH}")
  if(NOT file STREQUAL "" AND EXISTS "${file}")
    list(APPEND package_inputs "${file}")
  endif()
endforeach()
set(make_installers "${CMAKE_CURRENT_LIST_DIR}/make-installers")
add_custom_command(
  OUTPUT "${ORVALUNE_MSI}" "${ORVALUNE_SETUP}"
  COMMAND "${make_installers}" "${settings}"
  DEPENDS orvalune "${ORVALUNE_WINDOWS_LICENCE}" "${ORVALUNE_ICON}" ${beside} "${settings}"
          "${generated}/installer.wxs" "${generated}/installer.nsi" "${make_installers}"
          "${CMAKE_CURRENT_LIST_DIR}/sign-file" ${package_inputs}
  COMMENT "Making the installers"
  VERBATIM
)
add_custom_target(windows-package DEPENDS "${ORVALUNE_MSI}" "${ORVALUNE_SETUP}")

string(REPLACE ";" "," files "${ORVALUNE_WINDOWS_FILE_NAMES}")
set(ORVALUNE_INSTALLERS_TEST_ENVIRONMENT
  "WEB_NOTICES=${ORVALUNE_WEB_NOTICES}"
  "MSI=${ORVALUNE_MSI}"
  "SETUP=${ORVALUNE_SETUP}"
  "WXS=${generated}/installer.wxs"
  "NSI=${generated}/installer.nsi"
  "MAKENSIS=${ORVALUNE_MAKENSIS}"
  "STAGE=${stage}"
  "SETTINGS=${settings}"
  "MAKE_INSTALLERS=${make_installers}"
  "WIXL=${ORVALUNE_WIXL}"
  "ICON=${ORVALUNE_ICON}"
  "LICENCE=${ORVALUNE_WINDOWS_LICENCE}"
  "INSTALLED_FILES=${files}"
  "PRODUCT_NAME=${ORVALUNE_PRODUCT_NAME}"
  "PUBLISHER=${ORVALUNE_PUBLISHER}"
  "IDENTIFIER=${ORVALUNE_IDENTIFIER}"
  "VERSION=${PROJECT_VERSION}"
)
unset(beside)
unset(files)
unset(generated)
unset(stage)
unset(settings)
unset(settings_text)
unset(settings_files)
unset(file_entry)
unset(package_inputs)
unset(setting)
unset(SIGN_PFX_PATH)
unset(SIGN_PASSWORD_FILE_PATH)
unset(WEBVIEW2_BOOTSTRAPPER_PATH)
unset(make_installers)
unset(words)
unset(words_file)
unset(pieces)
unset(piece)
unset(bar)
unset(value)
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
