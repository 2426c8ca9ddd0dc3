#pragma once

// The web view layer as the window shell sees it.

#include <windows.h>

#include <optional>

#include "lib.h"
#include "platform/platform.h"

namespace orvalune::platform {

// Fills `window`'s client area with a web view that keeps its data in the folder of
// webViewDataFolder, routes every request for the application origin to the serving core
// and opens startAddress. Called on the main thread once the window exists; the view lives
// as long as the window. Returns why the web view could not be created.
std::optional<ShellFailure> attachWebView(HWND window, const HostContext& context,
                                          const WindowSettings& settings);

}  // namespace orvalune::platform
