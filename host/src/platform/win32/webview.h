#pragma once

// The web view layer as the window shell sees it.

#include <windows.h>

#include <functional>
#include <memory>
#include <variant>

#include "lib.h"
#include "platform/platform.h"

namespace orvalune::platform {

// Ends the program: the shell stops its loop and runShell returns the failure.
using WebViewFailed = std::function<void(ShellFailure)>;

// The web view of one window. Its owner passes it every message of the window before the
// window handles it, and destroys it on the window's thread while the window still exists
// (at WM_DESTROY at the latest): that removes its handlers from the runtime, closes it and
// answers the requests still in flight.
class WebView {
 public:
  WebView() = default;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;
  virtual ~WebView() = default;

  // The web view follows the window's size, position and minimise/restore, takes the
  // keyboard whenever the window gets it, and reacts to the messages it posts itself.
  virtual void onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept = 0;
};

// Fills `window`'s client area with a web view that keeps its data in the folder of
// webViewDataFolder, routes every request for the application origin to the serving core
// and opens startAddress. Called on the main thread, in its COM apartment, once the window
// exists. Returns the web view, or why it could not be created (nothing in the build
// without one); what fails later (the runtime answers through the message loop, and its
// processes may end) goes to `failed`, on the same thread. When no runtime is installed, a
// dialog says so before the failure is reported, never from inside a runtime's handler.
std::variant<std::unique_ptr<WebView>, ShellFailure> attachWebView(HWND window,
                                                                   const HostContext& context,
                                                                   const WindowSettings& settings,
                                                                   WebViewFailed failed);

}  // namespace orvalune::platform
