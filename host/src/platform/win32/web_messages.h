#pragma once

// The door between the page and the product's commands on WebView2: web messages in, JSON
// messages out, handlers on the thread pool or the window's thread, and the system's file
// dialogs owned by the window.

#include <WebView2.h>
#include <windows.h>

#include <memory>

#include "commands.h"
#include "lib.h"
#include "platform/win32/event_registrations.h"
#include "platform/win32/ui_thread.h"

namespace orvalune::platform {

class WebMessages {
 public:
  // The door for the product's `commands` over `window`'s web view, its answers and the
  // handlers that want the window's thread run through `ui`; none when the product lists no
  // command, and then the page has no way to the host (web messages stay off).
  static std::unique_ptr<WebMessages> open(HWND window, std::shared_ptr<UiThread> ui,
                                           const ProductCommands& commands,
                                           const HostContext& context);

  WebMessages(const WebMessages&) = delete;
  WebMessages& operator=(const WebMessages&) = delete;
  // On the window's thread, before the web view is closed: the calls in flight are answered
  // `cancelled`, and what workers finish afterwards goes nowhere.
  ~WebMessages();

  // Takes every web message of `webView`'s top document; the handlers go into
  // `registrations`, which removes them before this ends.
  HRESULT attach(ICoreWebView2* webView, EventRegistrations& registrations);

 private:
  struct Shared;
  explicit WebMessages(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<CommandDoor> door_;
};

}  // namespace orvalune::platform
