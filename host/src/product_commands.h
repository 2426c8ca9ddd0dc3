#pragma once

#include <span>

#include "commands.h"

namespace orvalune {

// The commands this product lets its page call: the one place to list them. Empty, the
// platforms register no message handler at all and the page has no way to the host.
std::span<const Command> productCommands();

}  // namespace orvalune
