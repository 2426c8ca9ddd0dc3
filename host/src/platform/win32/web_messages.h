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

// Virtual throughout, so that the web view reaches it only through the glue the product's
// list names: a product that lists nothing links none of this layer, its dialogs or the
// door.
class WebMessages {
 public:
  WebMessages() = default;
  WebMessages(const WebMessages&) = delete;
  WebMessages& operator=(const WebMessages&) = delete;
  // On the window's thread, before the web view is closed: the calls in flight are answered
  // `cancelled`, and what workers finish afterwards goes nowhere.
  virtual ~WebMessages() = default;

  // Takes every web message of `webView`'s top document; the handlers go into
  // `registrations`, which removes them before this ends.
  virtual HRESULT attach(ICoreWebView2* webView, EventRegistrations& registrations) = 0;

  // Tells the page of a later launch (kLaunchedAgain, single_instance.h) when the product
  // lists app.secondLaunch; the web view passes every message of the window.
  virtual void onWindowMessage(UINT message) noexcept = 0;
};

// The glue as the web view reaches it, through ProductCommands::glue only.
struct CommandGlue {
  // The door for the product's commands and events over `window`'s web view, its answers and
  // the handlers that want the window's thread run through `ui`; none when the product lists
  // nothing, and then the page has no way to the host (web messages stay off).
  std::unique_ptr<WebMessages> (*open)(HWND window, std::shared_ptr<UiThread> ui,
                                       const ProductCommands& commands, const HostContext& context);
};

}  // namespace orvalune::platform
