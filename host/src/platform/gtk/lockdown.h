#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace orvalune::platform {

// The engine's settings of a program's window rather than a browser's: in a development
// build, the inspector as well.
void lockDownSettings(WebKitSettings* settings);

// Makes `view` a program's window rather than a browser tab. The user's work lives in the
// page's memory, so whatever would replace the page loses it: the page never
// leaves `pageOrigin` (the core's navigation policy decides, and what it hands out opens
// in the system's handler), no permission is granted or asked for, and, except in a
// development build, the context menu keeps editing entries only.
void lockDown(WebKitWebView* view, std::string pageOrigin);

}  // namespace orvalune::platform
