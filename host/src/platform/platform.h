#pragma once

// What the portable host needs from the platform it runs on. Each platform implements it in
// its own folder under platform/ (gtk/, win32/); nothing here names a toolkit or a system
// header, so lib.cpp and the serving core compile unchanged for every platform.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "lib.h"

namespace orvalune::platform {

// The origin the web view loads the application from, and the one every answer of the
// serving core names. It differs per platform because each web view accepts a different
// kind of address for content it does not fetch from the network.
std::string_view appOrigin();

// Runs `job` on a new thread named `name` whose stack is `stackSize` bytes, and waits for it
// to end. Returns the system's description of the error when the thread cannot be started
// (then `job` has not run). `job` must not throw.
std::optional<std::string> runOnNewThread(std::string_view name, std::size_t stackSize,
                                          const std::function<void()>& job);

// The folder where the web view keeps the data of the application named by `identifier`
// (its local storage among it), inside the user's own data folder; nothing when that
// folder cannot be determined.
std::optional<std::filesystem::path> webViewDataFolder(std::string_view identifier);

struct ShellFailure {
  enum class Stage {
    Running,      // the loop could not be built or stopped running
    WindowSetup,  // a window of the configuration could not be created
  };
  Stage stage;
  std::string description;
  bool shown = false;  // the platform has already told the user, in words of its own
};

// Creates the configured windows with their web views, serves the application's origin
// from `context`, and runs the event loop on the calling thread until the last window
// closes. Returns the loop's exit code, or why the shell could not start or keep running.
std::variant<int, ShellFailure> runShell(const HostContext& context);

}  // namespace orvalune::platform
