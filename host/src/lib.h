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

// Runs the desktop host on `assets`, the table its entry point was built with, until its
// window closes and ends the process: with the event loop's exit code, or with status 101
// after one line on stderr when starting or running fails, which the platform's failure
// dialog also shows the user. Reads no argument, environment setting or file of its own.
[[noreturn]] void runHost(const AssetTable& assets);

}  // namespace orvalune
