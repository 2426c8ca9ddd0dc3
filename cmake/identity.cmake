# The product's identity, as written at the top of the top CMakeLists.txt, checked once and
# handed on: to the compiled-in configuration (identity.h, generated), to the scripts that
# run the built executable (identity.env in the build folder) and, through the variables
# themselves, to the desktop entry, the icons and the package.

# Refuses, with one line saying why, a value the places that carry it would not take.
function(_identity_require variable pattern meaning)
  if(NOT "${${variable}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${variable} is \"${${variable}}\"; it must be ${meaning}.")
  endif()
endfunction()
# Text goes into CMake lists (test environments) and desktop entry lines, hence no ';' and
# one line.
set(_one_line "^[^;\n\r]+$")
set(_one_line_meaning "one line of text without a semicolon")
_identity_require(ORVALUNE_IDENTIFIER "^[A-Za-z_][A-Za-z0-9_-]*([.][A-Za-z_][A-Za-z0-9_-]*)+$"
  "a reverse domain name such as com.example.app: two parts or more of letters, digits, _ and -, none starting with a digit")
_identity_require(ORVALUNE_EXECUTABLE_NAME "^[A-Za-z0-9_][A-Za-z0-9._+-]*$"
  "a file name of letters, digits and . _ + -")
_identity_require(PROJECT_NAME "^[a-z0-9][a-z0-9+.-]+$"
  "a Debian package name: two characters or more of lower-case letters, digits and + . -")
_identity_require(ORVALUNE_PRODUCT_NAME "${_one_line}" "${_one_line_meaning}")
_identity_require(ORVALUNE_WINDOW_TITLE "${_one_line}" "${_one_line_meaning}")
_identity_require(PROJECT_DESCRIPTION "${_one_line}" "${_one_line_meaning}")
_identity_require(ORVALUNE_SUMMARY "${_one_line}" "${_one_line_meaning}")
_identity_require(ORVALUNE_LONG_DESCRIPTION "${_one_line}" "${_one_line_meaning}")
_identity_require(ORVALUNE_PUBLISHER "${_one_line}" "${_one_line_meaning}")
# The categories are words of the desktop entry's list, which ';' separates.
_identity_require(ORVALUNE_DESKTOP_CATEGORIES "^[A-Za-z0-9-]+(;[A-Za-z0-9-]+)*$"
  "one desktop category or more, each a word of letters, digits and -, such as Office;ProjectManagement")
# The maintainer becomes Debian's "Name <address>": a comma would make it two people.
_identity_require(ORVALUNE_MAINTAINER_NAME "^[^;,<>\"\n\r]+$" "a name without , < > \" or ;")
_identity_require(ORVALUNE_MAINTAINER_EMAIL "^[^@<>,; \t\n\r]+@[A-Za-z0-9-]+([.][A-Za-z0-9-]+)+$"
  "a mail address such as maintainers@example.invalid")
_identity_require(ORVALUNE_RELEASE_DATE "^[0-9][0-9][0-9][0-9]-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$"
  "a date written yyyy-mm-dd")
string(LENGTH "${ORVALUNE_IDENTIFIER}" _identifier_length)
if(_identifier_length GREATER 255)
  message(FATAL_ERROR "ORVALUNE_IDENTIFIER is longer than 255 characters, which GLib refuses.")
endif()

# The names as shell assignments, for scripts that run what the build made (make run, make
# dev, the window screenshots) and for the tests that look for them; the categories are
# written as the desktop entry lists them, separated by ';'.
function(_identity_shell_word out value)
  string(REPLACE "'" "'\\''" value "${value}")
  set(${out} "'${value}'" PARENT_SCOPE)
endfunction()
set(_identity_env "# Written by CMake from the top CMakeLists.txt.\n")
foreach(pair IN ITEMS "PRODUCT_NAME|ORVALUNE_PRODUCT_NAME" "IDENTIFIER|ORVALUNE_IDENTIFIER"
    "EXECUTABLE|ORVALUNE_EXECUTABLE_NAME" "WINDOW_TITLE|ORVALUNE_WINDOW_TITLE"
    "PACKAGE_NAME|PROJECT_NAME" "VERSION|PROJECT_VERSION" "DESCRIPTION|PROJECT_DESCRIPTION"
    "SUMMARY|ORVALUNE_SUMMARY" "MAINTAINER_NAME|ORVALUNE_MAINTAINER_NAME"
    "MAINTAINER_EMAIL|ORVALUNE_MAINTAINER_EMAIL" "PUBLISHER|ORVALUNE_PUBLISHER"
    "DESKTOP_CATEGORIES|ORVALUNE_DESKTOP_CATEGORIES")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 variable)
  _identity_shell_word(word "${${variable}}")
  string(APPEND _identity_env "${name}=${word}\n")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/identity.env" "${_identity_env}")

# The same names as C++ string literals, for host/src/identity.h.in.
function(_identity_cpp_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
_identity_cpp_string(ORVALUNE_PRODUCT_NAME_CPP "${ORVALUNE_PRODUCT_NAME}")
_identity_cpp_string(ORVALUNE_IDENTIFIER_CPP "${ORVALUNE_IDENTIFIER}")
_identity_cpp_string(ORVALUNE_EXECUTABLE_NAME_CPP "${ORVALUNE_EXECUTABLE_NAME}")
_identity_cpp_string(ORVALUNE_WINDOW_TITLE_CPP "${ORVALUNE_WINDOW_TITLE}")
_identity_cpp_string(ORVALUNE_VERSION_CPP "${PROJECT_VERSION}")
_identity_cpp_string(ORVALUNE_DESCRIPTION_CPP "${PROJECT_DESCRIPTION}")
# The page's language, as its entry document's <html lang> gives it, for the web view
# (HostConfig::language): read from the page itself, so the two cannot disagree.
set(_entry_document "${CMAKE_CURRENT_LIST_DIR}/../web/index.html")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_entry_document}")
file(READ "${_entry_document}" _entry_text)
if(NOT _entry_text MATCHES "<html[^>]*[ \t\n]lang=\"([A-Za-z0-9-]+)\"")
  message(FATAL_ERROR "web/index.html names no language: its <html> element needs lang=\"…\" (a BCP 47 tag)")
endif()
_identity_cpp_string(ORVALUNE_PAGE_LANGUAGE_CPP "${CMAKE_MATCH_1}")
set(ORVALUNE_IDENTITY_INCLUDE_DIR "${CMAKE_BINARY_DIR}/generated/identity")
configure_file("${CMAKE_CURRENT_LIST_DIR}/../host/src/identity.h.in"
  "${ORVALUNE_IDENTITY_INCLUDE_DIR}/identity.h" @ONLY)
