#pragma once

#include <string>

#include "lib.h"

namespace orvalune {

// The front end's development server in a development build, whose page the window opens
// instead of the embedded one; empty in the delivered build, which holds no such address.
std::string devServerOrigin(const HostContext& context);

// The origin the window's page comes from: the application origin, or, in a development
// build, the development server's. The only origin the window loads.
std::string pageOrigin(const HostContext& context);

// The first address a window opens: its entry document on the page's origin, or the
// development server's root.
std::string startAddress(const HostContext& context, const WindowSettings& settings);

}  // namespace orvalune
