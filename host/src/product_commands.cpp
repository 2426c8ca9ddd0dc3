#include "product_commands.h"

#include <vector>

namespace orvalune {

std::span<const Command> productCommands() {
  // The board keeps everything in the page and asks the host for nothing. A product adds
  // its own here, or built-ins: appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()
  // (builtin_commands.h).
  static const std::vector<Command> commands{};
  return commands;
}

}  // namespace orvalune
