// Prints the built-in commands and events and the error codes as the door knows them, for
// the page's declarations (web/host/commands.ts) to be compared with.

#include <cstdio>

#include "builtin_commands.h"
#include "commands.h"

int main() {
  using namespace orvalune;
  const Command commands[] = {appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()};
  const EventDeclaration events[] = {appSecondLaunchEvent()};
  std::puts(describeCommands(commands, events).c_str());
  return 0;
}
