# Microsoft's WebView2 SDK for the Windows build: the headers and the x64 loader DLL.
#
# Taken from an unpacked copy of the NuGet package when WEBVIEW2_SDK_DIR names one (the
# folder that holds build/native/), otherwise restored by `dotnet restore` of the pinned
# WebView2Sdk.csproj into the build folder, once. Sets
#   WEBVIEW2_SDK_FOUND       whether the web view layer can be built
#   WEBVIEW2_SDK_MISSING     one line saying why not, when it cannot
#   WEBVIEW2_LOADER_DLL      WebView2Loader.dll for x64, shipped beside the executable
#   WEBVIEW2_SDK_LICENCE     the package's LICENSE.txt, whose notice goes with the loader
# and the INTERFACE target orvalune_webview2_sdk with the include folders.

set(WEBVIEW2_SDK_DIR "$ENV{WEBVIEW2_SDK_DIR}" CACHE PATH
  "An unpacked Microsoft.Web.WebView2 NuGet package; empty restores it with dotnet")

set(WEBVIEW2_SDK_FOUND FALSE)
set(WEBVIEW2_SDK_MISSING "")
set(_webview2_project "${CMAKE_CURRENT_LIST_DIR}/WebView2Sdk.csproj")

if(WEBVIEW2_SDK_DIR)
  set(_webview2_root "${WEBVIEW2_SDK_DIR}")
  set(_webview2_source "WEBVIEW2_SDK_DIR")
else()
  # The pinned version is read from the project, so it is written in one place only.
  file(READ "${_webview2_project}" _webview2_csproj)
  string(REGEX MATCH "Include=\"Microsoft.Web.WebView2\" Version=\"([^\"]+)\"" _ "${_webview2_csproj}")
  set(_webview2_version "${CMAKE_MATCH_1}")
  set(_webview2_restore "${CMAKE_BINARY_DIR}/webview2-sdk")
  set(_webview2_root "${_webview2_restore}/packages/microsoft.web.webview2/${_webview2_version}")
  set(_webview2_source "dotnet restore of Microsoft.Web.WebView2 ${_webview2_version}")
  if(NOT EXISTS "${_webview2_root}/build/native/include/WebView2.h")
    find_program(DOTNET_EXECUTABLE dotnet)
    if(NOT DOTNET_EXECUTABLE)
      set(WEBVIEW2_SDK_MISSING
        "no WebView2 SDK: install the .NET SDK (dotnet) or set WEBVIEW2_SDK_DIR to an unpacked Microsoft.Web.WebView2 package")
    else()
      message(STATUS "Restoring Microsoft.Web.WebView2 ${_webview2_version} with dotnet")
      # Everything the restore writes (its project files and NuGet's download cache) stays
      # in the build folder, so the source tree and the user's home are left as they were.
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env
          DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
          "NUGET_HTTP_CACHE_PATH=${_webview2_restore}/http-cache"
          "${DOTNET_EXECUTABLE}" restore "${_webview2_project}"
          --packages "${_webview2_restore}/packages"
          "-p:BaseIntermediateOutputPath=${_webview2_restore}/obj/"
        RESULT_VARIABLE _webview2_status
        OUTPUT_VARIABLE _webview2_output
        ERROR_VARIABLE _webview2_output)
      if(NOT _webview2_status EQUAL 0)
        string(REGEX MATCH "error [^\n]*" _webview2_error "${_webview2_output}")
        set(WEBVIEW2_SDK_MISSING
          "no WebView2 SDK: dotnet restore of Microsoft.Web.WebView2 ${_webview2_version} failed (${_webview2_error})")
      endif()
    endif()
  endif()
endif()

if(NOT WEBVIEW2_SDK_MISSING)
  set(_webview2_native "${_webview2_root}/build/native")
  foreach(_webview2_file IN ITEMS include/WebView2.h include/WebView2EnvironmentOptions.h
                                  x64/WebView2Loader.dll)
    if(NOT EXISTS "${_webview2_native}/${_webview2_file}")
      set(WEBVIEW2_SDK_MISSING
        "no WebView2 SDK: ${_webview2_source} gave no build/native/${_webview2_file}")
      break()
    endif()
  endforeach()
endif()

if(NOT WEBVIEW2_SDK_MISSING AND NOT EXISTS "${_webview2_root}/LICENSE.txt")
  set(WEBVIEW2_SDK_MISSING
    "no WebView2 SDK: ${_webview2_source} gave no LICENSE.txt, whose notice must go with its loader")
endif()

if(WEBVIEW2_SDK_MISSING)
  return()
endif()

set(WEBVIEW2_SDK_FOUND TRUE)
set(WEBVIEW2_LOADER_DLL "${_webview2_native}/x64/WebView2Loader.dll")
set(WEBVIEW2_SDK_LICENCE "${_webview2_root}/LICENSE.txt")

if(NOT TARGET orvalune_webview2_sdk)
  add_library(orvalune_webview2_sdk INTERFACE)
  # SYSTEM: the SDK's generated headers are not ours to warn about.
  target_include_directories(orvalune_webview2_sdk SYSTEM INTERFACE "${_webview2_native}/include")
  if(MINGW)
    # WebView2.h includes "EventToken.h", which mingw-w64 spells eventtoken.h; a file
    # system that tells case apart needs this one-line bridge. (On Windows itself it would
    # shadow the SDK's own header, hence mingw only.)
    set(_webview2_compat "${CMAKE_BINARY_DIR}/webview2-sdk/compat")
    if(NOT EXISTS "${_webview2_compat}/EventToken.h")
      file(WRITE "${_webview2_compat}/EventToken.h" "#pragma once\n#include <eventtoken.h>\n")
    endif()
    target_include_directories(orvalune_webview2_sdk SYSTEM INTERFACE "${_webview2_compat}")
  endif()
endif()
message(STATUS "WebView2 SDK: ${_webview2_native}")
