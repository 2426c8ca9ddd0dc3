// Prints the names of the commands this product lists, one a line (none for the board), for
// the test of the delivered executable to know whether it must register a handler.

#include <cstdio>

#include "product_commands.h"

int main() {
  for (const auto& command : orvalune::productCommands().list) {
    std::printf("%.*s\n", static_cast<int>(command.name.size()), command.name.data());
  }
  return 0;
}
