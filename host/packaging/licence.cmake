# The licence is written once, in LICENSE at the top of the repository; every package
# carries it from there. Its holders are the file's "Copyright (c)" lines, as many as it
# has (a product built on this one keeps the starter's beside its own, as the MIT licence
# asks), and its terms are the text after the last of them. Debian names the MIT licence
# "Expat", SPDX (the AppStream metadata) "MIT"; a product under another licence changes
# LICENSE and the short names below together.
set(ORVALUNE_LICENSE_FILE "${PROJECT_SOURCE_DIR}/LICENSE")
set(ORVALUNE_LICENSE_NAME "Expat")
set(ORVALUNE_LICENSE_SPDX "MIT")

# Debian's machine-readable copyright format: text continuing a field, each line indented
# by one space and each empty line written as " .".
function(orvalune_debian_field_text out text)
  string(REGEX REPLACE "[ \t\r]+\n" "\n" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  while(text MATCHES "\n\n")
    string(REPLACE "\n\n" "\n.\n" text "${text}")
  endwhile()
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVALUNE_LICENSE_FILE}")
file(READ "${ORVALUNE_LICENSE_FILE}" licence)
# Line by line: the holders are the "Copyright (c)" lines, blank lines between them aside;
# the terms start at the first other line after them.
set(ORVALUNE_COPYRIGHT_HOLDERS "")
set(terms "")
set(rest "${licence}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  if(line MATCHES "^Copyright \\([cC]\\) +([^\r]*[^ \t\r])")
    list(APPEND ORVALUNE_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
  elseif(ORVALUNE_COPYRIGHT_HOLDERS AND NOT line MATCHES "^[ \t\r]*$")
    set(terms "${line}\n${rest}")
    break()
  endif()
endwhile()
string(STRIP "${terms}" terms)
if(NOT ORVALUNE_COPYRIGHT_HOLDERS OR terms STREQUAL "")
  message(FATAL_ERROR "${ORVALUNE_LICENSE_FILE} has no \"Copyright (c) <year> <holder>\" line followed by the licence's terms")
endif()
# One line, for the Windows installers' copyright fields.
list(JOIN ORVALUNE_COPYRIGHT_HOLDERS "; " ORVALUNE_COPYRIGHT)
# One holder a line, for Debian's Copyright field.
list(JOIN ORVALUNE_COPYRIGHT_HOLDERS "\n " ORVALUNE_DEBIAN_COPYRIGHT_HOLDERS)
orvalune_debian_field_text(ORVALUNE_LICENSE_TERMS "${terms}")

include("${CMAKE_CURRENT_LIST_DIR}/notices.cmake")

set(ORVALUNE_DEBIAN_COPYRIGHT "${CMAKE_CURRENT_BINARY_DIR}/generated/copyright")
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian-copyright.in" "${ORVALUNE_DEBIAN_COPYRIGHT}" @ONLY)
unset(licence)
unset(terms)
unset(rest)
unset(line)
