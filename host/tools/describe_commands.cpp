// Prints the built-in commands and the error codes as the door knows them, for the page's
// declarations (web/host/commands.ts) to be compared with.

#include <cstdio>

#include "builtin_commands.h"
#include "commands.h"

int main() {
  using namespace orvalune;
  const Command commands[] = {appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()};
  std::puts(describeCommands(commands).c_str());
  return 0;
}
