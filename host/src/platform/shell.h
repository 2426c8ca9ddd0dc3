#pragma once

// The window and event-loop shell as the host sees it. Each toolkit implements it in its
// own folder under platform/; nothing here names a toolkit.

#include <string>
#include <variant>

#include "lib.h"

namespace orvalune::platform {

struct ShellFailure {
  enum class Stage {
    Running,      // the loop could not be built or stopped running
    WindowSetup,  // a window of the configuration could not be created
  };
  Stage stage;
  std::string description;
};

// Creates the configured windows with their web views, serves the application's scheme
// from `context`, and runs the event loop on the calling thread until the last window
// closes. Returns the loop's exit code, or why the shell could not start or keep running.
std::variant<int, ShellFailure> runShell(const HostContext& context);

}  // namespace orvalune::platform
