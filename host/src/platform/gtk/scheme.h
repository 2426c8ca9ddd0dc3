#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "lib.h"

namespace orvalune::platform {

// The application's scheme and the address of a document on its origin, both taken from
// the origin the serving core answers for.
std::string appScheme();
std::string appAddress(std::string_view documentPath);

// Routes every request of the application's scheme on `webContext` to serveAppRequest.
// `context` must outlive the web context.
void registerAppScheme(WebKitWebContext* webContext, const HostContext& context);

}  // namespace orvalune::platform
