// The glue of a program that lists a product's commands without showing its page: it opens
// nothing, and keeps the platform's web view out of the program.

#include "commands.h"

namespace orvalune::platform {

struct CommandGlue {};

const CommandGlue& commandGlue() {
  static const CommandGlue none;
  return none;
}

}  // namespace orvalune::platform
