#pragma once

// The web view layer as the window shell sees it.

#include <windows.h>

#include <functional>
#include <optional>

#include "lib.h"
#include "platform/platform.h"

namespace orvalune::platform {

// Ends the program: the shell stops its loop and runShell returns the failure.
using WebViewFailed = std::function<void(ShellFailure)>;

// Fills `window`'s client area with a web view that keeps its data in the folder of
// webViewDataFolder, routes every request for the application origin to the serving core
// and opens startAddress. Called on the main thread once the window exists; the view lives
// as long as the window and follows its size. Returns why the web view could not be
// created; what fails later (the runtime answers through the message loop, and its
// processes may end) goes to `failed`, on the same thread. When no runtime is installed,
// a dialog says so before the failure is reported.
std::optional<ShellFailure> attachWebView(HWND window, const HostContext& context,
                                          const WindowSettings& settings, WebViewFailed failed);

}  // namespace orvalune::platform
