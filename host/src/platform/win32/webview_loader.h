#pragma once

// WebView2Loader.dll, the SDK's small loader that finds the installed WebView2 runtime.
// Its static form is built for Microsoft's C runtime (stack cookies, guarded indirect
// calls, thread-safe statics) and does not link with mingw-w64, so the DLL ships beside
// the executable and is loaded from there at run time.

#include <WebView2.h>
#include <windows.h>

#include <string>
#include <variant>

#include "platform/platform.h"

namespace orvalune::platform {

using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

// CreateCoreWebView2EnvironmentWithOptions from the loader in the executable's own folder
// (never from the search path, where another program's copy could be found first), or
// why it cannot be had.
std::variant<CreateEnvironmentFunction, ShellFailure> loadWebView2Loader();

}  // namespace orvalune::platform
