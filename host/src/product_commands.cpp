#include "product_commands.h"

namespace orvalune {

ProductCommands productCommands() {
  // The board keeps everything in the page and asks the host for nothing. A product lists
  // its own, or built-ins (builtin_commands.h), as the starter page does:
  //   static const std::vector<Command> commands{fileSaveAsCommand(), fileOpenCommand()};
  //   return listCommands(commands);
  return {};
}

}  // namespace orvalune
