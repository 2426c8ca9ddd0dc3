#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands.h"
#include "lib.h"

namespace orvalune::platform {

// The script message handler's name: the page's window.webkit.messageHandlers.host
// (web/host/client.ts names it too).
inline constexpr const char* kHostHandlerName = "host";

// The glue as the shell reaches it, through ProductCommands::glue only: a product that
// lists nothing links none of this file.
struct CommandGlue {
  // Opens the door between the page of `view` and the product's commands and events: a
  // script message handler that replies, the system's file dialogs over `window`, and
  // events the host sends the page.
  void (*open)(WebKitWebView* view, GtkWindow* window, const ProductCommands& commands,
               const HostContext& context);
  // The program was launched again: the page of `view` hears app.secondLaunch when the
  // product lists it.
  void (*launchedAgain)(WebKitWebView* view);
};

}  // namespace orvalune::platform
