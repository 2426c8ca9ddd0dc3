#pragma once

// The WebView2 web view inside the main window: its environment and data folder, its
// settings, the application origin served from the embedded bundle, and the dialog that
// tells the user when no WebView2 runtime is installed.

#include <windows.h>

#include <functional>
#include <memory>
#include <variant>

#include "lib.h"
#include "platform/platform.h"

namespace orvalune::platform {

// Ends the program; the shell stops its loop and runShell returns the failure.
using WebViewFailed = std::function<void(ShellFailure)>;

class WebView {
 public:
  // Starts creating the web view that fills `window`. The runtime answers through the
  // message loop of the calling thread (the window's), so the page appears once the loop
  // runs; until then the window shows its own background. A failure known at once is
  // returned; one that comes later goes to `failed`, on the window's thread. When no
  // runtime is installed, both come after the user has dismissed the dialog saying so.
  static std::variant<std::unique_ptr<WebView>, ShellFailure> attach(HWND window,
                                                                     const HostContext& context,
                                                                     const WindowSettings& settings,
                                                                     WebViewFailed failed);

  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // The window was resized, minimised or restored, or its DPI changed (WM_SIZE follows
  // each): the web view fills the client area, and is hidden while minimised.
  void fitToWindow();
  // The window moved (WM_MOVE), so the web view's own pop-ups open in the right place.
  void windowMoved();

  struct State;

 private:
  explicit WebView(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace orvalune::platform
