#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "lib.h"

namespace orvalune::platform {

// Routes every request for the application origin of `context` (a custom scheme on this
// platform) on `webContext` to serveAppRequest.
// `context` must outlive the web context.
void registerAppScheme(WebKitWebContext* webContext, const HostContext& context);

}  // namespace orvalune::platform
