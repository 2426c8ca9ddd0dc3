#pragma once

#include <string_view>

#include "assets.h"
#include "config.h"

namespace orvalune {

// Everything the build compiled in, gathered once at start and read-only afterwards, so
// the window's thread and every request thread share it without locks.
struct HostContext {
  const HostConfig& config;
  const AssetTable& assets;
  std::string_view origin;  // the application origin of the platform the host runs on
};

// How a platform shows the user the one line a failure ends the program with, titled
// with the product's name; it returns once the user has closed what it showed.
using ShowFailure = void (*)(std::string_view productName, std::string_view line);

// Runs the desktop host until its window closes and ends the process: with the event
// loop's exit code, or with status 101 after one line on stderr when starting or running
// fails, which `showFailure`, when given, also shows the user (nobody reads the error
// stream of a program started from a menu). Reads no argument, environment setting or
// file of its own.
[[noreturn]] void runHost(ShowFailure showFailure = nullptr);

}  // namespace orvalune
