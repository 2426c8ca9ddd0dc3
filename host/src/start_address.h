#pragma once

#include <string>

#include "lib.h"

namespace orvalune {

// The first address a window opens: its entry document on the application origin, or, in a
// development build, the front end's development server.
std::string startAddress(const HostContext& context, const WindowSettings& settings);

}  // namespace orvalune
