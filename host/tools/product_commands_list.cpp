// Prints the names of the commands and events this product lists, one a line (none for the
// board), for the tests of the delivered executable to know whether it must register a
// handler and link the door.

#include <cstdio>

#include "product_commands.h"

int main() {
  const orvalune::ProductCommands listed = orvalune::productCommands();
  for (const auto& command : listed.list) {
    std::printf("%.*s\n", static_cast<int>(command.name.size()), command.name.data());
  }
  for (const auto& event : listed.events) {
    std::printf("%.*s\n", static_cast<int>(event.name.size()), event.name.data());
  }
  return 0;
}
