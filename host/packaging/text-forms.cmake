# The identity's text in the forms the generated package and resource files take it. Each
# function sets <out> in the caller's scope.

# XML character data or a quoted attribute value: the markup characters as entities.
function(orvalune_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A resource script's string: a backslash escapes, and a quote is written twice.
function(orvalune_rc_text out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text for a troff line or a quoted macro argument: a backslash printed as itself and a
# double quote that cannot end the argument. The templates start each text line with \&,
# so a leading . or ' is never read as a request.
function(orvalune_troff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The words of one paragraph in lines of at most <width> bytes (a word longer than that
# alone on its line).
function(orvalune_wrap_text out text width)
  string(REGEX MATCHALL "[^ ]+" words "${text}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()
