#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands.h"
#include "lib.h"

namespace orvalune::platform {

// The script message handler's name: the page's window.webkit.messageHandlers.host
// (web/host/client.ts names it too).
inline constexpr const char* kHostHandlerName = "host";

// Opens the door between the page of `view` and the product's commands, when it lists any:
// a script message handler that replies, the system's file dialogs over `window`, and events
// the host sends the page. With no command, nothing is registered and the page has no way to
// the host.
void openHostCommands(WebKitWebView* view, GtkWindow* window, const ProductCommands& commands,
                      const HostContext& context);

// Sends the page of `view` an event, {"event":…,"value":…} as eventMessage() builds it: the
// text is handed to the page's receiver as an argument, never pasted into script.
void sendHostEvent(WebKitWebView* view, const std::string& message);

}  // namespace orvalune::platform
