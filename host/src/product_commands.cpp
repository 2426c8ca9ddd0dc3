#include "product_commands.h"

namespace orvalune {

ProductCommands productCommands() {
  // The board keeps everything in the page and asks the host for nothing. A product lists
  // its own commands, or built-ins (builtin_commands.h), as the starter page does, and the
  // events its page may hear:
  //   static const std::vector<Command> commands{fileSaveAsCommand(), fileOpenCommand()};
  //   static const std::vector<EventDeclaration> events{appSecondLaunchEvent()};
  //   return listCommands(commands, events);
  return {};
}

}  // namespace orvalune
