#include "product_commands.h"

#include <vector>

#include "builtin_commands.h"

namespace orvalune {

ProductCommands productCommands() {
  // The starter page saves and opens its list through the system's dialogs. Add your own
  // commands here (commands.h: declareCommand), each with its entry in web/host/commands.ts.
  static const std::vector<Command> commands{fileSaveAsCommand(), fileOpenCommand()};
  return listCommands(commands);
}

}  // namespace orvalune
