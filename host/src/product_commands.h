#pragma once

#include <span>

#include "commands.h"

namespace orvalune {

// The commands this product lets its page call and the events it may send it, as
// listCommands() hands them on: the one place to list them. Empty, the platforms register no
// message handler at all, the page has no way to the host, and the executable carries none
// of the door's code.
ProductCommands productCommands();

}  // namespace orvalune
