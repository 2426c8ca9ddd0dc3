# The third-party notices of what the executable embeds: the packages of the front end's
# script bundle, as the front-end build lists them from the modules actually bundled
# (dist-notices/web.json, scripts/vite/notices.ts), each with its licence's name and text.
# Included by licence.cmake; the Debian copyright file gets a stanza per package, and the
# Windows installers' THIRD-PARTY-NOTICES.txt a section (windows/installers.cmake).

set(ORVALUNE_WEB_NOTICES "${PROJECT_SOURCE_DIR}/dist-notices/web.json")
if(NOT EXISTS "${ORVALUNE_WEB_NOTICES}")
  message(FATAL_ERROR "no ${ORVALUNE_WEB_NOTICES}, the notices of the front end's packages: build the front end first (make build)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVALUNE_WEB_NOTICES}")
file(READ "${ORVALUNE_WEB_NOTICES}" notices)

# Debian's short names where they differ from SPDX's (the Debian copyright format's list).
function(orvalune_debian_licence_name out spdx)
  string(REGEX REPLACE "[()]" "" name "${spdx}")
  string(REPLACE " OR " " or " name "${name}")
  string(REPLACE " AND " " and " name "${name}")
  string(REGEX REPLACE "(^| )MIT($| )" "\\1Expat\\2" name "${name}")
  string(REGEX REPLACE "BSD-([234])-Clause" "BSD-\\1-clause" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Per package: ORVALUNE_WEB_NOTICE_<i>_{NAME,VERSION,SPDX,TEXT}, i from 0 to COUNT - 1, and
# the Debian stanzas of all of them in ORVALUNE_WEB_COPYRIGHT_STANZAS.
string(JSON ORVALUNE_WEB_NOTICE_COUNT LENGTH "${notices}")
set(ORVALUNE_WEB_COPYRIGHT_STANZAS "")
set(index 0)
while(index LESS ORVALUNE_WEB_NOTICE_COUNT)
  foreach(field IN ITEMS name version identifier text)
    string(JSON value GET "${notices}" ${index} ${field})
    string(TOUPPER "${field}" key)
    string(REPLACE "IDENTIFIER" "SPDX" key "${key}")
    set(ORVALUNE_WEB_NOTICE_${index}_${key} "${value}")
  endforeach()
  set(name "${ORVALUNE_WEB_NOTICE_${index}_NAME}")
  set(text "${ORVALUNE_WEB_NOTICE_${index}_TEXT}")
  # The holders as the licence text names them; a text without any names the package.
  string(REGEX MATCHALL "(^|\n)[ \t]*Copyright[^\n]*" lines "${text}")
  set(holders "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[\n \t]*Copyright *(\\([cC]\\)|©)? *" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND holders "${line}")
    endif()
  endforeach()
  if(NOT holders)
    set(holders "the authors of ${name}")
  endif()
  list(JOIN holders "\n " holders)
  orvalune_debian_licence_name(licence_name "${ORVALUNE_WEB_NOTICE_${index}_SPDX}")
  orvalune_debian_field_text(licence_text "${text}")
  string(APPEND ORVALUNE_WEB_COPYRIGHT_STANZAS "\nFiles: node_modules/${name}/*\n"
    "Comment: ${name} ${ORVALUNE_WEB_NOTICE_${index}_VERSION}, compiled into the executable"
    " as part of its page\nCopyright: ${holders}\nLicense: ${licence_name}\n${licence_text}\n")
  math(EXPR index "${index} + 1")
endwhile()
unset(notices)
unset(index)
unset(value)
unset(key)
unset(lines)
unset(holders)
unset(licence_name)
unset(licence_text)
