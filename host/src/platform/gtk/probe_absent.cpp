// The delivered executable's side of the probe seam (probe.h): it has no way to run script
// in its page, open another one or go without its content filter or its sandbox, nor
// dialogs that answer a prepared path.

#include "platform/gtk/probe.h"

namespace orvalune::platform {

std::string attachProbe(WebKitWebView*, std::string firstAddress) { return firstAddress; }

bool loadProbePage(WebKitWebView*, const std::string&) { return false; }

bool probeSkipsContentFilter() { return false; }

bool probeSkipsSandbox() { return false; }

std::unique_ptr<FileDialogs> probeFileDialogs(CommandScheduler&) { return nullptr; }

void reportDoorToProbe(const DoorCounts&) {}

}  // namespace orvalune::platform
