// The window without a web view: the build the window tests use to drive the shell's own
// message loop on machines that have no web view runtime. Never shipped.

#include "platform/win32/webview.h"

namespace orvalune::platform {

std::optional<ShellFailure> attachWebView(HWND, const HostContext&, const WindowSettings&) {
  return std::nullopt;
}

}  // namespace orvalune::platform
